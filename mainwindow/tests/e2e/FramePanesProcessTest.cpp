// The command output pane and the sheet tabs' menu in the whole program on a virtual display,
// used as a new user would: keys typed with the output pane focused reach the command line,
// Ctrl+C there copies the selected history to the clipboard (read back with xclip); the tab
// menu's Delete asks first (Cancel deletes nothing and the program goes on), Move or Copy
// copies a sheet to where it was asked, New adds one, and ezdxf reads the sheets as the user
// left them after SAVEAS.
#include "VexilOnDisplay.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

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
    if (!read.waitForFinished(vxe2e::kHangMs) || read.exitCode() != 0)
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

// The program on a display of its own with the drawing of two sheets open and drawn.
struct Opened
{
    vxtest::VirtualDisplay display;
    QTemporaryDir dir;
    std::unique_ptr<Vexil> vexil;
    QRect square;

    void Open()
    {
        ASSERT_TRUE(display.ok());
        const QString drawing = dir.filePath("plan.dxf");
        makeSheets(drawing);
        vexil = std::make_unique<Vexil>(display.name(), dir.filePath("home"), drawing);
        ASSERT_TRUE(vexil->started("plan"));
        int red = 0;
        square = vxe2e::waitForColour(display, dir.filePath("opened.png"), Qt::red, true, &red);
        ASSERT_GT(red, 200) << "the red square is not drawn";
    }
};

// Saves the drawing under the name with SAVEAS and waits until ezdxf reads that many sheets.
QStringList saveAndReadSheets(Vexil& vexil, const QString& saved, int count)
{
    vexil.type("SAVEAS");
    vexil.type(saved);
    QStringList sheets;
    vxe2e::waitUntil([&] {
        if (QFileInfo::exists(saved))
            sheets = sheetsOf(saved);
        return sheets.size() == count;
    }, 500);
    return sheets;
}

// Waits until the tab bar whose top is at the row shows that many labels; their spans.
QList<QPair<int, int>> waitForLabels(vxtest::VirtualDisplay& display, int top, int count, const QString& file)
{
    QList<QPair<int, int>> spans;
    vxe2e::waitUntil([&] {
        spans = tabLabels(display.screenshot(file), top);
        return spans.size() == count;
    }, 300);
    return spans;
}

} // namespace

// Typing with the output pane focused: the text goes to the command line and runs. A drag over
// part of a line of the history and Ctrl+C put that text on the clipboard, and Ctrl+A then
// Ctrl+C the whole history.
TEST(FramePanesProcess, TheOutputPanePassesTypingOnAndCopiesItsSelection)
{
    Opened opened;
    ASSERT_NO_FATAL_FAILURE(opened.Open());
    vxtest::VirtualDisplay& display = opened.display;
    const QTemporaryDir& dir = opened.dir;
    Vexil& vexil = *opened.vexil;
    const QRect square = opened.square;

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
        display.settle();
    }
    display.screenshot(dir.filePath("dragged.png"));
    vexil.key("ctrl+c");
    QString clipboard;
    vxe2e::waitUntil([&] {
        clipboard = display.run("xclip", { "-o", "-selection", "clipboard" });
        return !clipboard.isEmpty();
    }, 300);
    EXPECT_FALSE(clipboard.isEmpty()) << "the dragged selection was not copied (see dragged.png)";
    EXPECT_FALSE(clipboard.contains('\n')) << "one line was dragged over: " << clipboard.toStdString();
    const QString dragged = clipboard;

    // Ctrl+A and Ctrl+C with the pane focused: the whole history is on the clipboard.
    vexil.key("ctrl+a");
    vexil.key("ctrl+c");
    vxe2e::waitUntil([&] {
        clipboard = display.run("xclip", { "-o", "-selection", "clipboard" });
        return clipboard != dragged;
    }, 300);
    EXPECT_TRUE(clipboard.contains("copy-me")) << clipboard.toStdString();
    EXPECT_TRUE(clipboard.contains("typed-in-pane")) << clipboard.toStdString();
    EXPECT_TRUE(clipboard.contains(dragged)) << dragged.toStdString();

    vexil.focusMainWindow();
    vexil.quit();
}

// The sheet tabs' menu, by keyboard as its entries come (New, From Template..., Delete, Rename,
// Move or Copy...; disabled entries are skipped).
TEST(FramePanesProcess, TheTabMenuDeletesCopiesAndAddsSheetsAsTheUserAsks)
{
    Opened opened;
    ASSERT_NO_FATAL_FAILURE(opened.Open());
    vxtest::VirtualDisplay& display = opened.display;
    const QTemporaryDir& dir = opened.dir;
    Vexil& vexil = *opened.vexil;
    const QRect square = opened.square;
    const int top = tabBarTop(display.screenshot(dir.filePath("tabs.png")), square);
    ASSERT_GT(top, 0) << "no tab bar below the view (see tabs.png)";

    const auto labels = [&](int count, const QString& file) {
        return waitForLabels(display, top, count, dir.filePath(file));
    };
    const auto menuOn = [&](const QPair<int, int>& label, int downs) {
        vexil.rightClick(QPoint((label.first + label.second) / 2, top + 10));
        for (int i = 0; i < downs; ++i)
            vexil.key("Down");
        vexil.key("Return");
    };
    auto spans = labels(3, "three.png");
    ASSERT_EQ(spans.size(), 3) << "Model, Layout1, Plan (see three.png)";

    // Delete on Plan, then Cancel in its warning: nothing goes.
    menuOn(spans[2], 3);
    vexil.key("Escape");
    ASSERT_EQ(vexil.process().state(), QProcess::Running) << "Cancel in the warning ended the program\n"
                                                          << vexil.output().toStdString();
    spans = labels(3, "cancelled.png");
    ASSERT_EQ(spans.size(), 3) << "Cancel deleted the sheet (see cancelled.png)";
    // Move or Copy on Plan: a copy before Layout1 (the list's first row; the dialog starts on
    // its OK button, then Cancel, the list and the check box).
    menuOn(spans[2], 5);
    vexil.key("Tab");
    vexil.key("Tab");
    vexil.key("Home");
    vexil.key("Tab");
    vexil.key("space");
    vexil.key("Return");
    spans = labels(4, "four.png");
    ASSERT_EQ(spans.size(), 4) << "the copy's tab (see four.png)\n" << vexil.output().toStdString();
    // New, from the Model tab's menu: a sheet at the end.
    menuOn(spans[0], 1);
    spans = labels(5, "five.png");
    ASSERT_EQ(spans.size(), 5) << "the new sheet's tab (see five.png)\n" << vexil.output().toStdString();
    // Delete on Layout1 (now the third tab), and OK in the warning.
    menuOn(spans[2], 3);
    // The warning starts on Cancel: OK is the button before it.
    vexil.key("shift+Tab");
    vexil.key("space");
    spans = labels(4, "deleted.png");
    ASSERT_EQ(spans.size(), 4) << "Layout1 stays (see deleted.png)\n" << vexil.output().toStdString();

    const QStringList sheets = saveAndReadSheets(vexil, dir.filePath("sheets.dxf"), 3);
    ASSERT_EQ(sheets.size(), 3) << sheets.join(" | ").toStdString() << "\n" << vexil.output().toStdString();
    EXPECT_TRUE(sheets[0].startsWith("Plan(1) ")) << sheets.join(" | ").toStdString();
    EXPECT_TRUE(sheets[1].startsWith("Plan ")) << sheets.join(" | ").toStdString();
    EXPECT_FALSE(sheets.join(' ').contains("Layout1 ")) << sheets.join(" | ").toStdString();
    // The copy took the sheet's viewport along.
    EXPECT_EQ(sheets[0].section(' ', 1), sheets[1].section(' ', 1));
    EXPECT_NE(sheets[1].section(' ', 1), QStringLiteral("0"));

    vexil.quit();
}

// A click on a sheet's tab shows the sheet (the grey around its paper); a double-click on the tab
// renames it in place and the menu's Rename through its dialog; Activate Model Tab and Activate
// Previous Sheet go back and forth. ezdxf reads the new names after SAVEAS.
TEST(FramePanesProcess, TabsShowRenameAndActivateSheetsAsTheUserAsks)
{
    Opened opened;
    ASSERT_NO_FATAL_FAILURE(opened.Open());
    vxtest::VirtualDisplay& display = opened.display;
    const QTemporaryDir& dir = opened.dir;
    Vexil& vexil = *opened.vexil;
    const int top = tabBarTop(display.screenshot(dir.filePath("tabs.png")), opened.square);
    ASSERT_GT(top, 0) << "no tab bar below the view (see tabs.png)";
    const QList<QPair<int, int>> spans = waitForLabels(display, top, 3, dir.filePath("three.png"));
    ASSERT_EQ(spans.size(), 3) << "Model, Layout1, Plan (see three.png)";
    const auto centre = [&](int tab) { return QPoint((spans[tab].first + spans[tab].second) / 2, top + 10); };

    // The grey the view shows around a sheet's paper, in the view above the tabs.
    const auto sheetShown = [&](bool shown, const QString& file) {
        int grey = 0;
        vxe2e::waitUntil([&] {
            const QImage shot = display.screenshot(dir.filePath(file));
            grey = 0;
            for (int y = std::max(0, top - 200); y < top - 5; ++y)
                for (int x = 5; x < shot.width() / 2; ++x)
                    if ((shot.pixel(x, y) & 0xFFFFFF) == 0x808080)
                        ++grey;
            return (grey > 1000) == shown;
        }, 300);
        return grey > 1000;
    };
    ASSERT_FALSE(sheetShown(false, "model.png")) << "model space shows grey (see model.png)";
    vexil.click(centre(2));
    ASSERT_TRUE(sheetShown(true, "plan.png")) << "a click on Plan's tab shows no sheet (see plan.png)\n"
                                              << vexil.output().toStdString();

    // The menu's entries by keyboard (disabled ones are skipped): on a sheet's tab while a sheet
    // shows, New, From Template..., Delete, Rename, Move or Copy..., Activate Previous Sheet (when
    // there is one), Activate Model Tab.
    const auto menuOn = [&](int tab, int downs) {
        vexil.rightClick(centre(tab));
        for (int i = 0; i < downs; ++i)
            vexil.key("Down");
        vexil.key("Return");
    };
    menuOn(2, 6);   // Activate Model Tab (no previous sheet yet)
    EXPECT_FALSE(sheetShown(false, "model-again.png")) << "Activate Model Tab (see model-again.png)\n"
                                                       << vexil.output().toStdString();
    menuOn(1, 6);   // Activate Previous Sheet: Plan
    EXPECT_TRUE(sheetShown(true, "previous.png")) << "Activate Previous Sheet (see previous.png)\n"
                                                  << vexil.output().toStdString();

    // A double-click on Plan's tab: its name in place, replaced by what is typed.
    display.run("xdotool", { "mousemove", QString::number(centre(2).x()), QString::number(centre(2).y()) });
    display.settle();
    display.run("xdotool", { "click", "--repeat", "2", "--delay", "80", "1" });
    display.settle();
    vexil.type("Elevation");
    // Rename on Layout1's tab: the dialog with its name, replaced by what is typed.
    menuOn(1, 4);
    vexil.key("ctrl+a");
    vexil.type("Ground floor");

    vexil.focusMainWindow();
    const QStringList sheets = saveAndReadSheets(vexil, dir.filePath("renamed.dxf"), 2);
    display.screenshot(dir.filePath("renamed.png"));
    ASSERT_EQ(sheets.size(), 2) << sheets.join(" | ").toStdString() << "\n" << vexil.output().toStdString();
    EXPECT_TRUE(sheets[0].startsWith("Ground floor ")) << sheets.join(" | ").toStdString();
    EXPECT_TRUE(sheets[1].startsWith("Elevation ")) << sheets.join(" | ").toStdString();
    vexil.quit();
}
