// The command output pane and the sheet tabs' menu in the whole program on a virtual display,
// used as a new user would: keys typed with the output pane focused reach the command line,
// Ctrl+C there copies the selected history to the clipboard (read back with xclip).
#include "VexilOnDisplay.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

using vxe2e::Vexil;

// A drawing with a red square in model space and two sheets, Layout1 and Plan (with a
// viewport).
void makeSheets(const QString& path)
{
    vxe2e::writeWithEzdxf(path, "pts=[(0,0),(100,0),(100,100),(0,100),(0,0)]\n"
                                "[m.add_line(pts[i],pts[i+1],dxfattribs={'color':1}) for i in range(4)]\n"
                                "d.set_modelspace_vport(height=400, center=(50,50))\n"
                                "p=d.layouts.new('Plan')\n"
                                "p.add_viewport(center=(100,100), size=(150,100), view_center_point=(50,50), "
                                "view_height=120)\n");
}

// The sheets ezdxf reads, in tab order: "name entities" each.
QStringList sheetsOf(const QString& path)
{
    QProcess read;
    read.start("/usr/bin/python3", { "-c",
        QStringLiteral("import ezdxf,sys\n"
                       "d=ezdxf.readfile(sys.argv[1])\n"
                       "for l in sorted(d.layouts, key=lambda l: l.dxf.taborder):\n"
                       "  if l.name!='Model': print('%s %d'%(l.name,len(l)))\n"), path });
    if (!read.waitForFinished(30000) || read.exitCode() != 0)
        return { QStringLiteral("unreadable: ") + QString::fromLocal8Bit(read.readAllStandardError()) };
    return QString::fromLocal8Bit(read.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// The light row of the tab bar under the (dark) view: the y of its top, or -1.
int tabBarTop(const QImage& shot, const QRect& square)
{
    const int x = 30;
    int y = square.bottom();
    while (y < shot.height() && shot.pixelColor(x, y).lightness() < 200)
        ++y;
    return y < shot.height() - 100 ? y : -1;
}

// The tabs' labels from left to right: the runs of columns with dark (text) pixels in the rows
// of the labels, a run ending at a light gap of more than four columns; the tabs' slanted
// edges make runs too narrow for a label.
QList<QPair<int, int>> tabLabels(const QImage& shot, int top)
{
    QList<QPair<int, int>> runs;
    int gap = 1000;
    for (int x = 0; x < shot.width() / 2; ++x) {
        bool text = false;
        for (int y = top + 6; y < top + 16 && !text; ++y)
            text = shot.valid(x, y) && shot.pixelColor(x, y).lightness() < 110;
        if (text) {
            if (gap > 4 || runs.isEmpty())
                runs.append({ x, x });
            runs.last().second = x;
            gap = 0;
        } else {
            ++gap;
        }
    }
    QList<QPair<int, int>> labels;
    for (const auto& run : runs)
        if (run.second - run.first >= 14)
            labels.append(run);
    return labels;
}

} // namespace

// Typing with the output pane focused: the text goes to the command line and runs. A drag over
// part of a line of the history and Ctrl+C put that text on the clipboard, and Ctrl+A then
// Ctrl+C the whole history.
TEST(FramePanesProcess, TheOutputPanePassesTypingOnAndCopiesItsSelection)
{
    vxtest::VirtualDisplay display;
    ASSERT_TRUE(display.ok());
    QTemporaryDir dir;
    const QString drawing = dir.filePath("plan.dxf");
    makeSheets(drawing);
    Vexil vexil(display.name(), dir.filePath("home"), drawing);
    ASSERT_TRUE(vexil.process().waitForStarted());
    ASSERT_TRUE(vexil.waitForWindow("plan")) << vexil.process().readAllStandardError().toStdString();
    int red = 0;
    const QRect square = vxe2e::waitForColour(display, dir.filePath("opened.png"), Qt::red, true, &red);
    ASSERT_GT(red, 200) << "the red square is not drawn";

    // Something in the history to copy.
    vexil.type("(strcat \"copy\" \"-me\")");
    ASSERT_TRUE(vexil.waitForOutput("copy-me")) << vexil.output().toStdString();

    // The output pane lies between the tab bar and the command line: the first light rows
    // below the tab bar that change when the history grows.
    const QImage before = display.screenshot(dir.filePath("before.png"));
    const int tabs = tabBarTop(before, square);
    ASSERT_GT(tabs, 0) << "no tab bar below the view (see before.png)";
    vexil.type("(strcat \"second\" \"-line\")");
    ASSERT_TRUE(vexil.waitForOutput("second-line")) << vexil.output().toStdString();
    const QImage after = display.screenshot(dir.filePath("after.png"));
    QRect changed;
    for (int y = tabs + 25; y < after.height() - 30; ++y)
        for (int x = 0; x < after.width(); ++x)
            if (after.pixel(x, y) != before.pixel(x, y))
                changed = changed.united(QRect(x, y, 1, 1));
    ASSERT_FALSE(changed.isNull()) << "the history does not show the new lines (see after.png)";

    // A click in the pane gives it the focus; what is typed then runs on the command line.
    const QPoint inPane(changed.left() + 200, changed.top() + 2);
    vexil.click(inPane);
    vexil.type("(strcat \"typed\" \"-in-pane\")");
    EXPECT_TRUE(vexil.waitForOutput("typed-in-pane")) << vexil.output().toStdString();

    // A drag over the start of one line of the history selects only what it covers.
    vexil.focusMainWindow();
    const int y = changed.top() + 4;
    for (const QStringList& step : { QStringList{ "mousemove", QString::number(changed.left() + 2), QString::number(y) },
                                     QStringList{ "mousedown", "1" },
                                     QStringList{ "mousemove", QString::number(changed.left() + 60), QString::number(y) },
                                     QStringList{ "mousemove", QString::number(changed.left() + 120), QString::number(y) },
                                     QStringList{ "mouseup", "1" } }) {
        display.run("xdotool", step);
        QThread::msleep(250);
    }
    display.screenshot(dir.filePath("dragged.png"));
    vexil.key("ctrl+c");
    QString clipboard;
    for (int i = 0; i < 20 && clipboard.isEmpty(); ++i) {
        QThread::msleep(i ? 300 : 0);
        clipboard = display.run("xclip", { "-o", "-selection", "clipboard" }, 5000);
    }
    EXPECT_FALSE(clipboard.isEmpty()) << "the dragged selection was not copied (see dragged.png)";
    EXPECT_FALSE(clipboard.contains('\n')) << "one line was dragged over: " << clipboard.toStdString();
    const QString dragged = clipboard;

    // Ctrl+A and Ctrl+C with the pane focused: the whole history is on the clipboard.
    vexil.key("ctrl+a");
    vexil.key("ctrl+c");
    for (int i = 0; i < 20 && clipboard == dragged; ++i) {
        QThread::msleep(i ? 300 : 0);
        clipboard = display.run("xclip", { "-o", "-selection", "clipboard" }, 5000);
    }
    EXPECT_TRUE(clipboard.contains("copy-me")) << clipboard.toStdString();
    EXPECT_TRUE(clipboard.contains("typed-in-pane")) << clipboard.toStdString();
    EXPECT_TRUE(clipboard.contains(dragged)) << dragged.toStdString();

    vexil.focusMainWindow();
    vexil.quit();
}
