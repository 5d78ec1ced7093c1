// The tool bars' controls in the whole program on a virtual display, used as a new user would:
// the Layers tool bar's combo box shows the drawing's current layer and follows CLAYER typed on
// the command line; a layer picked from its list becomes current, and a LINE drawn next is on
// that layer in the saved file (read by ezdxf).
//
// The combo box is found on the screen as the part of the tool bars that changes when the
// current layer changes.
#include "VexilOnDisplay.h"

#include <QTemporaryDir>

namespace {

using vxe2e::Vexil;

// The box around the pixels that differ between two pictures above the given height.
QRect changedAbove(const QImage& a, const QImage& b, int bottom)
{
    QRect box;
    for (int y = 0; y < std::min({ a.height(), b.height(), bottom }); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

// The layer of each line of the saved drawing and its current layer, as ezdxf reads them.
QStringList layersOf(const QString& path)
{
    QProcess read;
    read.start("/usr/bin/python3", { "-c",
        QStringLiteral("import ezdxf,sys\n"
                       "d=ezdxf.readfile(sys.argv[1])\n"
                       "print('CLAYER %s'%d.header.get('$CLAYER','0'))\n"
                       "for e in d.modelspace().query('LINE'):\n"
                       "  print('LINE %g,%g %s'%(e.dxf.end.x,e.dxf.end.y,e.dxf.layer))\n"), path });
    if (!read.waitForFinished(vxe2e::kHangMs) || read.exitCode() != 0)
        return { QStringLiteral("unreadable: ") + QString::fromLocal8Bit(read.readAllStandardError()) };
    return QString::fromLocal8Bit(read.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

TEST(ToolbarControlsProcess, ALayerPickedFromTheLayerComboIsWhereTheNextLineGoes)
{
    vxtest::VirtualDisplay display;
    ASSERT_TRUE(display.ok());
    QTemporaryDir dir;
    const QString drawing = dir.filePath("layers.dxf");
    vxe2e::writeWithEzdxf(drawing, "d.layers.add('Walls', color=5)\n"
                                   "m.add_line((0,0),(100,0),dxfattribs={'color':1})\n"
                                   "d.set_modelspace_vport(height=200, center=(50,50))\n");
    Vexil vexil(display.name(), dir.filePath("home"), drawing);
    ASSERT_TRUE(vexil.started("layers"));

    // The view's red line marks where the drawing starts: the tool bars are above it.
    int red = 0;
    const QRect line = vxe2e::waitForColour(display, dir.filePath("opened.png"), Qt::red, true, &red);
    ASSERT_GT(red, 30) << "the drawing is not shown";
    const QRect window = vexil.mainWindowGeometry();
    const int toolbarsEnd = window.top() + 150;
    ASSERT_LT(toolbarsEnd, line.top());

    // CLAYER typed: the combo box shows the new current layer; what changed is the box. (A
    // first change enables the undo button: that is done before the picture to compare with.)
    vexil.type("CLAYER");
    vexil.type("0");
    const QImage before = display.screenshot(dir.filePath("before.png"));
    vexil.type("CLAYER");
    vexil.type("Walls");
    QRect combo;
    vxe2e::waitUntil([&] {
        combo = changedAbove(before, display.screenshot(dir.filePath("walls.png")), toolbarsEnd);
        return !(combo.isNull());
    }, 300);
    ASSERT_FALSE(combo.isNull()) << "the layer combo did not follow CLAYER (see before.png, walls.png)";
    vexil.type("CLAYER");
    vexil.type("0");

    // The user opens the list, picks Walls (typing its first letter), then draws a line.
    vexil.click(combo.center());
    vexil.key("w");
    vexil.key("Return");
    vexil.focusMainWindow();
    vexil.type("LINE");
    vexil.type("0,0");
    vexil.type("50,50");
    vexil.type("");
    vexil.type("QSAVE");

    QStringList facts;
    vxe2e::waitUntil([&] {
        facts = layersOf(drawing);
        return facts.contains("LINE 50,50 Walls");
    }, 500);
    EXPECT_TRUE(facts.contains("CLAYER Walls")) << facts.join(" | ").toStdString();
    EXPECT_TRUE(facts.contains("LINE 50,50 Walls")) << facts.join(" | ").toStdString() << "\n"
                                                    << vexil.output().toStdString();
    EXPECT_TRUE(facts.contains("LINE 100,0 0")) << facts.join(" | ").toStdString();

    // One U takes the line back, the next the layer choice.
    vexil.type("U");
    vexil.type("U");
    vexil.type("QSAVE");
    vxe2e::waitUntil([&] {
        facts = layersOf(drawing);
        return facts.contains("CLAYER 0");
    }, 500);
    EXPECT_TRUE(facts.contains("CLAYER 0")) << facts.join(" | ").toStdString() << "\n" << vexil.output().toStdString();
    EXPECT_FALSE(facts.contains("LINE 50,50 Walls")) << facts.join(" | ").toStdString();

    vexil.quit();
}

namespace {
// The centres of the layer list's lit bulbs (yellow blobs), top to bottom.
std::vector<QPoint> litBulbs(const QImage& screen)
{
    std::vector<QPoint> centres;
    int firstY = -1, lastY = -1;
    long sumX = 0, sumY = 0, n = 0;
    const auto close = [&] {
        if (n > 12)
            centres.push_back(QPoint(int(sumX / n), int(sumY / n)));
        sumX = sumY = n = 0;
        firstY = -1;
    };
    for (int y = 0; y < screen.height(); ++y) {
        bool any = false;
        for (int x = 0; x < screen.width(); ++x) {
            const QColor c = screen.pixelColor(x, y);
            if (c.red() > 220 && c.green() > 190 && c.green() < 240 && c.blue() < 90) {
                any = true;
                sumX += x;
                sumY += y;
                ++n;
            }
        }
        if (any) {
            if (firstY < 0)
                firstY = y;
            lastY = y;
        } else if (firstY >= 0 && y - lastY > 1) {
            close();
        }
    }
    close();
    return centres;
}

// Whether the saved drawing's layer is off, as ezdxf reads it ("on", "off", or why not).
QString layerState(const QString& path, const QString& layer)
{
    QProcess read;
    read.start("/usr/bin/python3", { "-c",
        QStringLiteral("import ezdxf,sys\n"
                       "l=ezdxf.readfile(sys.argv[1]).layers.get(sys.argv[2])\n"
                       "print('off' if l.is_off() else 'on')\n"), path, layer });
    if (!read.waitForFinished(vxe2e::kHangMs) || read.exitCode() != 0)
        return QStringLiteral("unreadable: ") + QString::fromLocal8Bit(read.readAllStandardError());
    return QString::fromLocal8Bit(read.readAllStandardOutput()).trimmed();
}
} // namespace

// The layer box's list shows a bulb before each layer: a click on the bulb of Walls switches
// the layer off (its blue line goes from the view, the saved file says it is off) and the list
// stays open; a second click switches it on again. U takes the switch back.
TEST(ToolbarControlsProcess, TheLayerBoxSwitchesALayerOffAndOnByItsBulb)
{
    vxtest::VirtualDisplay display;
    ASSERT_TRUE(display.ok());
    QTemporaryDir dir;
    const QString drawing = dir.filePath("bulbs.dxf");
    vxe2e::writeWithEzdxf(drawing, "d.layers.add('Walls', color=5)\n"
                                   "m.add_line((0,0),(100,0),dxfattribs={'color':1})\n"
                                   "m.add_line((0,50),(100,50),dxfattribs={'layer':'Walls','lineweight':100})\n"
                                   "d.set_modelspace_vport(height=200, center=(50,50))\n");
    Vexil vexil(display.name(), dir.filePath("home"), drawing);
    ASSERT_TRUE(vexil.started("bulbs"));
    int red = 0, blue = 0;
    const QRect line = vxe2e::waitForColour(display, dir.filePath("opened.png"), Qt::red, true, &red);
    ASSERT_GT(red, 30) << "the drawing is not shown";
    vxe2e::waitForColour(display, dir.filePath("blue.png"), QColor(0, 0, 255), true, &blue);
    ASSERT_GT(blue, 30) << "the line on Walls is not shown";
    const int toolbarsEnd = vexil.mainWindowGeometry().top() + 150;
    ASSERT_LT(toolbarsEnd, line.top());

    // The box is what changes when the current layer changes.
    vexil.type("CLAYER");
    vexil.type("0");
    const QImage before = display.screenshot(dir.filePath("before.png"));
    vexil.type("CLAYER");
    vexil.type("Walls");
    QRect combo;
    vxe2e::waitUntil([&] {
        combo = changedAbove(before, display.screenshot(dir.filePath("walls.png")), toolbarsEnd);
        return !(combo.isNull());
    }, 300);
    ASSERT_FALSE(combo.isNull()) << "the layer combo did not follow CLAYER";
    vexil.type("CLAYER");
    vexil.type("0");

    // Open the list: Walls, the last layer, has the lowest bulb.
    vexil.click(combo.center());
    std::vector<QPoint> bulbs;
    vxe2e::waitUntil([&] {
        bulbs = litBulbs(display.screenshot(dir.filePath("list.png")));
        return !(bulbs.size() < 2);
    }, 300);
    ASSERT_GE(bulbs.size(), 2u) << "no bulbs in the layer list (see list.png)";
    const QPoint wallsBulb = bulbs.back();
    vexil.click(wallsBulb);
    // The list is still open: the bulb is dark now, the others lit.
    const std::vector<QPoint> after = litBulbs(display.screenshot(dir.filePath("switched.png")));
    EXPECT_EQ(after.size(), bulbs.size() - 1) << "see switched.png";
    vexil.key("Escape");
    vexil.focusMainWindow();
    vxe2e::waitForColour(display, dir.filePath("off.png"), QColor(0, 0, 255), false, &blue);
    EXPECT_LT(blue, 20) << "the line on the layer switched off is still drawn (see off.png)";
    vexil.type("QSAVE");
    QString state;
    vxe2e::waitUntil([&] {
        state = layerState(drawing, "Walls");
        return !(state != "off");
    }, 500);
    EXPECT_EQ(state, "off");

    // On again from its bulb.
    vexil.click(combo.center());
    vxe2e::waitUntil([&] { return litBulbs(display.screenshot(dir.filePath("list-again.png"))).size() >= 1; }, 300);
    vexil.click(wallsBulb);
    vexil.key("Escape");
    vexil.focusMainWindow();
    vxe2e::waitForColour(display, dir.filePath("on.png"), QColor(0, 0, 255), true, &blue);
    EXPECT_GT(blue, 30) << "the line on the layer switched on again is not drawn (see on.png)";
    vexil.type("QSAVE");
    vxe2e::waitUntil([&] {
        state = layerState(drawing, "Walls");
        return !(state != "on");
    }, 500);
    EXPECT_EQ(state, "on");

    // Each switch was one undo step.
    vexil.type("U");
    vexil.type("QSAVE");
    vxe2e::waitUntil([&] {
        state = layerState(drawing, "Walls");
        return !(state != "off");
    }, 500);
    EXPECT_EQ(state, "off") << vexil.output().toStdString();
    vexil.quit();
}
