// The whole program on a virtual display, used as a new user would: open a drawing, see it,
// draw a line by typing, see it, undo it, save, close the window, and the program ends with 0.
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

class VirtualDisplay
{
public:
    VirtualDisplay()
    {
        for (int n = 140; n < 200 && !m_ok; ++n) {
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                continue;
            m_name = QStringLiteral(":%1").arg(n);
            m_server.start(QStringLiteral("Xvfb"), { m_name, "-screen", "0", "1600x1000x24", "-nolisten", "tcp" });
            for (int i = 0; i < 50 && !m_ok; ++i) {
                QThread::msleep(100);
                m_ok = QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n));
            }
            if (!m_ok)
                m_server.kill(), m_server.waitForFinished();
        }
    }
    ~VirtualDisplay()
    {
        m_server.terminate();
        m_server.waitForFinished(5000);
    }
    bool ok() const { return m_ok; }
    const QString& name() const { return m_name; }

private:
    QProcess m_server;
    QString m_name;
    bool m_ok = false;
};

QString run(const QString& display, const QString& program, const QStringList& args, int ms = 20000)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(ms);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

QImage screenshot(const QString& display, const QString& file)
{
    run(display, "import", { "-window", "root", file });
    return QImage(file);
}

// Pixels that differ between two pictures inside a rectangle.
int differing(const QImage& a, const QImage& b, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                ++n;
    return n;
}

// Pixels of a colour (within a tolerance) inside a rectangle.
int coloured(const QImage& image, const QRect& area, QColor colour)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) < 40 && qAbs(c.green() - colour.green()) < 40
                && qAbs(c.blue() - colour.blue()) < 40)
                ++n;
        }
    return n;
}

void type(const QString& display, const QString& text)
{
    run(display, "xdotool", { "type", "--delay", "40", text });
    run(display, "xdotool", { "key", "Return" });
    QThread::msleep(1500);
}

TEST(VexilWindowProcess, OpenSeeDrawUndoSaveCloseAndExit)
{
    VirtualDisplay display;
    ASSERT_TRUE(display.ok());
    QTemporaryDir dir;
    const QString drawing = dir.filePath("plan.dxf");
    // A red square of lines, made by ezdxf.
    QProcess make;
    make.start("/usr/bin/python3", { "-c",
        "import ezdxf,sys\n"
        "d=ezdxf.new('R2010')\n"
        "m=d.modelspace()\n"
        "pts=[(0,0),(100,0),(100,100),(0,100),(0,0)]\n"
        "[m.add_line(pts[i],pts[i+1],dxfattribs={'color':1}) for i in range(4)]\n"
        "d.saveas(sys.argv[1])\n", drawing });
    ASSERT_TRUE(make.waitForFinished(30000));
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();

    QProcess vexil;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display.name());
    env.insert("HOME", dir.filePath("home"));
    env.remove("QT_QPA_PLATFORM");
    QDir().mkpath(dir.filePath("home"));
    vexil.setProcessEnvironment(env);
    vexil.start(vxtest::binDir() + "/vexil", { "-nologo", drawing });
    ASSERT_TRUE(vexil.waitForStarted());

    QString window;
    for (int i = 0; i < 100 && window.isEmpty(); ++i) {
        QThread::msleep(200);
        window = run(display.name(), "xdotool", { "search", "--onlyvisible", "--name", "plan" }).section('\n', 0, 0);
    }
    ASSERT_FALSE(window.isEmpty()) << vexil.readAllStandardError().toStdString();
    QThread::msleep(3000);
    const QRect screen(0, 0, 1600, 1000);

    const QImage opened = screenshot(display.name(), dir.filePath("1-opened.png"));
    ASSERT_FALSE(opened.isNull());
    EXPECT_GT(coloured(opened, screen, Qt::red), 200) << "the red square is not visible";

    type(display.name(), "LINE");
    type(display.name(), "10,10");
    type(display.name(), "90,90");
    type(display.name(), "");
    const QImage drawn = screenshot(display.name(), dir.filePath("2-drawn.png"));
    EXPECT_GT(differing(opened, drawn, screen), 50) << "the new line is not visible";

    type(display.name(), "U");
    const QImage undone = screenshot(display.name(), dir.filePath("3-undone.png"));
    EXPECT_LT(differing(opened, undone, QRect(200, 100, 1200, 600)), differing(opened, drawn, QRect(200, 100, 1200, 600)));

    type(display.name(), "QSAVE");
    EXPECT_TRUE(QFile::exists(drawing));

    // Closing the window asks the exit command (cancel, cancel, _EXIT), which ends the program.
    const QString mainWindow = run(display.name(), "xdotool", { "search", "--onlyvisible", "--classname", "vexil" }).section('\n', 0, 0);
    QProcess::execute("/usr/bin/python3", { QStringLiteral(VX_TEST_DATA_DIR) + "/close_window.py",
                                            mainWindow.isEmpty() ? window : mainWindow });
    ASSERT_TRUE(vexil.waitForFinished(30000)) << "the program did not end";
    EXPECT_EQ(vexil.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(vexil.exitCode(), 0);
}

} // namespace
