// The whole program on a virtual display, used as a new user would: it opens a drawing made by
// another program and shows it in its window with the view the drawing was saved with (or all
// of it when it has none); a line typed on the command line is drawn at once and goes again
// with undo; the drawing is saved, and the program ends with 0 when its window is closed.
#include "VexilOnDisplay.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using vxe2e::Vexil;
using vxe2e::boxOf;
using vxe2e::waitForColour;

// A drawing made by ezdxf: a red square of lines from (0,0) to (100,100); the script's own
// lines may change the drawing further (d is the drawing).
void makeDrawing(const QString& path, const char* more)
{
    vxe2e::writeWithEzdxf(path, QStringLiteral("pts=[(0,0),(100,0),(100,100),(0,100),(0,0)]\n"
                                               "[m.add_line(pts[i],pts[i+1],dxfattribs={'color':1}) for i in range(4)]\n")
                                    + QString::fromLatin1(more));
}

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

// The entities of a saved drawing as ezdxf reads them: one line per entity, "LINE x1,y1 x2,y2"
// for lines (coordinates rounded), the type name for anything else.
QStringList entitiesOf(const QString& path)
{
    QProcess read;
    read.start("/usr/bin/python3", { "-c",
        QStringLiteral("import ezdxf,sys\n"
                       "for e in ezdxf.readfile(sys.argv[1]).modelspace():\n"
                       "  if e.dxftype()=='LINE':\n"
                       "    s,t=e.dxf.start,e.dxf.end\n"
                       "    print('LINE %d,%d %d,%d'%(round(s.x),round(s.y),round(t.x),round(t.y)))\n"
                       "  else: print(e.dxftype())\n"), path });
    if (!read.waitForFinished(30000) || read.exitCode() != 0)
        return { QStringLiteral("unreadable: ") + QString::fromLocal8Bit(read.readAllStandardError()) };
    return QString::fromLocal8Bit(read.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

TEST(VexilWindowProcess, ALineTypedOnTheCommandLineIsDrawnUndoneRecalledAndSaved)
{
    vxtest::VirtualDisplay display(200);
    ASSERT_TRUE(display.ok());
    QTemporaryDir dir;
    const QString drawing = dir.filePath("plan.dxf");
    // Layer 0 is green, so that new lines (ByLayer) show apart from the red square; the saved
    // view shows the square at a quarter of the view's height.
    makeDrawing(drawing, "d.layers.get('0').color=3\n"
                         "d.set_modelspace_vport(height=400, center=(50,50))");
    Vexil vexil(display.name(), dir.filePath("home"), drawing);
    ASSERT_TRUE(vexil.process().waitForStarted());
    ASSERT_TRUE(vexil.waitForWindow("plan")) << vexil.process().readAllStandardError().toStdString();

    // A new user's main window takes the whole screen (1600 x 1000), with no window manager too.
    const QRect screen(0, 0, 1600, 1000);
    const QRect first = vexil.mainWindowGeometry();
    EXPECT_GE(first.width(), 1500);
    EXPECT_GE(first.height(), 900);
    EXPECT_TRUE(screen.contains(first)) << first.x() << "," << first.y() << " " << first.width() << "x" << first.height();

    const QImage opened = display.screenshot(dir.filePath("opened.png"));
    int red = 0;
    const QRect square = boxOf(opened, Qt::red, &red);
    ASSERT_GT(red, 200) << "the red square is not drawn";
    int green = 0;
    boxOf(opened, Qt::green, &green);
    ASSERT_LT(green, 20) << "green before anything was drawn";

    // A line across the middle of the square, from typed points.
    vexil.type("LINE");
    vexil.type("20,50");
    vexil.type("80,50");
    vexil.type("");
    QRect line = waitForColour(display, dir.filePath("drawn.png"), Qt::green, true, &green);
    EXPECT_GT(green, 30) << "the new line is not drawn";
    EXPECT_LE(line.height(), 4);
    EXPECT_NEAR(line.width(), square.width() * 0.6, 6);
    EXPECT_NEAR(line.center().y(), square.center().y(), 4);
    EXPECT_NEAR(line.center().x(), square.center().x(), 4);

    vexil.type("U");
    waitForColour(display, dir.filePath("undone.png"), Qt::green, false, &green);
    EXPECT_LT(green, 20) << "the undone line is still drawn";

    // Up recalls the earlier commands, newest first (U, then LINE), without running them;
    // Return runs the recalled LINE.
    vexil.key("Up");
    vexil.key("Up");
    vexil.type("");
    vexil.type("20,30");
    vexil.type("80,30");
    vexil.type("");
    line = waitForColour(display, dir.filePath("recalled.png"), Qt::green, true, &green);
    EXPECT_GT(green, 30) << "the recalled LINE did not draw";
    EXPECT_GT(line.center().y(), square.center().y() + 10) << "the line is not below the middle";

    vexil.type("QSAVE");
    QStringList entities;
    for (int i = 0; i < 30 && !entities.contains("LINE 20,30 80,30"); ++i) {
        QThread::msleep(i ? 500 : 0);
        entities = entitiesOf(drawing);
    }
    std::sort(entities.begin(), entities.end());
    EXPECT_EQ(entities, (QStringList{ "LINE 0,0 100,0", "LINE 0,100 0,0", "LINE 100,0 100,100",
                                      "LINE 100,100 0,100", "LINE 20,30 80,30" }));

    // Closed while a LINE waits for its second point: the window's close request cancels the
    // command and runs the exit command; the saved drawing asks nothing, and the program ends.
    vexil.type("LINE");
    vexil.type("10,10");
    vexil.closeMainWindow();
    ASSERT_TRUE(vexil.process().waitForFinished(30000)) << "the program did not end";
    EXPECT_EQ(vexil.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(vexil.process().exitCode(), 0);

    // The next start takes the layout the first one kept: the whole window on the screen; the
    // saved line is in the drawing.
    Vexil again(display.name(), dir.filePath("home"), drawing);
    ASSERT_TRUE(again.process().waitForStarted());
    ASSERT_TRUE(again.waitForWindow("plan")) << again.process().readAllStandardError().toStdString();
    const QRect second = again.mainWindowGeometry();
    EXPECT_TRUE(screen.contains(second)) << second.x() << "," << second.y() << " " << second.width() << "x" << second.height();
    EXPECT_GE(second.height(), 900);
    waitForColour(display, dir.filePath("reopened.png"), Qt::green, true, &green);
    EXPECT_GT(green, 30) << "the saved line is not drawn";
    again.closeMainWindow();
    ASSERT_TRUE(again.process().waitForFinished(30000)) << "the program did not end";
    EXPECT_EQ(again.process().exitCode(), 0);
}

} // namespace
