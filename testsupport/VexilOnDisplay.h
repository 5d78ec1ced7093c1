#pragma once
// The whole program on a virtual display, as the whole-program tests drive it: started with a
// drawing, found by its window's title, typed into, looked at and closed.
#include "TestSupport.h"
#include "VirtualDisplay.h"

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace vxe2e {

// How long a wait for the program or a helper may last: only a real hang reaches it, however
// busy the machine.
using vxtest::kHangMs;
using vxtest::waitUntil;

// Writes a drawing with ezdxf: the python lines run with d, a new R2010 drawing, and m, its
// model space. Waits for python to end, however long a busy machine takes.
inline void writeWithEzdxf(const QString& path, const QString& lines)
{
    QProcess make;
    make.start("/usr/bin/python3", { "-c",
        QStringLiteral("import ezdxf,sys\n"
                       "d=ezdxf.new('R2010')\n"
                       "m=d.modelspace()\n"
                       "%1\n"
                       "d.saveas(sys.argv[1])\n").arg(lines), path });
    ASSERT_TRUE(make.waitForFinished(kHangMs)) << "python did not end";
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
}

// The box around the pixels of a colour (within a tolerance), and how many there are.
inline QRect boxOf(const QImage& image, QColor colour, int* count)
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

// How many pixels of an area differ between two pictures of the screen.
inline int changedPixels(const QImage& a, const QImage& b, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (a.valid(x, y) && b.valid(x, y) && a.pixel(x, y) != b.pixel(x, y))
                ++n;
    return n;
}

// The program with a drawing on a display, ended by closing its main window.
class Vexil
{
public:
    // With an empty drawing the program starts with a new one.
    Vexil(const QString& display, const QString& home, const QString& drawing) : m_display(display)
    {
        QStringList args{ "-nologo" };
        if (!drawing.isEmpty())
            args << drawing;
        vxtest::VirtualDisplay::startProgramOn(display, m_process, home, args);
    }
    ~Vexil()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(kHangMs);
        }
    }
    // Waits for a shown window whose title holds the text, then for the program to have
    // handled what its showing asked for (the first paint of the drawing). A start on a small
    // machine that runs a build and other tests beside it can take long: only a hang's limit
    // ends the wait, or the program's end.
    bool waitForWindow(const QString& title)
    {
        QElapsedTimer clock;
        clock.start();
        while (m_window.isEmpty()) {
            // A program that ended shows no window: no use waiting on.
            if (m_process.state() == QProcess::NotRunning || m_process.waitForFinished(200) || clock.elapsed() >= kHangMs)
                return false;
            m_window = vxtest::VirtualDisplay::runOn(m_display, "xdotool", { "search", "--onlyvisible", "--name", title }).section('\n', 0, 0);
        }
        settle();
        return true;
    }
    // The start that every window test makes: the program started, its window (whose title
    // holds the text: the drawing's name) shown and its first view painted. On failure, what
    // the program printed says why.
    ::testing::AssertionResult started(const QString& title)
    {
        if (!m_process.waitForStarted())
            return ::testing::AssertionFailure() << "the program did not start: " << m_process.errorString().toStdString();
        if (!waitForWindow(title)) {
            ::testing::AssertionResult failure = ::testing::AssertionFailure();
            failure << "no window titled \"" << title.toStdString() << "\"; ";
            if (m_process.state() == QProcess::NotRunning)
                failure << (m_process.exitStatus() == QProcess::CrashExit ? "the program crashed" : "the program ended")
                        << " (exit code " << m_process.exitCode() << ")";
            else
                failure << "the program still runs; " << stillRunningReport().toStdString();
            return failure << "; it said:\n" << output().toStdString();
        }
        return ::testing::AssertionSuccess();
    }
    // What a start that shows no window is doing: the windows it shows instead (a dialog?)
    // and where each of its threads waits.
    QString stillRunningReport() const
    {
        QString report = QStringLiteral("its windows:");
        const QStringList windows = vxtest::VirtualDisplay::runOn(m_display, "xdotool", { "search", "--onlyvisible", "--pid", QString::number(m_process.processId()) })
                                        .split('\n', Qt::SkipEmptyParts);
        for (const QString& window : windows)
            report += QStringLiteral(" \"") + vxtest::VirtualDisplay::runOn(m_display, "xdotool", { "getwindowname", window }) + QLatin1Char('"');
        if (windows.isEmpty())
            report += QStringLiteral(" none");
        report += QStringLiteral("; its threads:\n")
                  + vxtest::VirtualDisplay::runOn(m_display, "gdb", { "-p", QString::number(m_process.processId()), "-batch", "-ex", "thread apply all bt 25" }, 90000);
        return report;
    }
    QString mainWindow() const
    {
        const QString main = vxtest::VirtualDisplay::runOn(m_display, "xdotool", { "search", "--onlyvisible", "--classname", "vexil" }).section('\n', 0, 0);
        return main.isEmpty() ? m_window : main;
    }
    // Closes the main window as a window manager does; the program asks its exit command.
    void closeMainWindow()
    {
        vxtest::VirtualDisplay::runOn(m_display, "/usr/bin/python3", { vxtest::dataPath("close_window.py"), mainWindow() });
    }
    // The main window's place on the screen.
    QRect mainWindowGeometry() const
    {
        const QStringList shell = vxtest::VirtualDisplay::runOn(m_display, "xdotool", { "getwindowgeometry", "--shell", mainWindow() }).split('\n');
        QRect r;
        for (const QString& line : shell) {
            const QString name = line.section('=', 0, 0);
            const int value = line.section('=', 1).toInt();
            if (name == "X")
                r.moveLeft(value);
            else if (name == "Y")
                r.moveTop(value);
            else if (name == "WIDTH")
                r.setWidth(value);
            else if (name == "HEIGHT")
                r.setHeight(value);
        }
        return r;
    }
    // Types a line into the command line (the keyboard goes to the command line wherever the
    // focus is in the main window) and waits until the program has handled it.
    void type(const QString& text)
    {
        vxtest::VirtualDisplay::runOn(m_display, "xdotool", { "type", "--delay", "40", "--", text });
        vxtest::VirtualDisplay::runOn(m_display, "xdotool", { "key", "Return" });
        settle();
    }
    // Clicks with the left button at a place of the screen and waits until the program has
    // handled the click.
    void click(const QPoint& at) { clickButton(at, 1); }
    // Clicks with the right button at a place of the screen (a context menu opens there).
    void rightClick(const QPoint& at) { clickButton(at, 3); }
    // Presses one key (an xdotool key name) and waits until the program has handled it.
    void key(const QString& name)
    {
        vxtest::VirtualDisplay::runOn(m_display, "xdotool", { "key", name });
        settle();
    }
    // Gives the main window the keyboard, as a click on it would.
    void focusMainWindow()
    {
        vxtest::VirtualDisplay::runOn(m_display, "xdotool", { "windowfocus", "--sync", mainWindow() });
        settle();
    }
    // Waits until the program has handled the input sent so far (see VirtualDisplay::settled);
    // fails the test, saying where the program waits, when it hangs.
    void settle()
    {
        QString why;
        if (!vxtest::VirtualDisplay::settledOn(m_display, &why))
            ADD_FAILURE() << "the program did not handle its input: " << why.toStdString() << "; "
                          << (m_process.state() == QProcess::NotRunning ? QStringLiteral("it ended") : stillRunningReport()).toStdString();
    }
    QProcess& process() { return m_process; }
    // Ends the program with QUIT, answering No to as many save questions, and expects it to end
    // with 0.
    void quit(int saveQuestions = 0)
    {
        type("QUIT");
        for (int i = 0; i < saveQuestions; ++i)
            type("N");
        ASSERT_TRUE(m_process.waitForFinished(kHangMs)) << "the program did not end";
        EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_process.exitCode(), 0);
    }
    // Everything the program printed so far (its command window goes to the error stream too).
    // No event loop reads its pipe here, so what the pipe holds is read first.
    const QByteArray& output()
    {
        m_process.waitForReadyRead(0);
        m_output += m_process.readAllStandardError();
        return m_output;
    }
    // Waits until the program printed the text (or ended, or a hang's limit passed).
    bool waitForOutput(const QByteArray& text, int ms = kHangMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (!output().contains(text) && clock.elapsed() < ms && m_process.state() != QProcess::NotRunning)
            m_process.waitForReadyRead(200);
        return output().contains(text);
    }
    // Waits until the program printed one of the texts; the first of them printed, or empty.
    QByteArray waitForAnyOutput(const QList<QByteArray>& texts, int ms = kHangMs)
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            for (const QByteArray& text : texts)
                if (output().contains(text))
                    return text;
            if (clock.elapsed() >= ms || m_process.state() == QProcess::NotRunning)
                return QByteArray();
            m_process.waitForReadyRead(200);
        }
    }
    // The title of the main window.
    QString mainTitle() const
    {
        return vxtest::VirtualDisplay::runOn(m_display, "xdotool", { "getwindowname", mainWindow() });
    }
    // Waits until a shown window's title holds the text (a window other than the one named by
    // other, when one is); its id, or empty when a hang's limit passed.
    QString waitForTitle(const QString& text, const QString& other = QString()) const
    {
        QString found;
        waitUntil([&] {
            const QStringList shown = vxtest::VirtualDisplay::runOn(m_display, "xdotool", { "search", "--onlyvisible", "--name", text })
                                          .split('\n', Qt::SkipEmptyParts);
            for (const QString& window : shown)
                if (window != other) {
                    found = window;
                    return true;
                }
            return false;
        });
        return found;
    }

private:
    void clickButton(const QPoint& at, int button)
    {
        vxtest::VirtualDisplay::runOn(m_display, "xdotool", { "mousemove", QString::number(at.x()), QString::number(at.y()) });
        settle();
        vxtest::VirtualDisplay::runOn(m_display, "xdotool", { "click", QString::number(button) });
        settle();
    }

    QString m_display;
    QString m_window;
    QProcess m_process;
    QByteArray m_output;
};

// Waits until the screen shows more than 30 pixels of the colour (present) or fewer than 20
// (absent); the box around them and their count as last seen. A picture that is never painted
// again stays as it was and fails the wait when a hang's limit passed.
inline QRect waitForColour(const vxtest::VirtualDisplay& display, const QString& file, QColor colour, bool present,
                    int* count)
{
    QRect box;
    waitUntil([&] {
        box = boxOf(display.screenshot(file), colour, count);
        return present ? *count > 30 : *count < 20;
    }, 300);
    return box;
}

// Waits until the area of the screen differs from the picture in more than 200 pixels: a popup
// menu or a dock has appeared there. True when it did before a hang's limit passed.
inline bool waitForChange(const vxtest::VirtualDisplay& display, const QString& file, const QRect& area,
                          const QImage& before)
{
    const QImage was = before.copy(area);
    return waitUntil([&] {
        const QImage now = display.screenshot(file).copy(area);
        int differing = 0;
        for (int y = 0; y < now.height() && y < was.height(); ++y)
            for (int x = 0; x < now.width() && x < was.width(); ++x)
                if (now.pixel(x, y) != was.pixel(x, y))
                    ++differing;
        return differing > 200;
    }, 300);
}

} // namespace vxe2e
