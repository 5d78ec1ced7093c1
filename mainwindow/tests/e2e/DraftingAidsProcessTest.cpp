// The drafting aids and sheets in the whole program on a virtual display, used as a new user
// would: a drawing made by ezdxf with its grid on shows the grid's dots, F7 takes them away and
// brings them back; with F9 (snap at 10 units) two clicks of LINE land on multiples of 10, with
// F8 (ortho) the second point of a line keeps the first one's height; sheets made, copied,
// moved, renamed and deleted on the command line are in the saved file as the user left them.
#include "VexilOnDisplay.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

using vxe2e::Vexil;
using vxe2e::boxOf;

// The grid's dots on the black view: the grey the view draws them in.
int gridDots(const QImage& image, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.valid(x, y) && image.pixelColor(x, y) == QColor(170, 170, 170))
                ++n;
    return n;
}

// What ezdxf reads of the saved file, one fact a line.
QStringList readBack(const QString& path)
{
    QProcess read;
    read.start("/usr/bin/python3", { "-c",
        QStringLiteral("import ezdxf,sys\n"
                       "d=ezdxf.readfile(sys.argv[1])\n"
                       "v=d.viewports.get_config('*Active')[0]\n"
                       "print('grid %d snap %d'%(v.dxf.grid_on,v.dxf.snap_on))\n"
                       "for e in d.modelspace().query('LINE'):\n"
                       "  s,t=e.dxf.start,e.dxf.end\n"
                       "  print('LINE %g,%g %g,%g'%(s.x,s.y,t.x,t.y))\n"
                       "for l in sorted(d.layouts, key=lambda l: l.dxf.taborder):\n"
                       "  if l.name!='Model': print('SHEET %s %d %d'%(l.name,l.dxf.taborder,len(l)))\n"), path });
    if (!read.waitForFinished(vxe2e::kHangMs) || read.exitCode() != 0)
        return { QStringLiteral("unreadable: ") + QString::fromLocal8Bit(read.readAllStandardError()) };
    return QString::fromLocal8Bit(read.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// The drawing both tests open: grid on at 10 units, snap off with 10 units, a red square
// from (0,0) to (100,100), and a sheet with a viewport besides Layout1.
void makePlan(const QString& path)
{
    vxe2e::writeWithEzdxf(path, "pts=[(0,0),(100,0),(100,100),(0,100),(0,0)]\n"
                                "[m.add_line(pts[i],pts[i+1],dxfattribs={'color':1}) for i in range(4)]\n"
                                "v=d.set_modelspace_vport(height=400, center=(50,50))\n"
                      "v.dxf.grid_on=1\n"
                      "v.dxf.snap_on=0\n"
                      "v.dxf.grid_spacing=(10,10)\n"
                      "v.dxf.snap_spacing=(10,10)\n"
                      "d.layers.get('0').color=3\n"
                      "p=d.layouts.new('Plan')\n"
                      "p.add_viewport(center=(100,100), size=(150,100), view_center_point=(50,50), view_height=120)\n");
}

} // namespace

// F7 is pressed before anything in the window was clicked: the function keys work from the
// start, and the grid's dots go and come back.
TEST(DraftingAidsProcess, TheGridKeyWorksBeforeAnythingIsClicked)
{
    vxtest::VirtualDisplay display;
    ASSERT_TRUE(display.ok());
    QTemporaryDir dir;
    const QString drawing = dir.filePath("plan.dxf");
    makePlan(drawing);
    Vexil vexil(display.name(), dir.filePath("home"), drawing);
    ASSERT_TRUE(vexil.started("plan"));

    // A loaded machine may show the window before its first paint.
    QImage opened;
    int red = 0;
    QRect square, inside;
    vxe2e::waitUntil([&] {
        opened = display.screenshot(dir.filePath("opened.png"));
        square = boxOf(opened, Qt::red, &red);
        inside = square.adjusted(4, 4, -4, -4);
        return red > 200 && gridDots(opened, inside) >= 64;
    }, 300);
    ASSERT_GT(red, 200) << "the red square is not drawn";
    EXPECT_GE(gridDots(opened, inside), 64) << "the grid's dots are not drawn";

    vexil.key("F7");
    QImage shot;
    vxe2e::waitUntil([&] { return !(gridDots(shot = display.screenshot(dir.filePath("nogrid.png")), inside) > 0); }, 300);
    EXPECT_EQ(gridDots(shot, inside), 0) << "the grid stays after F7";
    EXPECT_TRUE(vexil.waitForOutput("<Grid Off>")) << vexil.output().toStdString();
    vexil.key("F7");
    vxe2e::waitUntil([&] { return !(gridDots(shot = display.screenshot(dir.filePath("grid.png")), inside) < 64); }, 300);
    EXPECT_GE(gridDots(shot, inside), 64) << "the grid does not come back";
    EXPECT_TRUE(vexil.waitForOutput("<Grid On>")) << vexil.output().toStdString();
    // Off once more: the saved drawing keeps the grid off.
    vexil.key("F7");
    vexil.type("QSAVE");
    QStringList facts;
    // A loaded machine may take its time.
    vxe2e::waitUntil([&] {
        facts = readBack(drawing);
        return facts.contains("grid 0 snap 0");
    }, 500);
    EXPECT_TRUE(facts.contains("grid 0 snap 0")) << facts.join(" | ").toStdString() << "\n"
                                                 << vexil.output().toStdString();

    vexil.quit();
}

// F9 is pressed before the first click of all: the first line's points are already rounded.
TEST(DraftingAidsProcess, SnapOrthoAndSheetsWorkAsTheUserLeavesThem)
{
    vxtest::VirtualDisplay display;
    ASSERT_TRUE(display.ok());
    QTemporaryDir dir;
    const QString drawing = dir.filePath("plan.dxf");
    makePlan(drawing);
    Vexil vexil(display.name(), dir.filePath("home"), drawing);
    ASSERT_TRUE(vexil.started("plan"));

    const QImage opened = display.screenshot(dir.filePath("opened.png"));
    int red = 0;
    const QRect square = boxOf(opened, Qt::red, &red);
    ASSERT_GT(red, 200) << "the red square is not drawn";

    // The screen place of a drawing point (the square spans 0..100 both ways).
    const auto at = [&](double x, double y) {
        return QPoint(square.left() + int(x / 100.0 * square.width()), square.bottom() - int(y / 100.0 * square.height()));
    };
    // Snap on: the clicks land on multiples of 10.
    vexil.key("F9");
    vexil.type("LINE");
    vexil.click(at(23, 47));
    vexil.click(at(78, 62));
    vexil.type("");
    vexil.key("F9");
    // Ortho on: the second point keeps the first one's height.
    vexil.key("F8");
    EXPECT_TRUE(vexil.waitForOutput("<Snap Off>")) << vexil.output().toStdString();
    EXPECT_TRUE(vexil.waitForOutput("<Ortho On>")) << vexil.output().toStdString();
    vexil.type("LINE");
    vexil.click(at(23, 27));
    vexil.click(at(77, 33));
    vexil.type("");
    vexil.key("F8");

    // Sheets: a new one, a copy at the front, one moved to the end, one renamed, one deleted.
    vexil.type("_.SHEET_CONTROL _NEW Extra");
    vexil.type("_.SHEET_CONTROL _COPY Plan PlanCopy 1");
    vexil.type("_.SHEET_CONTROL _TABORDER Layout1 4");
    vexil.type("_.SHEET_CONTROL _RENAME Extra Details");
    vexil.type("_.SHEET_CONTROL _DELETE Details");
    vexil.type("QSAVE");

    QStringList facts;
    vxe2e::waitUntil([&] {
        facts = readBack(drawing);
        return !(facts.filter(QStringLiteral("SHEET Layout1 3 ")).isEmpty());
    }, 500);
    EXPECT_TRUE(facts.contains("grid 1 snap 0")) << facts.join(" | ").toStdString();
    EXPECT_TRUE(facts.contains("LINE 20,50 80,60")) << "snapped line: " << facts.join(" | ").toStdString();
    bool level = false;
    for (const QString& f : facts) {
        const QStringList parts = f.split(QRegularExpression(QStringLiteral("[ ,]")));
        if (parts.size() == 5 && parts[0] == "LINE" && parts[1].toDouble() < 30 && parts[2].toDouble() < 30
            && parts[2] == parts[4] && parts[3].toDouble() > 70)
            level = true;
    }
    EXPECT_TRUE(level) << "no level line from ortho: " << facts.join(" | ").toStdString();
    const QStringList sheets = facts.filter(QRegularExpression(QStringLiteral("^SHEET")));
    ASSERT_EQ(sheets.size(), 3) << facts.join(" | ").toStdString() << "\n" << vexil.output().toStdString();
    EXPECT_TRUE(sheets[0].startsWith("SHEET PlanCopy 1 ")) << sheets.join(" | ").toStdString();
    EXPECT_TRUE(sheets[1].startsWith("SHEET Plan 2 ")) << sheets.join(" | ").toStdString();
    EXPECT_TRUE(sheets[2].startsWith("SHEET Layout1 3 ")) << sheets.join(" | ").toStdString();
    // The copy took the sheet's viewport along.
    EXPECT_EQ(sheets[0].section(' ', 3), sheets[1].section(' ', 3));

    vexil.quit();
}

// The tab bar's menu hides the sheet and model tabs: the view takes their place and the status
// bar shows the Model/Sheet pair instead of MODEL; the pair's menu brings the tabs back.
TEST(DraftingAidsProcess, TheTabMenuHidesTheTabsAndThePairsMenuBringsThemBack)
{
    vxtest::VirtualDisplay display;
    ASSERT_TRUE(display.ok());
    QTemporaryDir dir;
    const QString drawing = dir.filePath("plan.dxf");
    makePlan(drawing);
    Vexil vexil(display.name(), dir.filePath("home"), drawing);
    ASSERT_TRUE(vexil.started("plan"));

    int red = 0;
    const QRect square = vxe2e::waitForColour(display, dir.filePath("opened.png"), Qt::red, true, &red);
    ASSERT_GT(red, 200) << "the red square is not drawn";
    // The view is dark (black, the grid's grey dots) down to the light tab bar; the first tab
    // (Model) is just below it.
    const QImage opened = display.screenshot(dir.filePath("tabs.png"));
    ASSERT_GT(square.left(), 60);
    const int x = 30;
    int tabsTop = square.bottom();
    while (tabsTop < opened.height() && opened.pixelColor(x, tabsTop).lightness() < 200)
        ++tabsTop;
    ASSERT_LT(tabsTop, opened.height() - 100) << "no tab bar below the view (see tabs.png)";
    const QPoint modelTab(x, tabsTop + 10);
    // Looked at beside the mouse, off the lines of the crosshair the view draws through it.
    const QPoint beside = modelTab + QPoint(12, -6);
    const auto black = [&](const QImage& image) { return image.pixelColor(beside).lightness() < 200; };

    // Right click on the Model tab, the menu's last entry: the view grows over the tabs.
    vexil.rightClick(modelTab);
    vexil.key("Up");
    vexil.key("Return");
    QImage hidden;
    vxe2e::waitUntil([&] { return black(hidden = display.screenshot(dir.filePath("hidden.png"))); }, 300);
    ASSERT_TRUE(black(hidden)) << "the tabs stay (see tabs.png, hidden.png)";

    // What changed in the status bar ends with the pair standing for MODEL (the toggles left of
    // it move over to make room): its Sheet button's menu has one entry.
    QRect pair;
    // The status bar's row (below the command line, whose cursor blinks).
    for (int y = hidden.height() - 35; y < hidden.height(); ++y)
        for (int i = 0; i < hidden.width(); ++i)
            if (hidden.pixel(i, y) != opened.pixel(i, y))
                pair = pair.united(QRect(i, y, 1, 1));
    ASSERT_FALSE(pair.isNull()) << "no Model/Sheet pair on the status bar (see hidden.png)";
    vexil.rightClick(QPoint(pair.right() - 30, pair.center().y()));
    vexil.key("Down");
    vexil.key("Return");
    QImage shown;
    vxe2e::waitUntil([&] { return !(black(shown = display.screenshot(dir.filePath("shown.png")))); }, 300);
    EXPECT_FALSE(black(shown)) << "the tabs do not come back (see shown.png)";

    vexil.focusMainWindow();
    vexil.quit();
}
