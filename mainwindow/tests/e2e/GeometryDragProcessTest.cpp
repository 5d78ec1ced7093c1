// Geometry dragged with the mouse in the whole program on a virtual display, as a user does it:
// two runs of the program side by side, entities picked in one and dragged into the other's
// view arrive there (through the temporary drawing) where the mouse let go, relative to where
// the drag began; dragged within one view they move. The receiving run, changed by the drop,
// asks to save it at QUIT and then ends cleanly. ezdxf reads the saved drawings back.
#include "VexilOnDisplay.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

namespace {

using vxe2e::Vexil;
using vxe2e::boxOf;

// What ezdxf reads of a saved drawing's model space, one entity a line: its kind, colour and
// points (a line's ends, a polyline's vertices).
QStringList readBack(const QString& path)
{
    QProcess read;
    read.start("/usr/bin/python3", { "-c",
        QStringLiteral("import ezdxf,sys\n"
                       "d=ezdxf.readfile(sys.argv[1])\n"
                       "for e in d.modelspace():\n"
                       "  if e.dxftype()=='LINE': p=[e.dxf.start,e.dxf.end]\n"
                       "  elif e.dxftype()=='POLYLINE': p=[v.dxf.location for v in e.vertices]\n"
                       "  else: p=[]\n"
                       "  print(e.dxftype(),e.dxf.color,' '.join('%.9f,%.9f'%(q.x,q.y) for q in p))\n"), path });
    if (!read.waitForFinished(vxe2e::kHangMs) || read.exitCode() != 0)
        return { QStringLiteral("unreadable: ") + QString::fromLocal8Bit(read.readAllStandardError()) };
    return QString::fromLocal8Bit(read.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// The points of the first entity of the kind and colour read back.
std::vector<QPointF> pointsOf(const QStringList& facts, const QString& kind, int colour)
{
    std::vector<QPointF> points;
    for (const QString& fact : facts) {
        const QStringList parts = fact.split(' ', Qt::SkipEmptyParts);
        if (parts.size() < 2 || parts[0] != kind || parts[1].toInt() != colour)
            continue;
        for (qsizetype i = 2; i < parts.size(); ++i)
            points.emplace_back(parts[i].section(',', 0, 0).toDouble(), parts[i].section(',', 1, 1).toDouble());
        break;
    }
    return points;
}

// A window of a run of the program, found by its title, placed on the screen.
QString placeWindow(const vxtest::VirtualDisplay& display, const QString& title, const QRect& at)
{
    QString id;
    vxe2e::waitUntil([&] {
        id = display.run("xdotool", { "search", "--onlyvisible", "--name", title }).section('\n', 0, 0);
        return !id.isEmpty();
    });
    if (!id.isEmpty()) {
        display.run("xdotool", { "windowsize", id, QString::number(at.width()), QString::number(at.height()) });
        display.run("xdotool", { "windowmove", id, QString::number(at.x()), QString::number(at.y()) });
    }
    return id;
}

// Presses the left button at from, moves the mouse in small steps to to and lets go there, as a
// hand does: the first steps start the drag, the last ones hover over the target long enough
// for it to answer.
void dragWithMouse(const vxtest::VirtualDisplay& display, const QPoint& from, const QPoint& to,
                   const std::function<void()>& whileHovering = {})
{
    display.run("xdotool", { "mousemove", QString::number(from.x()), QString::number(from.y()) });
    display.settle();
    display.run("xdotool", { "mousedown", "1" });
    display.settle();
    const int steps = 24;
    for (int i = 1; i <= steps; ++i) {
        const QPoint p = from + (to - from) * i / steps;
        display.run("xdotool", { "mousemove", QString::number(p.x()), QString::number(p.y()) });
        display.settle();
    }
    for (int i = 0; i < 4; ++i) {   // a little hover at the end
        display.run("xdotool", { "mousemove", QString::number(to.x() + (i % 2)), QString::number(to.y()) });
        display.settle();
    }
    if (whileHovering)
        whileHovering();
    display.run("xdotool", { "mouseup", "1" });
    display.settle();
}

// The box of a colour's pixels within part of the screen, waited for (a loaded machine paints
// late).
QRect waitForColourIn(const vxtest::VirtualDisplay& display, const QString& file, QColor colour, const QRect& area)
{
    QRect box;
    const bool shown = vxe2e::waitUntil([&] {
        int count = 0;
        box = boxOf(display.screenshot(file).copy(area), colour, &count);
        return count > 30;
    }, 300);
    return shown ? box.translated(area.topLeft()) : QRect();
}

// Saves with QSAVE and waits until ezdxf reads the number of entities from the file.
QStringList saveAndRead(Vexil& vexil, const vxtest::VirtualDisplay& display, const QString& window,
                        const QString& path, int entities)
{
    display.run("xdotool", { "windowfocus", "--sync", window });
    display.settle();
    vexil.type("QSAVE");
    QStringList facts;
    vxe2e::waitUntil([&] {
        facts = readBack(path);
        return facts.size() == entities;
    }, 500);
    return facts;
}

} // namespace

TEST(GeometryDragProcess, DraggedIntoAnotherRunArrivesThereAndWithinAViewMoves)
{
    vxtest::VirtualDisplay display;
    ASSERT_TRUE(display.ok());
    QTemporaryDir dir;
    // From: a red line (0,0)-(100,0) and a yellow 2D polyline. The second run starts with a new
    // drawing (a run started with a drawing hands it to the running one).
    const QString from = dir.filePath("dragfrom.dxf");
    const QString into = dir.filePath("dropinto.dxf");
    vxe2e::writeWithEzdxf(from, "m.add_line((0,0),(100,0),dxfattribs={'color':1})\n"
                                "m.add_polyline2d([(0,20),(100,20),(100,80),(0,80)],close=True,dxfattribs={'color':2})\n"
                                "d.set_modelspace_vport(height=200, center=(50,40))\n");
    Vexil source(display.name(), dir.filePath("home1"), from);
    ASSERT_TRUE(source.process().waitForStarted());
    const QRect left(0, 0, 800, 1000), right(800, 0, 800, 1000);
    const QString sourceWindow = placeWindow(display, "dragfrom", left);
    Vexil target(display.name(), dir.filePath("home2"), QString());
    ASSERT_TRUE(target.process().waitForStarted());
    const QString targetWindow = placeWindow(display, "NONAME_1", right);
    ASSERT_FALSE(sourceWindow.isEmpty()) << source.output().toStdString();
    ASSERT_FALSE(targetWindow.isEmpty()) << target.output().toStdString();

    // Pick the line and the polyline, then drag the line into the other run's view.
    const QRect line = waitForColourIn(display, dir.filePath("from.png"), Qt::red, left);
    const QRect polyline = waitForColourIn(display, dir.filePath("from.png"), Qt::yellow, left);
    ASSERT_TRUE(line.isValid() && polyline.isValid()) << "the entities to drag are not drawn";
    display.settle();   // the other run's first paint
    // Pressed a quarter along the line: its middle is a grip, where a press would stretch it.
    const QPoint onLine(line.left() + line.width() / 4, line.center().y());
    source.click(onLine);
    source.click(QPoint(polyline.left(), polyline.top() + polyline.height() / 4));
    // While the drag hovers over the other view, the dragged outlines are drawn there (in the
    // highlight colour, which nothing else in that view has).
    int previewPixels = 0;
    dragWithMouse(display, onLine, QPoint(1200, 300), [&] {
        vxe2e::waitUntil([&] {
            boxOf(display.screenshot(dir.filePath("hover.png")).copy(right), QColor(255, 200, 0), &previewPixels);
            return previewPixels > 30;
        }, 300);
    });
    EXPECT_GT(previewPixels, 30) << "no preview of the dragged geometry over the other view";
    EXPECT_TRUE(target.waitForOutput("2 entities copied")) << target.output().toStdString() << "\n"
                                                           << source.output().toStdString();

    // The drop changed the receiving drawing: QUIT typed there asks to save it (at the command
    // line with FILEDIA 0), Yes asks for a name, and the program ends cleanly once it is saved.
    display.run("xdotool", { "windowfocus", "--sync", targetWindow });
    display.settle();
    target.type("FILEDIA");
    target.type("0");
    target.type("QUIT");
    ASSERT_TRUE(target.waitForOutput("Save changes to NONAME_1")) << target.output().toStdString();
    target.type("Yes");
    target.type(into);
    ASSERT_TRUE(target.process().waitForFinished(vxe2e::kHangMs)) << "QUIT did not end the receiving run\n"
                                                         << target.output().toStdString();
    EXPECT_EQ(target.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(target.process().exitCode(), 0) << target.output().toStdString();

    // Both arrived, in the same place relative to each other, displaced from where they were.
    const QStringList arrived = readBack(into);
    ASSERT_EQ(arrived.size(), 2) << arrived.join(" | ").toStdString() << "\n" << target.output().toStdString();
    const std::vector<QPointF> copiedLine = pointsOf(arrived, "LINE", 1);
    const std::vector<QPointF> copiedPolyline = pointsOf(arrived, "POLYLINE", 2);
    ASSERT_EQ(copiedLine.size(), 2u) << arrived.join(" | ").toStdString();
    ASSERT_EQ(copiedPolyline.size(), 4u) << arrived.join(" | ").toStdString();
    const QPointF by = copiedLine[0];
    EXPECT_GT(std::hypot(by.x(), by.y()), 1.0) << "the copy is where the original was";
    EXPECT_NEAR(copiedLine[1].x() - by.x(), 100.0, 1e-9);
    EXPECT_NEAR(copiedLine[1].y() - by.y(), 0.0, 1e-9);
    const QPointF corners[] = { { 0, 20 }, { 100, 20 }, { 100, 80 }, { 0, 80 } };
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(copiedPolyline[i].x(), corners[i].x() + by.x(), 1e-9);
        EXPECT_NEAR(copiedPolyline[i].y(), corners[i].y() + by.y(), 1e-9);
    }

    // Within the source's own view the same drag moves them: still two entities, both moved
    // by one vector.
    dragWithMouse(display, onLine, onLine + QPoint(60, 150));
    EXPECT_TRUE(source.waitForOutput("2 entities moved")) << source.output().toStdString();
    const QStringList moved = saveAndRead(source, display, sourceWindow, from, 2);
    ASSERT_EQ(moved.size(), 2) << moved.join(" | ").toStdString() << "\n" << source.output().toStdString();
    const std::vector<QPointF> movedLine = pointsOf(moved, "LINE", 1);
    const std::vector<QPointF> movedPolyline = pointsOf(moved, "POLYLINE", 2);
    ASSERT_EQ(movedLine.size(), 2u);
    ASSERT_EQ(movedPolyline.size(), 4u);
    EXPECT_GT(std::hypot(movedLine[0].x(), movedLine[0].y()), 1.0) << "the line did not move";
    EXPECT_NEAR(movedPolyline[0].x() - movedLine[0].x(), 0.0, 1e-9);
    EXPECT_NEAR(movedPolyline[0].y() - movedLine[0].y(), 20.0, 1e-9);

    // Both runs are ended by the fixture (what is to be seen was saved and read back).
}
