// The whole program on a virtual display, used as a new user would: it opens a drawing made by
// another program and shows it in its window with the view the drawing was saved with (or all
// of it when it has none), and the program ends with 0 when its window is closed.
#include "TestSupport.h"
#include "VirtualDisplay.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// The box around the pixels of a colour (within a tolerance), and how many there are.
QRect boxOf(const QImage& image, QColor colour, int* count)
{
    QRect box;
    *count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) < 40 && qAbs(c.green() - colour.green()) < 40
                && qAbs(c.blue() - colour.blue()) < 40) {
                ++*count;
                box = box.united(QRect(x, y, 1, 1));
            }
        }
    return box;
}

// A drawing made by ezdxf: a red square of lines from (0,0) to (100,100); the script's own
// lines may change the drawing further (d is the drawing).
void makeDrawing(const QString& path, const char* more)
{
    QProcess make;
    make.start("/usr/bin/python3", { "-c",
        QStringLiteral("import ezdxf,sys\n"
                       "d=ezdxf.new('R2010')\n"
                       "m=d.modelspace()\n"
                       "pts=[(0,0),(100,0),(100,100),(0,100),(0,0)]\n"
                       "[m.add_line(pts[i],pts[i+1],dxfattribs={'color':1}) for i in range(4)]\n"
                       "%1\n"
                       "d.saveas(sys.argv[1])\n").arg(QString::fromLatin1(more)), path });
    ASSERT_TRUE(make.waitForFinished(30000));
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
}

// The program with a drawing on a display, ended by closing its main window.
class Vexil
{
public:
    Vexil(const QString& display, const QString& home, const QString& drawing) : m_display(display)
    {
        vxtest::VirtualDisplay::startProgramOn(display, m_process, home, { "-nologo", drawing });
    }
    ~Vexil()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    // Waits for a shown window whose title holds the text.
    bool waitForWindow(const QString& title)
    {
        for (int i = 0; i < 150 && m_window.isEmpty(); ++i) {
            QThread::msleep(200);
            m_window = vxtest::VirtualDisplay::runOn(m_display, "xdotool", { "search", "--onlyvisible", "--name", title }).section('\n', 0, 0);
        }
        // The first paint of the drawing follows the window's first show.
        QThread::msleep(2500);
        return !m_window.isEmpty();
    }
    // Closes the main window as a window manager does; the program asks its exit command.
    void closeMainWindow()
    {
        const QString main = vxtest::VirtualDisplay::runOn(m_display, "xdotool", { "search", "--onlyvisible", "--classname", "vexil" }).section('\n', 0, 0);
        vxtest::VirtualDisplay::runOn(m_display, "/usr/bin/python3", { vxtest::dataPath("close_window.py"), main.isEmpty() ? m_window : main });
    }
    // Types a line into the command line (the keyboard goes to the command line wherever the
    // focus is in the main window).
    void type(const QString& text)
    {
        vxtest::VirtualDisplay::runOn(m_display, "xdotool", { "type", "--delay", "40", text });
        vxtest::VirtualDisplay::runOn(m_display, "xdotool", { "key", "Return" });
        QThread::msleep(1500);
    }
    QProcess& process() { return m_process; }

private:
    QString m_display;
    QString m_window;
    QProcess m_process;
};

TEST(VexilWindowProcess, AnOpenedDrawingIsDrawnWithItsSavedViewOrWhole)
{
    // Displays of their own, apart from those of the other whole-program tests (140 to 199),
    // which may start theirs at the same moment.
    vxtest::VirtualDisplay display(200);
    ASSERT_TRUE(display.ok());
    struct Case
    {
        const char* name;
        const char* script;
        int minHeight, maxHeight;   // of the red square on the screen, in pixels
    };
    // The saved view is four squares high: the square takes a quarter of the view's height.
    // Without one, the square fills the view's height.
    const Case cases[] = {
        { "saved view", "d.set_modelspace_vport(height=400, center=(50,50))", 60, 330 },
        { "no saved view", "d.viewports.delete_config('*Active')", 450, 1000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString drawing = dir.filePath("plan.dxf");
        makeDrawing(drawing, c.script);
        Vexil vexil(display.name(), dir.filePath("home"), drawing);
        ASSERT_TRUE(vexil.process().waitForStarted());
        ASSERT_TRUE(vexil.waitForWindow("plan")) << vexil.process().readAllStandardError().toStdString();

        const QImage opened = display.screenshot(dir.filePath("opened.png"));
        ASSERT_FALSE(opened.isNull());
        int red = 0;
        const QRect square = boxOf(opened, Qt::red, &red);
        EXPECT_GT(red, 200) << "the red square is not drawn";
        EXPECT_GE(square.height(), c.minHeight);
        EXPECT_LE(square.height(), c.maxHeight);
        // Square on the screen as in the drawing.
        EXPECT_NEAR(square.width(), square.height(), 4);

        vexil.type("QUIT");
        ASSERT_TRUE(vexil.process().waitForFinished(30000)) << "the program did not end";
        EXPECT_EQ(vexil.process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(vexil.process().exitCode(), 0);
    }
}

} // namespace
