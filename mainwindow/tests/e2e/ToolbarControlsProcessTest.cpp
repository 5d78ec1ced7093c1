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
    if (!read.waitForFinished(30000) || read.exitCode() != 0)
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
    for (int i = 0; i < 20 && combo.isNull(); ++i) {
        QThread::msleep(i ? 300 : 0);
        combo = changedAbove(before, display.screenshot(dir.filePath("walls.png")), toolbarsEnd);
    }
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
    for (int i = 0; i < 60 && !facts.contains("LINE 50,50 Walls"); ++i) {
        QThread::msleep(i ? 500 : 0);
        facts = layersOf(drawing);
    }
    EXPECT_TRUE(facts.contains("CLAYER Walls")) << facts.join(" | ").toStdString();
    EXPECT_TRUE(facts.contains("LINE 50,50 Walls")) << facts.join(" | ").toStdString() << "\n"
                                                    << vexil.output().toStdString();
    EXPECT_TRUE(facts.contains("LINE 100,0 0")) << facts.join(" | ").toStdString();

    // One U takes the line back, the next the layer choice.
    vexil.type("U");
    vexil.type("U");
    vexil.type("QSAVE");
    for (int i = 0; i < 60 && !facts.contains("CLAYER 0"); ++i) {
        QThread::msleep(i ? 500 : 0);
        facts = layersOf(drawing);
    }
    EXPECT_TRUE(facts.contains("CLAYER 0")) << facts.join(" | ").toStdString() << "\n" << vexil.output().toStdString();
    EXPECT_FALSE(facts.contains("LINE 50,50 Walls")) << facts.join(" | ").toStdString();

    vexil.quit();
}
