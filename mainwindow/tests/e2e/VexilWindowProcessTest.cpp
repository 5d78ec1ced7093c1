// The whole program on a virtual display, used as a new user would: it opens a drawing made by
// another program and shows it in its window with the view the drawing was saved with (or all
// of it when it has none); a line typed on the command line is drawn at once and goes again
// with undo; the drawing is saved, and the program ends with 0 when its window is closed.
#include "VexilOnDisplay.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cmath>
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
    vxtest::VirtualDisplay display;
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
        ASSERT_TRUE(vexil.started("plan"));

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
        ASSERT_TRUE(vexil.process().waitForFinished(vxe2e::kHangMs)) << "the program did not end";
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
    if (!read.waitForFinished(vxe2e::kHangMs) || read.exitCode() != 0)
        return { QStringLiteral("unreadable: ") + QString::fromLocal8Bit(read.readAllStandardError()) };
    return QString::fromLocal8Bit(read.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

TEST(VexilWindowProcess, ALineTypedOnTheCommandLineIsDrawnUndoneRecalledAndSaved)
{
    vxtest::VirtualDisplay display;
    ASSERT_TRUE(display.ok());
    QTemporaryDir dir;
    const QString drawing = dir.filePath("plan.dxf");
    // Layer 0 is green, so that new lines (ByLayer) show apart from the red square; the saved
    // view shows the square at a quarter of the view's height.
    makeDrawing(drawing, "d.layers.get('0').color=3\n"
                         "d.set_modelspace_vport(height=400, center=(50,50))");
    Vexil vexil(display.name(), dir.filePath("home"), drawing);
    ASSERT_TRUE(vexil.started("plan"));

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

    // Erased, then brought back by OOPS after another command: the line is saved below.
    vexil.type("ERASE");
    vexil.type("L");
    vexil.type("");
    waitForColour(display, dir.filePath("erased.png"), Qt::green, false, &green);
    EXPECT_LT(green, 20) << "the erased line is still drawn";
    vexil.type("REDRAW");
    vexil.type("OOPS");
    EXPECT_TRUE(vexil.waitForOutput("1 object(s) brought back.")) << vexil.output().toStdString();
    waitForColour(display, dir.filePath("oops.png"), Qt::green, true, &green);
    EXPECT_GT(green, 30) << "OOPS did not bring the line back";

    vexil.type("QSAVE");
    QStringList entities;
    vxe2e::waitUntil([&] {
        entities = entitiesOf(drawing);
        return entities.contains("LINE 20,30 80,30");
    }, 500);
    std::sort(entities.begin(), entities.end());
    EXPECT_EQ(entities, (QStringList{ "LINE 0,0 100,0", "LINE 0,100 0,0", "LINE 100,0 100,100",
                                      "LINE 100,100 0,100", "LINE 20,30 80,30" }));

    // Closed while a LINE waits for its second point: the window's close request cancels the
    // command and runs the exit command; the saved drawing asks nothing, and the program ends.
    vexil.type("LINE");
    vexil.type("10,10");
    vexil.closeMainWindow();
    ASSERT_TRUE(vexil.process().waitForFinished(vxe2e::kHangMs)) << "the program did not end";
    EXPECT_EQ(vexil.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(vexil.process().exitCode(), 0);

    // The next start takes the layout the first one kept: the whole window on the screen; the
    // saved line is in the drawing.
    Vexil again(display.name(), dir.filePath("home"), drawing);
    ASSERT_TRUE(again.started("plan"));
    const QRect second = again.mainWindowGeometry();
    EXPECT_TRUE(screen.contains(second)) << second.x() << "," << second.y() << " " << second.width() << "x" << second.height();
    EXPECT_GE(second.height(), 900);
    waitForColour(display, dir.filePath("reopened.png"), Qt::green, true, &green);
    EXPECT_GT(green, 30) << "the saved line is not drawn";
    again.closeMainWindow();
    ASSERT_TRUE(again.process().waitForFinished(vxe2e::kHangMs)) << "the program did not end";
    EXPECT_EQ(again.process().exitCode(), 0);
}

// The digest of a file's bytes (empty when it cannot be read).
QByteArray digestOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

// With no drawing open (the new drawing of the start closed), no key and no command crashes the
// program, and its command line still takes NEW and QUIT.
TEST(VexilWindowProcess, WithNoDrawingOpenNoKeyOrCommandCrashesAndTheLineTakesNewAndQuit)
{
    vxtest::VirtualDisplay display;
    ASSERT_TRUE(display.ok());
    QTemporaryDir dir;
    Vexil vexil(display.name(), dir.filePath("home"), QString());
    ASSERT_TRUE(vexil.started("NONAME_1"));
    // Questions go to the command line, not to dialogs.
    vexil.type("FILEDIA");
    vexil.type("0");
    vexil.type("CLOSE");
    ASSERT_EQ(vexil.process().state(), QProcess::Running) << vexil.output().toStdString();
    // The keys below meet a window with no drawing in it.
    vxe2e::waitUntil([&] { return !vexil.mainTitle().contains("NONAME_1"); });
    ASSERT_FALSE(vexil.mainTitle().contains("NONAME_1")) << "CLOSE left the drawing open\n" << vexil.output().toStdString();

    const char* const keys[] = { "a", "Escape", "Return", "space", "Up", "Down", "Left", "Right", "Home", "End",
                                 "Delete", "BackSpace", "Tab", "Page_Up", "Page_Down", "ctrl+a", "ctrl+z", "ctrl+y",
                                 "ctrl+c", "ctrl+x", "ctrl+v", "shift+Insert", "ctrl+Insert", "ctrl+s", "ctrl+Tab",
                                 "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "Escape" };
    for (const char* key : keys) {
        vexil.key(QString::fromLatin1(key));
        ASSERT_EQ(vexil.process().state(), QProcess::Running) << "after " << key << "\n" << vexil.output().toStdString();
    }
    const char* const commands[] = { "LINE", "0,0", "ZOOM", "E", "U", "REDO", "ERASE", "QSAVE", "SAVEAS",
                                     "CLOSE", "LAYER", "CIRCLE", "PAN", "REDRAW", "(+ 1 2)", "NOSUCHCOMMAND" };
    for (const char* command : commands) {
        vexil.type(QString::fromLatin1(command));
        vexil.key("Escape");
        ASSERT_EQ(vexil.process().state(), QProcess::Running) << "after " << command << "\n" << vexil.output().toStdString();
    }

    // The typed commands reached the line and were answered.
    EXPECT_TRUE(vexil.waitForOutput("Unrecognized command NOSUCHCOMMAND")) << vexil.output().toStdString();
    EXPECT_TRUE(vexil.output().contains("LINE needs an open drawing")) << vexil.output().toStdString();
    EXPECT_TRUE(vexil.output().contains("LISP expressions need an open drawing")) << vexil.output().toStdString();

    vexil.type("NEW");
    EXPECT_FALSE(vexil.waitForTitle("NONAME_2").isEmpty()) << vexil.output().toStdString();

    // Closed again, OPEN asks for the file name on the command line (FILEDIA is 0), and the
    // name typed there opens the drawing: it is not run as a command while the question waits.
    vexil.type("CLOSE");
    vxe2e::waitUntil([&] { return !vexil.mainTitle().contains("NONAME_2"); });
    const QString drawing = dir.filePath("typed.dxf");
    makeDrawing(drawing, "");
    vexil.type("OPEN");
    vexil.type(drawing);
    EXPECT_FALSE(vexil.waitForTitle("typed").isEmpty()) << vexil.output().toStdString();
    EXPECT_FALSE(vexil.output().contains("Unrecognized command " + drawing.toUtf8())) << vexil.output().toStdString();
    vexil.quit();
}

// The visible windows of a display.
QStringList visibleWindows(const vxtest::VirtualDisplay& display)
{
    return display.run("xdotool", { "search", "--onlyvisible", "--name", "" }).split('\n', Qt::SkipEmptyParts);
}

// The keyboard's shortcuts work at once after the start and again after a dialog, without a
// click anywhere: Ctrl+S saves the drawing. The display has no window manager: nothing but the
// program itself gives its window the keyboard, at the start and when the dialog has gone.
TEST(VexilWindowProcess, CtrlSSavesRightAfterTheStartAndAfterADialog)
{
    vxtest::VirtualDisplay display;
    ASSERT_TRUE(display.ok());
    QTemporaryDir dir;
    const QString drawing = dir.filePath("plan.dxf");
    makeDrawing(drawing, "");
    const QByteArray made = digestOf(drawing);
    Vexil vexil(display.name(), dir.filePath("home"), drawing);
    ASSERT_TRUE(vexil.started("plan"));

    vexil.key("ctrl+s");
    QByteArray saved;
    vxe2e::waitUntil([&] { return (saved = digestOf(drawing)) != made; });
    EXPECT_NE(saved, made) << "Ctrl+S did not save\n" << vexil.output().toStdString();
    EXPECT_EQ(entitiesOf(drawing).size(), 4);

    // A changed drawing, CLOSE: the save question comes as a message box (FILEDIA 1, whatever
    // an earlier start kept); Escape cancels it and the drawing stays open. Then Ctrl+S saves
    // once more.
    vexil.type("FILEDIA");
    vexil.type("1");
    vexil.type("LINE");
    vexil.type("20,50");
    vexil.type("80,50");
    vexil.type("");
    const QStringList before = visibleWindows(display);
    vexil.type("CLOSE");
    QString box;
    vxe2e::waitUntil([&] {
        for (const QString& id : visibleWindows(display))
            if (!before.contains(id))
                box = id;
        return !box.isEmpty();
    });
    ASSERT_FALSE(box.isEmpty()) << "CLOSE of a changed drawing asked nothing; windows before: "
                                << before.join(' ').toStdString() << ", now: "
                                << visibleWindows(display).join(' ').toStdString() << "\n"
                                << vexil.output().toStdString();
    // The box is given the keyboard as a window manager would; the key itself is a real one.
    display.run("xdotool", { "windowfocus", "--sync", box });
    vexil.key("Escape");
    vxe2e::waitUntil([&] { return !visibleWindows(display).contains(box); });
    ASSERT_FALSE(visibleWindows(display).contains(box)) << "Escape left the box open";
    // The program has handled the Escape (and a save it would have started with it).
    vexil.settle();
    EXPECT_EQ(entitiesOf(drawing).size(), 4) << "the box's Cancel saved the drawing";
    vexil.key("ctrl+s");
    vxe2e::waitUntil([&] { return entitiesOf(drawing).size() >= 5; });
    EXPECT_EQ(entitiesOf(drawing).size(), 5) << vexil.output().toStdString();

    vexil.quit();
}

// With FILEDIA 1, SAVEAS typed at the command line asks for the name in the file dialog; the
// name typed into the dialog saves the drawing there.
TEST(VexilWindowProcess, SaveAsTypedWithFiledia1AsksInTheFileDialog)
{
    vxtest::VirtualDisplay display;
    ASSERT_TRUE(display.ok());
    QTemporaryDir dir;
    const QString drawing = dir.filePath("plan.dxf");
    makeDrawing(drawing, "");
    Vexil vexil(display.name(), dir.filePath("home"), drawing);
    ASSERT_TRUE(vexil.started("plan"));
    vexil.type("FILEDIA 1");
    vexil.type("LINE 20,50 80,50");
    vexil.type("");

    // The start's open of plan.dxf tells its file name; what SAVEAS says comes after.
    const qsizetype before = vexil.output().size();
    vexil.type("SAVEAS");
    const QString dialog = vexil.waitForTitle("Save Drawing As");
    ASSERT_FALSE(dialog.isEmpty()) << "no file dialog\n" << vexil.output().toStdString();
    display.screenshot(dir.filePath("dialog.png"));
    // The dialog offers the drawing's own name; the typed one replaces it.
    const QString saved = dir.filePath("from dialog.dxf");
    vexil.key("ctrl+a");
    vexil.type(saved);
    vxe2e::waitUntil([&] { return QFileInfo::exists(saved); });
    ASSERT_TRUE(QFileInfo::exists(saved)) << vexil.output().toStdString();
    EXPECT_TRUE(entitiesOf(saved).contains("LINE 20,50 80,50")) << entitiesOf(saved).join('|').toStdString();
    EXPECT_FALSE(vexil.output().mid(before).contains("File name:")) << vexil.output().toStdString();
    vexil.quit();
}

// A drawing open in a running program is opened again, by a second start, as a read-only copy
// that says so and names who holds it; QSAVE there asks for another name and writes nothing
// over the first. SAVEAS gives the window titles the new name.
TEST(VexilWindowProcess, ASecondOpeningIsReadOnlyAndSaveAsRenamesTheWindows)
{
    vxtest::VirtualDisplay display;
    ASSERT_TRUE(display.ok());
    QTemporaryDir dir;
    const QString drawing = dir.filePath("plan.dxf");
    makeDrawing(drawing, "");
    Vexil vexil(display.name(), dir.filePath("home"), drawing);
    ASSERT_TRUE(vexil.started("plan"));
    vexil.type("FILEDIA");
    vexil.type("0");
    vexil.type("LINE");
    vexil.type("20,50");
    vexil.type("80,50");
    vexil.type("");
    const QByteArray before = digestOf(drawing);

    // The second start hands the drawing to the running program.
    QProcess second;
    vxtest::VirtualDisplay::startProgramOn(display.name(), second, dir.filePath("home"), { drawing });
    ASSERT_TRUE(second.waitForFinished(vxe2e::kHangMs));
    ASSERT_TRUE(vexil.waitForOutput("is open for editing in this program")) << vexil.output().toStdString();
    EXPECT_FALSE(vexil.waitForTitle("Read Only").isEmpty());

    vexil.type("QSAVE");
    // On the command line SAVEAS asks the file format first, then the name.
    ASSERT_TRUE(vexil.waitForOutput("Enter file format")) << vexil.output().toStdString();
    // The program has handled the Escape (and a write it would have started with it).
    vexil.key("Escape");
    EXPECT_EQ(digestOf(drawing), before) << "the read-only copy was written over the drawing";

    // The copy saved under a new name: its windows and the main title take the name.
    const QString renamed = dir.filePath("renamed.dxf");
    vexil.type("SAVEAS");
    vexil.type(renamed);
    ASSERT_TRUE(QFileInfo::exists(renamed) || vexil.waitForOutput("renamed")) << vexil.output().toStdString();
    vxe2e::waitUntil([&] { return QFileInfo::exists(renamed); });
    EXPECT_TRUE(QFileInfo::exists(renamed));
    EXPECT_FALSE(vexil.waitForTitle("renamed").isEmpty());
    EXPECT_TRUE(vexil.mainTitle().contains("renamed")) << vexil.mainTitle().toStdString();
    EXPECT_FALSE(vexil.mainTitle().contains("Read Only")) << vexil.mainTitle().toStdString();

    vexil.quit(2);
}

// A new drawing's first view shows its limits (420 x 297): a frame drawn along them fills most
// of the view and is whole, and VIEWSIZE tells the view's height.
TEST(VexilWindowProcess, TheFirstViewOfANewDrawingShowsItsLimits)
{
    vxtest::VirtualDisplay display;
    ASSERT_TRUE(display.ok());
    QTemporaryDir dir;
    Vexil vexil(display.name(), dir.filePath("home"), QString());
    ASSERT_TRUE(vexil.started("NONAME_1"));
    const QImage empty = display.screenshot(dir.filePath("empty.png"));
    vexil.type("LINE");
    for (const char* point : { "0,0", "420,0", "420,297", "0,297", "0,0" })
        vexil.type(QString::fromLatin1(point));
    vexil.type("");
    const QImage framed = display.screenshot(dir.filePath("framed.png"));
    ASSERT_EQ(framed.size(), empty.size());
    // What the frame changed on the screen.
    QRect changed;
    for (int y = 0; y < framed.height(); ++y)
        for (int x = 0; x < framed.width(); ++x)
            if (framed.pixel(x, y) != empty.pixel(x, y))
                changed = changed.united(QRect(x, y, 1, 1));
    const QRect window = vexil.mainWindowGeometry();
    EXPECT_GT(changed.height(), window.height() / 3) << changed.width() << "x" << changed.height();
    EXPECT_GT(changed.width(), window.width() / 3) << changed.width() << "x" << changed.height();

    vexil.type("VIEWSIZE");
    ASSERT_TRUE(vexil.waitForOutput("VIEWSIZE")) << vexil.output().toStdString();
    vexil.key("Escape");
    const QByteArray out = vexil.output();
    const QRegularExpressionMatch size = QRegularExpression("VIEWSIZE[^0-9]*([0-9.]+)").match(QString::fromUtf8(out));
    ASSERT_TRUE(size.hasMatch()) << out.toStdString();
    EXPECT_GE(size.captured(1).toDouble(), 297.0);
    EXPECT_LE(size.captured(1).toDouble(), 420.0);
}

// Prints "tag=x,y,size;" with the view as VIEWCTR and VIEWSIZE tell it; the three numbers, or
// nothing when the program printed none.
QList<double> viewShown(Vexil& vexil, const char* tag)
{
    vexil.type(QString("(princ (strcat \"%1=\" (rtos (car (getvar \"VIEWCTR\")) 2 6) \",\" "
                       "(rtos (cadr (getvar \"VIEWCTR\")) 2 6) \",\" (rtos (getvar \"VIEWSIZE\") 2 6) \";\"))")
                   .arg(tag));
    const QRegularExpression printed(QString(tag) + "=([-0-9.]+),([-0-9.]+),([-0-9.]+);");
    QRegularExpressionMatch m;
    vxe2e::waitUntil([&] {
        m = printed.match(QString::fromUtf8(vexil.output()));
        return m.hasMatch() || vexil.process().state() == QProcess::NotRunning;
    });
    if (!m.hasMatch())
        return {};
    return { m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble() };
}

// VIEWCTR and VIEWSIZE follow the view: after ZOOM Window, ZOOM Extents and the wheel they tell
// the centre and height shown.
TEST(VexilWindowProcess, ViewCentreAndSizeFollowZoomsAndTheWheel)
{
    vxtest::VirtualDisplay display;
    ASSERT_TRUE(display.ok());
    QTemporaryDir dir;
    Vexil vexil(display.name(), dir.filePath("home"), QString());
    ASSERT_TRUE(vexil.started("NONAME_1"));
    const auto shown = [&](const char* tag) { return viewShown(vexil, tag); };
    vexil.type("LINE");
    for (const char* point : { "10,10", "30,20", "" })
        vexil.type(QString::fromLatin1(point));
    vexil.type("ZOOM");
    vexil.type("W");
    vexil.type("0,0");
    vexil.type("4,2");
    const QList<double> window = shown("WIN");
    ASSERT_EQ(window.size(), 3) << vexil.output().toStdString();
    EXPECT_NEAR(window[0], 2, 1e-3);
    EXPECT_NEAR(window[1], 1, 1e-3);
    EXPECT_GE(window[2], 2 - 1e-3);
    EXPECT_LE(window[2], 4);
    vexil.type("ZOOM");
    vexil.type("E");
    const QList<double> extents = shown("EXT");
    ASSERT_EQ(extents.size(), 3) << vexil.output().toStdString();
    EXPECT_NEAR(extents[0], 20, 1e-3);
    EXPECT_NEAR(extents[1], 15, 1e-3);
    EXPECT_GE(extents[2], 10);
    EXPECT_LE(extents[2], 20 * 1.05);
    // The wheel turned up over the drawing zooms in.
    const QRect frame = vexil.mainWindowGeometry();
    vxtest::VirtualDisplay::runOn(display.name(), "xdotool",
                                  { "mousemove", QString::number(frame.center().x()), QString::number(frame.center().y() - frame.height() / 6) });
    vexil.settle();
    vxtest::VirtualDisplay::runOn(display.name(), "xdotool", { "click", "4" });
    vexil.settle();
    const QList<double> wheeled = shown("WHL");
    ASSERT_EQ(wheeled.size(), 3) << vexil.output().toStdString();
    EXPECT_LT(wheeled[2], extents[2] * 0.99);
    // Dragged with the middle button, the view pans; one U brings the view of before the drag
    // back, as the step "PAN" (after a command's step: it joins no zoom step).
    vexil.type("LINE");
    for (const char* point : { "0,0", "1,1", "" })
        vexil.type(QString::fromLatin1(point));
    const int x = frame.center().x(), y = frame.center().y() - frame.height() / 6;
    vxtest::VirtualDisplay::runOn(display.name(), "xdotool", { "mousedown", "2" });
    for (int step = 1; step <= 5; ++step) {
        vxtest::VirtualDisplay::runOn(display.name(), "xdotool", { "mousemove", QString::number(x + 20 * step), QString::number(y) });
        vexil.settle();
    }
    vxtest::VirtualDisplay::runOn(display.name(), "xdotool", { "mouseup", "2" });
    vexil.settle();
    const QList<double> panned = shown("PAN");
    ASSERT_EQ(panned.size(), 3) << vexil.output().toStdString();
    EXPECT_GT(std::abs(panned[0] - wheeled[0]), 1e-3) << "the middle button did not pan";
    vexil.type("U");
    EXPECT_TRUE(vexil.waitForOutput("Undo PAN")) << vexil.output().toStdString();
    const QList<double> undone = shown("UND");
    ASSERT_EQ(undone.size(), 3) << vexil.output().toStdString();
    EXPECT_NEAR(undone[0], wheeled[0], 1e-3);
    EXPECT_NEAR(undone[1], wheeled[1], 1e-3);
    EXPECT_NEAR(undone[2], wheeled[2], 1e-3);
}

// The active viewport's view as ezdxf reads it from a saved drawing, "x,y,height audit N" (N:
// the errors its audit finds), or why it could not be read.
QString savedActiveView(const QString& path)
{
    QProcess p;
    p.start("/usr/bin/python3", { "-c",
        "import ezdxf,sys\n"
        "d=ezdxf.readfile(sys.argv[1])\n"
        "a=d.audit()\n"
        "v=d.viewports.get('*Active')[0]\n"
        "print('%.6f,%.6f,%.6f audit %d'%(v.dxf.center[0],v.dxf.center[1],v.dxf.height,len(a.errors)))\n",
        path });
    if (!p.waitForFinished(vxe2e::kHangMs) || p.exitCode() != 0)
        return QStringLiteral("failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// A view zoomed with the wheel is saved with the drawing: QSAVE writes the centre and height
// shown into the active viewport, the save leaves the drawing unchanged, and the drawing opens
// again where it was left.
TEST(VexilWindowProcess, TheViewZoomedWithTheWheelIsSavedWithTheDrawing)
{
    vxtest::VirtualDisplay display;
    ASSERT_TRUE(display.ok());
    QTemporaryDir dir;
    const QString drawing = dir.filePath("wheeled.dxf");
    makeDrawing(drawing, "d.set_modelspace_vport(height=200, center=(50, 50))\n");
    ASSERT_TRUE(savedActiveView(drawing).startsWith("50.000000,50.000000,200.000000 ")) << savedActiveView(drawing).toStdString();
    Vexil vexil(display.name(), dir.filePath("home"), drawing);
    ASSERT_TRUE(vexil.started("wheeled"));
    const QList<double> opened = viewShown(vexil, "OPN");
    ASSERT_EQ(opened.size(), 3) << vexil.output().toStdString();

    // The wheel turned up off the middle of the view zooms in there: a smaller height, another
    // centre.
    const QRect frame = vexil.mainWindowGeometry();
    vxtest::VirtualDisplay::runOn(display.name(), "xdotool",
                                  { "mousemove", QString::number(frame.center().x() + frame.width() / 8),
                                    QString::number(frame.center().y() - frame.height() / 6) });
    vexil.settle();
    vxtest::VirtualDisplay::runOn(display.name(), "xdotool", { "click", "4" });
    vexil.settle();
    const QList<double> wheeled = viewShown(vexil, "WHL");
    ASSERT_EQ(wheeled.size(), 3) << vexil.output().toStdString();
    ASSERT_LT(wheeled[2], opened[2] * 0.99) << "the wheel did not zoom";

    const QByteArray before = digestOf(drawing);
    vexil.type("QSAVE");
    ASSERT_TRUE(vxe2e::waitUntil([&] { return digestOf(drawing) != before; })) << vexil.output().toStdString();
    const QString saved = savedActiveView(drawing);
    const QStringList parts = saved.section(' ', 0, 0).split(',');
    ASSERT_EQ(parts.size(), 3) << saved.toStdString();
    EXPECT_NEAR(parts[0].toDouble(), wheeled[0], 1e-5) << saved.toStdString();
    EXPECT_NEAR(parts[1].toDouble(), wheeled[1], 1e-5) << saved.toStdString();
    EXPECT_NEAR(parts[2].toDouble(), wheeled[2], 1e-5) << saved.toStdString();
    EXPECT_TRUE(saved.endsWith(" audit 0")) << saved.toStdString();

    // Saving changed nothing: the drawing is not changed, and the view is the one shown.
    vexil.type("(princ (strcat \"MOD=\" (itoa (getvar \"DBMOD\")) \";\"))");
    const QRegularExpression modified("MOD=([0-9]+);");
    QRegularExpressionMatch m;
    vxe2e::waitUntil([&] {
        m = modified.match(QString::fromUtf8(vexil.output()));
        return m.hasMatch() || vexil.process().state() == QProcess::NotRunning;
    });
    ASSERT_TRUE(m.hasMatch()) << vexil.output().toStdString();
    ASSERT_EQ(m.captured(1), "0") << "the save marked the drawing changed";
    const QList<double> after = viewShown(vexil, "AFT");
    ASSERT_EQ(after.size(), 3) << vexil.output().toStdString();
    EXPECT_NEAR(after[2], wheeled[2], 1e-5);
    vexil.quit();

    // Opened again, the drawing shows the view it was saved with.
    Vexil again(display.name(), dir.filePath("home"), drawing);
    ASSERT_TRUE(again.started("wheeled"));
    const QList<double> reopened = viewShown(again, "REO");
    ASSERT_EQ(reopened.size(), 3) << again.output().toStdString();
    EXPECT_NEAR(reopened[0], wheeled[0], 1e-4);
    EXPECT_NEAR(reopened[1], wheeled[1], 1e-4);
    EXPECT_NEAR(reopened[2], wheeled[2], 1e-4);
    again.quit();
}

// A damaged drawing, recovered after the question, is answered by the recovery's summary, never
// by "Unable to open file".
TEST(VexilWindowProcess, ARecoveredDrawingIsAnsweredByTheAuditSummary)
{
    vxtest::VirtualDisplay display;
    ASSERT_TRUE(display.ok());
    QTemporaryDir dir;
    const QString drawing = dir.filePath("damaged.dxf");
    makeDrawing(drawing, "");
    // A group code that is no number, in the first entity: a plain read refuses the file.
    QFile file(drawing);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const qsizetype entities = bytes.indexOf("ENTITIES");
    const qsizetype code = bytes.indexOf("\n 10\n", entities);
    ASSERT_GT(entities, 0);
    ASSERT_GT(code, entities);
    bytes.replace(code, 5, "\n 1x0\n");
    file.resize(0);
    file.write(bytes);
    file.close();
    Vexil vexil(display.name(), dir.filePath("home"), drawing);
    ASSERT_TRUE(vexil.process().waitForStarted());
    QString box;
    vxe2e::waitUntil([&] {
        box = display.run("xdotool", { "search", "--onlyvisible", "--name", "Open Drawing" }).section('\n', 0, 0);
        return !box.isEmpty() || vexil.process().state() == QProcess::NotRunning;
    });
    ASSERT_FALSE(box.isEmpty()) << "no recovery question\n" << vexil.output().toStdString();
    // The box is given the keyboard as a window manager would; the key itself is a real one.
    display.run("xdotool", { "windowfocus", "--sync", box });
    display.run("xdotool", { "key", "Return" });
    ASSERT_TRUE(vexil.waitForOutput("The drawing was recovered:")) << vexil.output().toStdString();
    EXPECT_FALSE(vexil.output().contains("Unable to open file")) << vexil.output().toStdString();
    EXPECT_FALSE(vexil.waitForTitle("damaged").isEmpty());
}

// Saving tells the truth: QSAVE of an R12 drawing says which version it writes before writing
// it, and a name ending in ".dwg" is refused with the reason, nothing written.
TEST(VexilWindowProcess, SavingSaysWhichVersionItWritesAndWhatItCannotWrite)
{
    vxtest::VirtualDisplay display;
    ASSERT_TRUE(display.ok());
    QTemporaryDir dir;
    const QString drawing = dir.filePath("old.dxf");
    QProcess make;
    make.start("/usr/bin/python3", { "-c",
        "import ezdxf,sys\nd=ezdxf.new('R12')\nd.modelspace().add_line((0,0),(100,100))\nd.saveas(sys.argv[1])\n", drawing });
    ASSERT_TRUE(make.waitForFinished(vxe2e::kHangMs));
    ASSERT_EQ(make.exitCode(), 0);
    Vexil vexil(display.name(), dir.filePath("home"), drawing);
    ASSERT_TRUE(vexil.started("old"));
    vexil.type("FILEDIA");
    vexil.type("0");

    vexil.type("QSAVE");
    ASSERT_TRUE(vexil.waitForOutput("it is saved as a DXF file of version")) << vexil.output().toStdString();
    EXPECT_TRUE(vexil.output().contains("is a drawing of version R12")) << vexil.output().toStdString();
    EXPECT_EQ(entitiesOf(drawing), QStringList{ "LINE 0,0 100,100" });

    const QString dwg = dir.filePath("plan.dwg");
    vexil.type("SAVEAS");
    vexil.type(dwg);
    ASSERT_TRUE(vexil.waitForOutput("writes DXF files only")) << vexil.output().toStdString();
    EXPECT_FALSE(vexil.output().contains("Unknown message"));
    EXPECT_FALSE(QFileInfo::exists(dwg));

    vexil.quit();
}

// The visible top-level windows whose name holds the text.
QStringList visibleWindows(const vxtest::VirtualDisplay& display, const QString& name)
{
    return vxtest::VirtualDisplay::runOn(display.name(), "xdotool", { "search", "--onlyvisible", "--name", name })
        .split('\n', Qt::SkipEmptyParts);
}

bool waitForWindows(const vxtest::VirtualDisplay& display, const QString& name, int count)
{
    return vxe2e::waitUntil([&] { return visibleWindows(display, name).size() == count; }, 250);
}

TEST(VexilWindowProcess, TheTextWindowOpensAndClosesByCommand)
{
    vxtest::VirtualDisplay display;
    ASSERT_TRUE(display.ok());
    QTemporaryDir dir;
    const QString drawing = dir.filePath("plan.dxf");
    makeDrawing(drawing, "d.set_modelspace_vport(height=400, center=(50,50))");
    Vexil vexil(display.name(), dir.filePath("home"), drawing);
    ASSERT_TRUE(vexil.started("plan"));
    ASSERT_EQ(visibleWindows(display, "Command Window").size(), 0);

    // TEXTSCR opens the text window, a window of its own.
    vexil.type("TEXTSCR");
    ASSERT_TRUE(waitForWindows(display, "Command Window", 1)) << "no text window";
    const QImage shown = display.screenshot(dir.filePath("textwindow.png"));
    ASSERT_FALSE(shown.isNull());

    // GRAPHSCR hides it again; TEXTSCR brings it back. (Without a window manager to activate
    // the windows, the keyboard is given to the main window as a click would.)
    vexil.focusMainWindow();
    vexil.type("GRAPHSCR");
    EXPECT_TRUE(waitForWindows(display, "Command Window", 0)) << "the text window stays";
    vexil.focusMainWindow();
    vexil.type("TEXTSCR");
    ASSERT_TRUE(waitForWindows(display, "Command Window", 1));

    // The program ends with the text window open.
    vexil.focusMainWindow();
    vexil.type("QUIT");
    const bool ended = vexil.process().waitForFinished(vxe2e::kHangMs);
    if (!ended)
        display.screenshot(dir.filePath("not-ended.png"));
    ASSERT_TRUE(ended) << "the program did not end";
    EXPECT_EQ(vexil.process().exitCode(), 0);
}

// PRINT's Preview shows the page; closing the preview goes back to the print dialog, and only
// the dialog's Cancel, when nothing was printed, says so.
TEST(VexilWindowProcess, ClosingThePrintPreviewGoesBackToThePrintDialog)
{
    vxtest::VirtualDisplay display;
    ASSERT_TRUE(display.ok());
    QTemporaryDir dir;
    const QString drawing = dir.filePath("plan.dxf");
    makeDrawing(drawing, "");
    Vexil vexil(display.name(), dir.filePath("home"), drawing);
    ASSERT_TRUE(vexil.started("plan"));

    vexil.type("PRINT");
    ASSERT_TRUE(waitForWindows(display, "^Print$", 1)) << "no print dialog\n" << vexil.output().toStdString();
    vexil.key("alt+v");
    ASSERT_TRUE(waitForWindows(display, "^Print Preview$", 1)) << "no preview\n" << vexil.output().toStdString();
    EXPECT_EQ(visibleWindows(display, "^Print$").size(), 0);
    display.screenshot(dir.filePath("preview.png"));
    // Escape is the preview's Close.
    vexil.key("Escape");
    EXPECT_TRUE(waitForWindows(display, "^Print Preview$", 0)) << "the preview stays";
    EXPECT_TRUE(waitForWindows(display, "^Print$", 1)) << "not back in the print dialog\n" << vexil.output().toStdString();
    display.screenshot(dir.filePath("back.png"));
    EXPECT_FALSE(vexil.output().contains("printed")) << vexil.output().toStdString();
    // The dialog's Cancel: nothing was printed, and that is said once.
    vexil.key("Escape");
    EXPECT_TRUE(waitForWindows(display, "^Print$", 0)) << "the print dialog stays";
    ASSERT_TRUE(vexil.waitForOutput("Nothing was printed.")) << vexil.output().toStdString();
    EXPECT_EQ(vexil.output().count("Nothing was printed."), 1) << vexil.output().toStdString();
    EXPECT_TRUE(QDir(dir.path()).entryList({ "*.pdf" }, QDir::Files).isEmpty());
    vexil.focusMainWindow();
    vexil.quit();
}

} // namespace

// LISP lines typed at the prompts of a command that an earlier typed line left waiting: the
// answer that each line's command call queues shows with the prompt it answers, after the line
// and its value, as a script's answer does.
TEST(VexilWindowProcess, AnswersQueuedByLispTypedAtAPromptShowWithTheirPrompt)
{
    vxtest::VirtualDisplay display;
    ASSERT_TRUE(display.ok());
    QTemporaryDir dir;
    Vexil vexil(display.name(), dir.filePath("home"), QString());
    ASSERT_TRUE(vexil.started("NONAME_1"));
    vexil.type("(command \"_CIRCLE\")");
    ASSERT_TRUE(vexil.waitForOutput("Specify center point:")) << vexil.output().toStdString();
    vexil.type("(command \"5,5\")");
    ASSERT_TRUE(vexil.waitForOutput("Specify radius or [Diameter]:")) << vexil.output().toStdString();
    vexil.type("(command \"3\")");
    EXPECT_TRUE(vexil.waitForOutput("Specify center point: 5,5\n")) << vexil.output().toStdString();
    EXPECT_TRUE(vexil.waitForOutput("Specify radius or [Diameter]: 3\n")) << vexil.output().toStdString();
}

// NEW in a fresh home with FILEDIA on (its default): no template is installed, so the profile names none and
// the file dialog would offer nothing to take and no way to take none; the new drawing is made
// without a template at once. An answer handed over with the command (by LISP, which queues it
// before NEW looks) still answers the question. (A line typed as "NEW ." is no such case: the
// space ends the command at once, and the point typed after it reaches an empty prompt.)
TEST(VexilWindowProcess, NewInAFreshHomeMakesADrawingWithoutATemplate)
{
    vxtest::VirtualDisplay display;
    ASSERT_TRUE(display.ok());
    QTemporaryDir dir;
    Vexil vexil(display.name(), dir.filePath("home"), QString());
    ASSERT_TRUE(vexil.started("NONAME_1"));
    ASSERT_TRUE(vexil.waitForOutput("Current drawing:")) << vexil.output().toStdString();
    // The programs one test program starts share their configuration folder: an earlier test
    // may have left FILEDIA off, the fresh home's value is on.
    vexil.type("FILEDIA");
    vexil.type("1");
    // A loaded machine may take a while to make a drawing.
    const auto titled = [&](const char* name) { return !vexil.waitForTitle(QString::fromLatin1(name)).isEmpty(); };
    vexil.type("NEW");
    EXPECT_TRUE(titled("NONAME_2")) << vexil.output().toStdString();
    EXPECT_TRUE(display.run("xdotool", { "search", "--onlyvisible", "--name", "Select Template" }).isEmpty());
    const qsizetype before = vexil.output().size();
    vexil.type("(command \"NEW\" \".\")");
    EXPECT_TRUE(titled("NONAME_3")) << vexil.output().toStdString();
    EXPECT_TRUE(vexil.output().mid(before).contains("Template file name")) << vexil.output().toStdString();
    EXPECT_FALSE(vexil.output().contains("Unrecognized command")) << vexil.output().toStdString();
}

// QUIT with two changed drawings asks about each, the active one first: the answer No leaves
// that one as it was on the disk, Yes saves the other, and only then does the program end.
TEST(VexilWindowProcess, QuitAsksAboutEveryChangedDrawing)
{
    vxtest::VirtualDisplay display;
    ASSERT_TRUE(display.ok());
    QTemporaryDir dir;
    const QString first = dir.filePath("first.dxf"), second = dir.filePath("second.dxf");
    makeDrawing(first, "");
    makeDrawing(second, "");
    Vexil vexil(display.name(), dir.filePath("home"), first);
    ASSERT_TRUE(vexil.started("first"));
    // Questions on the command line, where the test can answer them.
    vexil.type("FILEDIA");
    vexil.type("0");
    vexil.type("LINE");
    vexil.type("20,50");
    vexil.type("80,50");
    vexil.type("");
    vexil.type("OPEN");
    vexil.type(second);
    ASSERT_FALSE(vexil.waitForTitle("second").isEmpty()) << vexil.output().toStdString();
    vexil.type("LINE");
    vexil.type("20,30");
    vexil.type("80,30");
    vexil.type("");
    vexil.type("QUIT");
    ASSERT_TRUE(vexil.waitForOutput("Save changes to second.dxf?")) << vexil.output().toStdString();
    vexil.type("N");
    ASSERT_TRUE(vexil.waitForOutput("Save changes to first.dxf?")) << vexil.output().toStdString();
    vexil.type("Y");
    ASSERT_TRUE(vexil.process().waitForFinished(vxe2e::kHangMs)) << "the program did not end";
    EXPECT_EQ(vexil.process().exitCode(), 0);
    QStringList saved = entitiesOf(first);
    std::sort(saved.begin(), saved.end());
    EXPECT_EQ(saved, (QStringList{ "LINE 0,0 100,0", "LINE 0,100 0,0", "LINE 100,0 100,100", "LINE 100,100 0,100",
                                   "LINE 20,50 80,50" }));
    EXPECT_FALSE(entitiesOf(second).contains("LINE 20,30 80,30"));
}

// Ctrl+O remembers the folder of the drawing picked in its dialog: LASTOPENFOLDER names it, and
// the next Ctrl+O starts there, so a bare name typed into that dialog is a file of that folder.
// SAVEAS remembers its folder and SAVENAME the file.
TEST(VexilWindowProcess, TheOpenDialogStartsWhereTheLastDrawingWasPicked)
{
    vxtest::VirtualDisplay display;
    ASSERT_TRUE(display.ok());
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("site/plans"));
    const QString folder = dir.filePath("site/plans");
    makeDrawing(dir.filePath("start.dxf"), "");
    makeDrawing(folder + "/ground.dxf", "");
    makeDrawing(folder + "/roof.dxf", "");
    Vexil vexil(display.name(), dir.filePath("home"), dir.filePath("start.dxf"));
    ASSERT_TRUE(vexil.started("start"));
    vexil.type("FILEDIA 1");

    vexil.key("ctrl+o");
    QString dialog = vexil.waitForTitle("Open Drawing");
    ASSERT_FALSE(dialog.isEmpty()) << "Ctrl+O showed no dialog\n" << vexil.output().toStdString();
    display.run("xdotool", { "windowfocus", "--sync", dialog });
    vexil.key("ctrl+a");
    vexil.type(folder + "/ground.dxf");
    ASSERT_FALSE(vexil.waitForTitle("ground").isEmpty()) << vexil.output().toStdString();

    vexil.focusMainWindow();
    vexil.type("(princ (strcat \"[\" (getvar \"LASTOPENFOLDER\") \"]\"))");
    EXPECT_TRUE(vexil.waitForOutput(QStringLiteral("[%1/]").arg(folder).toUtf8())) << vexil.output().toStdString();

    vexil.key("ctrl+o");
    dialog = vexil.waitForTitle("Open Drawing");
    ASSERT_FALSE(dialog.isEmpty()) << "the second Ctrl+O showed no dialog\n" << vexil.output().toStdString();
    display.run("xdotool", { "windowfocus", "--sync", dialog });
    vexil.key("ctrl+a");
    vexil.type("roof.dxf");
    EXPECT_FALSE(vexil.waitForTitle("roof").isEmpty()) << "the dialog did not start in " << folder.toStdString() << "\n"
                                                       << vexil.output().toStdString();

    vexil.focusMainWindow();
    ASSERT_TRUE(QDir(dir.path()).mkpath("out"));
    vexil.type("FILEDIA 0");
    vexil.type("SAVEAS");
    vexil.type("");
    vexil.type(dir.filePath("out/copy.dxf"));
    vxe2e::waitUntil([&] { return QFileInfo::exists(dir.filePath("out/copy.dxf")); });
    ASSERT_TRUE(QFileInfo::exists(dir.filePath("out/copy.dxf"))) << vexil.output().toStdString();
    vexil.type("(princ (strcat \"<\" (getvar \"LASTOPENFOLDER\") \"|\" (getvar \"SAVENAME\") \">\"))");
    EXPECT_TRUE(vexil.waitForOutput(QStringLiteral("<%1/|%2>").arg(dir.filePath("out"), dir.filePath("out/copy.dxf")).toUtf8()))
        << vexil.output().toStdString();
    vexil.quit();
}

// A drawing whose text style names fonts that are not installed: the shape font gets FONTALT
// (the program's simplex.shx), said on the command line; the big font, with no BIGFONTALT, is
// asked for in the missing-font dialog, once: cancelled, the next drawing naming it opens
// without asking. The program's own txt.shx serves the standard style without a word.
TEST(VexilWindowProcess, MissingFontsAreSubstitutedOrAskedForOnce)
{
    vxtest::VirtualDisplay display;
    ASSERT_TRUE(display.ok());
    QTemporaryDir dir;
    makeDrawing(dir.filePath("start.dxf"), "");
    for (const char* name : { "lettering.dxf", "again.dxf" })
        makeDrawing(dir.filePath(name), "d.styles.new('Notes',dxfattribs={'font':'romans.shx','bigfont':'nosuchbig.shx'})\n"
                                        "m.add_text('Hello',dxfattribs={'style':'Notes','height':5,'insert':(10,10)})\n");
    Vexil vexil(display.name(), dir.filePath("home"), dir.filePath("start.dxf"));
    ASSERT_TRUE(vexil.started("start"));
    vexil.type("FILEDIA 0");
    vexil.type("OPEN");
    vexil.type(dir.filePath("lettering.dxf"));
    const QString dialog = vexil.waitForTitle("Missing Font");
    ASSERT_FALSE(dialog.isEmpty()) << "no missing-font dialog\n" << vexil.output().toStdString();
    display.run("xdotool", { "windowfocus", "--sync", dialog });
    vexil.key("Escape");
    ASSERT_FALSE(vexil.waitForTitle("lettering").isEmpty()) << vexil.output().toStdString();
    // The drawing's substitutions are said once its fonts are all placed.
    EXPECT_TRUE(vexil.waitForOutput("Substituting [simplex.shx] for [romans.shx]")) << vexil.output().toStdString();
    EXPECT_FALSE(vexil.output().contains("for [txt")) << vexil.output().toStdString();

    vexil.focusMainWindow();
    vexil.type("OPEN");
    vexil.type(dir.filePath("again.dxf"));
    ASSERT_FALSE(vexil.waitForTitle("again").isEmpty()) << vexil.output().toStdString();
    EXPECT_TRUE(display.run("xdotool", { "search", "--onlyvisible", "--name", "Missing Font" }).trimmed().isEmpty())
        << "the font was asked for again";
    // Everything the second open printed is read before the count.
    vexil.focusMainWindow();
    vexil.type("(princ \"[fonts done]\")");
    EXPECT_TRUE(vexil.waitForOutput("[fonts done]")) << vexil.output().toStdString();
    EXPECT_EQ(vexil.output().count("Substituting [simplex.shx] for [romans.shx]"), 1) << vexil.output().toStdString();
    vexil.quit();
}

// Ctrl+F6 and Ctrl+Shift+F6 cycle the open drawings as Ctrl+Tab does.
TEST(VexilWindowProcess, CtrlF6CyclesTheOpenDrawings)
{
    vxtest::VirtualDisplay display;
    ASSERT_TRUE(display.ok());
    QTemporaryDir dir;
    const QString first = dir.filePath("first.dxf");
    const QString second = dir.filePath("second.dxf");
    makeDrawing(first, "");
    makeDrawing(second, "");
    Vexil vexil(display.name(), dir.filePath("home"), first);
    ASSERT_TRUE(vexil.started("first"));
    vexil.type("FILEDIA 0");
    vexil.type("OPEN");
    vexil.type(second);
    const auto titleBecomes = [&](const char* name) {
        return vxe2e::waitUntil([&] { return vexil.mainTitle().contains(QLatin1String(name)); });
    };
    ASSERT_TRUE(titleBecomes("second")) << vexil.mainTitle().toStdString() << "\n" << vexil.output().toStdString();
    vexil.key("ctrl+F6");
    EXPECT_TRUE(titleBecomes("first")) << vexil.mainTitle().toStdString();
    vexil.key("ctrl+shift+F6");
    EXPECT_TRUE(titleBecomes("second")) << vexil.mainTitle().toStdString();
    vexil.quit();
}

// A name chosen in the save dialog that cannot be saved to (here a pipe of another folder) is
// told in a box, and the dialog asks again in that folder: a bare name typed then is saved there.
TEST(VexilWindowProcess, SaveAsThatCannotSaveAsksAgainInTheSameFolder)
{
    vxtest::VirtualDisplay display;
    ASSERT_TRUE(display.ok());
    QTemporaryDir dir;
    const QString drawing = dir.filePath("plan.dxf");
    makeDrawing(drawing, "");
    const QString other = dir.filePath("other");
    ASSERT_TRUE(QDir().mkpath(other));
    const QString pipe = QDir(other).filePath("pipe.dxf");
    ASSERT_EQ(QProcess::execute("mkfifo", { pipe }), 0);
    Vexil vexil(display.name(), dir.filePath("home"), drawing);
    ASSERT_TRUE(vexil.started("plan"));
    vexil.type("FILEDIA 1");
    vexil.type("SAVEAS");
    const QString dialog = vexil.waitForTitle("Save Drawing As");
    ASSERT_FALSE(dialog.isEmpty()) << "no file dialog\n" << vexil.output().toStdString();
    display.run("xdotool", { "windowfocus", "--sync", dialog });
    vexil.key("ctrl+a");
    vexil.type(pipe);
    // The pipe exists: the program asks whether to replace it.
    ASSERT_TRUE(vexil.waitForOutput("Replace it?")) << vexil.output().toStdString();
    vexil.focusMainWindow();
    vexil.type("Yes");
    ASSERT_TRUE(vexil.waitForOutput("not a file")) << vexil.output().toStdString();
    // The box that says so, then the dialog again: each a new window of that title.
    const QString box = vexil.waitForTitle("Save Drawing As", dialog);
    ASSERT_FALSE(box.isEmpty());
    display.run("xdotool", { "windowfocus", "--sync", box });
    vexil.key("Return");
    const QString again = vexil.waitForTitle("Save Drawing As", box);
    ASSERT_FALSE(again.isEmpty()) << "the dialog did not come back\n" << vexil.output().toStdString();
    display.run("xdotool", { "windowfocus", "--sync", again });
    vexil.key("ctrl+a");
    vexil.type("again.dxf");
    const QString saved = QDir(other).filePath("again.dxf");
    vxe2e::waitUntil([&] { return QFileInfo::exists(saved); });
    EXPECT_TRUE(QFileInfo::exists(saved)) << "not saved in the folder of the refused name\n" << vexil.output().toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("again.dxf")));
    vexil.quit();
}
