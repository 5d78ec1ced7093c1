// The whole program on a virtual display, as a drafter records and plays a macro: MACRORECORD,
// a line by typed points, a circle by a clicked centre and a typed radius, a second circle
// erased by a typed window, MACROSTOP named BOXY. The red dot shows beside the cursor only while
// recording; the macro file passes xmllint. In a new run, in a new drawing, BOXY draws the same
// entities at the same places (ezdxf reads both drawings), echoes each command, says once that
// it completed, and one U takes it all back, named once by the macro's name. Enter at the name prompt keeps the offered name.
// A line picked while recording is picked again when the macro plays after a zoom.
#include "FreshHome.h"
#include "VexilOnDisplay.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

using vxe2e::Vexil;

namespace {

// The entities of a saved drawing, one line each, as ezdxf reads them.
QStringList EntitiesOf(const QString& path)
{
  QProcess read;
  read.start("/usr/bin/python3", {"-c",
                                  "import ezdxf,sys\n"
                                  "for e in ezdxf.readfile(sys.argv[1]).modelspace():\n"
                                  "  t=e.dxftype()\n"
                                  "  if t=='LINE': print('LINE %.4f %.4f %.4f %.4f'%(e.dxf.start.x,e.dxf.start.y,e.dxf.end.x,e.dxf.end.y))\n"
                                  "  elif t=='CIRCLE': print('CIRCLE %.4f %.4f %.4f'%(e.dxf.center.x,e.dxf.center.y,e.dxf.radius))\n"
                                  "  else: print(t)\n",
                                  path});
  if (!read.waitForFinished(vxe2e::kHangMs) || read.exitCode() != 0) {
    ADD_FAILURE() << "ezdxf could not read " << path.toStdString() << ": " << read.readAllStandardError().toStdString();
    return {};
  }
  QStringList lines = QString::fromUtf8(read.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  lines.sort();
  return lines;
}

// Red pixels in a square about a point of the screen.
int RedAround(const QImage& screen, const QPoint& at, int half = 40)
{
  int n = 0;
  for (int y = std::max(0, at.y() - half); y < std::min(screen.height(), at.y() + half); ++y)
    for (int x = std::max(0, at.x() - half); x < std::min(screen.width(), at.x() + half); ++x) {
      const QColor c = screen.pixelColor(x, y);
      n += c.red() > 200 && c.green() < 70 && c.blue() < 70;
    }
  return n;
}

// The macro's file in the program's folders, all of which lie below its own home.
QString MacroFile(const QString& home, const QString& name = QStringLiteral("BOXY.am"))
{
  QDirIterator it(home, {name}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  return it.hasNext() ? it.next() : QString();
}

} // namespace

TEST(ActionMacroProcess, ARecordedMacroPlaysInANewRunAsItWasRecorded)
{
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  QTemporaryDir dir;
  const QString home = dir.filePath("home");
  const QString recorded = dir.filePath("recorded.dxf"), played = dir.filePath("played.dxf");
  const QString first = dir.filePath("first.dxf"), second = dir.filePath("second.dxf");
  vxe2e::writeWithEzdxf(first, "pass");
  vxe2e::writeWithEzdxf(second, "pass");
  {
    Vexil vexil(display.name(), home, first);
    ASSERT_TRUE(vexil.started("first"));
    vexil.focusMainWindow();
    // File names are typed on the command line, not in the file dialog.
    vexil.type("FILEDIA 0");
    const QRect window = vexil.mainWindowGeometry();
    const QPoint centre = window.center();
    vexil.type("MACRORECORD");
    // Between commands the dot follows the mouse as well.
    const QPoint idle = centre + QPoint(-120, -80);
    vxtest::VirtualDisplay::runOn(display.name(), "xdotool", {"mousemove", QString::number(idle.x()), QString::number(idle.y())});
    vexil.settle();
    QImage idleShot;
    vxe2e::waitUntil([&] { return RedAround(idleShot = display.screenshot(dir.filePath("idle.png")), idle + QPoint(15, -15), 10) > 20; }, 300);
    EXPECT_GT(RedAround(idleShot, idle + QPoint(15, -15), 10), 20)
        << "no red dot beside the cursor between commands";
    vexil.type("LINE");
    vexil.type("0,0");
    vexil.type("100,50");
    vexil.type("");
    vexil.type("CIRCLE");
    vexil.click(centre);
    vexil.type("10");
    // The dot beside the cursor (still where it clicked): 15 pixels right of it and 15 above.
    const QPoint dot = centre + QPoint(15, -15);
    EXPECT_GT(RedAround(display.screenshot(dir.filePath("recording.png")), dot, 10), 20)
        << "no red dot beside the cursor while recording";
    vexil.type("CIRCLE");
    vexil.type("300,300");
    vexil.type("5");
    vexil.type("ERASE");
    vexil.type("W");
    vexil.type("290,290");
    vexil.type("310,310");
    vexil.type("");
    vexil.type("MACROSTOP");
    EXPECT_TRUE(vexil.waitForOutput("Macro name <ActionMacro001>:")) << vexil.output().toStdString();
    vexil.type("BOXY");
    EXPECT_LT(RedAround(display.screenshot(dir.filePath("stopped.png")), dot, 10), 5)
        << "the red dot stays after MACROSTOP";
    vexil.type("SAVEAS");
    vexil.type(recorded);
    vexil.quit();
    if (MacroFile(home).isEmpty())
      ADD_FAILURE() << vexil.output().toStdString();
  }
  const QString file = MacroFile(home);
  ASSERT_FALSE(file.isEmpty()) << "no BOXY.am under the home folder";
  QProcess lint;
  lint.start("xmllint", {"--noout", file});
  ASSERT_TRUE(lint.waitForFinished(vxe2e::kHangMs));
  EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();

  {
    Vexil vexil(display.name(), home, second);
    ASSERT_TRUE(vexil.started("second"));
    vexil.focusMainWindow();
    vexil.type("FILEDIA 0");
    vexil.type("BOXY");
    EXPECT_TRUE(vexil.waitForOutput("** Play of \"BOXY\" macro completed. **")) << vexil.output().toStdString();
    EXPECT_EQ(vexil.output().count("** Play of \"BOXY\" macro completed. **"), 1);
    // Each replayed command is echoed after the command line's prompt text, in the recorded
    // order, the erase with the recorded window.
    const QString shown = QString::fromUtf8(vexil.output());
    qsizetype at = -1;
    for (const char* echo : {"\nCommand: _LINE\n", "\nCommand: _CIRCLE\n", "\nCommand: _CIRCLE\n", "\nCommand: _ERASE\n",
                             "Specify first corner 290.0000,290.0000,0.0000\n", "Specify opposite corner 310.0000,310.0000,0.0000\n"}) {
      at = shown.indexOf(QLatin1String(echo), at + 1);
      ASSERT_GE(at, 0) << "no " << echo << " in order in:\n" << shown.toStdString();
    }
    vexil.type("SAVEAS");
    vexil.type(played);
    vexil.type("U");
    // The one undo step is named once, by the macro's name.
    EXPECT_TRUE(vexil.waitForOutput("Undo BOXY")) << vexil.output().toStdString();
    vexil.type("SAVEAS");
    vexil.type(dir.filePath("undone.dxf"));
    vexil.quit();
    EXPECT_EQ(QString::fromUtf8(vexil.output()).count(QLatin1String("Undo ")), 1) << vexil.output().toStdString();
  }
  const QStringList entities = EntitiesOf(recorded);
  ASSERT_EQ(entities.size(), 2) << entities.join('|').toStdString();
  EXPECT_TRUE(entities.filter("CIRCLE").size() == 1 && entities.filter("LINE 0.0000 0.0000 100.0000 50.0000").size() == 1)
      << entities.join('|').toStdString();
  EXPECT_EQ(EntitiesOf(played), entities);
  EXPECT_TRUE(EntitiesOf(dir.filePath("undone.dxf")).isEmpty());
}

// Enter at the name prompt keeps the recording under the name the prompt offers.
TEST(ActionMacroProcess, EnterAtTheNamePromptTakesTheOfferedName)
{
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  QTemporaryDir dir;
  const QString home = dir.filePath("home");
  const QString drawing = dir.filePath("drawing.dxf");
  vxe2e::writeWithEzdxf(drawing, "pass");
  {
    Vexil vexil(display.name(), home, drawing);
    ASSERT_TRUE(vexil.started("drawing"));
    vexil.focusMainWindow();
    vexil.type("MACRORECORD");
    vexil.type("LINE");
    vexil.type("0,0");
    vexil.type("100,50");
    vexil.type("");
    vexil.type("MACROSTOP");
    ASSERT_TRUE(vexil.waitForOutput("Macro name <ActionMacro001>:")) << vexil.output().toStdString();
    vexil.type("");
    vexil.type("MACROS");
    vexil.type("L");
    // The list names the macro on a line of its own.
    EXPECT_TRUE(vexil.waitForOutput("ActionMacro001\n")) << vexil.output().toStdString();
    EXPECT_FALSE(vexil.output().contains("needs a name")) << vexil.output().toStdString();
    vexil.quit(1);  // the line drawn is not saved
  }
  EXPECT_FALSE(MacroFile(home, QStringLiteral("ActionMacro001.am")).isEmpty()) << "no ActionMacro001.am under the home folder";
}

// An entity picked at "Select entities:" while recording is picked again when the macro plays
// after the view was zoomed in a hundred times, where the pick box covers a hundredth of what it
// covered: the macro erases the same line (drawn again after the recording) and nothing else.
TEST(ActionMacroProcess, APickReplaysAfterTheViewWasZoomedIn)
{
  QTemporaryDir dir;
  const QString recorded = dir.filePath("recorded.dxf"), played = dir.filePath("played.dxf");
  const QString script = dir.filePath("pick.scr");
  QFile file(script);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
  file.write(QStringLiteral("LINE 0,0 100,0\n\n"
                            "LINE 0,10 100,10\n\n"
                            "ZOOM W -10,-20 110,30\n"
                            "MACRORECORD\n"
                            "ERASE\n"
                            "50,0.3\n"
                            "\n"
                            "MACROSTOP\n"
                            "PICKED\n"
                            "SAVEAS \"%1\"\n"
                            "LINE 0,0 100,0\n\n"
                            "ZOOM W 49,-1 51,1\n"
                            "PICKED\n"
                            "SAVEAS \"%2\"\n"
                            "QUIT\n")
                 .arg(recorded, played)
                 .toUtf8());
  file.close();
  QProcess vexil;
  vexil.setProcessEnvironment(vxtest::FreshHome(dir.filePath("home")));
  vexil.setProcessChannelMode(QProcess::MergedChannels);
  vexil.start(vxtest::binDir() + QStringLiteral("/vexil"), {QStringLiteral("-nologo"), QStringLiteral("-b"), script});
  ASSERT_TRUE(vexil.waitForFinished(vxe2e::kHangMs));
  const std::string output = QString::fromUtf8(vexil.readAll()).toStdString();
  ASSERT_EQ(vexil.exitCode(), 0) << output;
  EXPECT_EQ(EntitiesOf(recorded), QStringList{"LINE 0.0000 10.0000 100.0000 10.0000"}) << output;
  EXPECT_EQ(EntitiesOf(played), EntitiesOf(recorded)) << output;
  EXPECT_NE(QString::fromStdString(output).indexOf("** Play of \"PICKED\" macro completed. **"), -1) << output;
}

// A macro that erases a line picked where it was is played where no line lies any more: the
// pick finds nothing, the ERASE it answered is cancelled with a message that says so, and the
// command line is free at once (a LINE typed next draws, and the drawing saved holds it).
TEST(ActionMacroProcess, APlayedPickThatFindsNothingCancelsItsCommand)
{
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  QTemporaryDir dir;
  const QString drawing = dir.filePath("picks.dxf"), saved = dir.filePath("saved.dxf");
  vxe2e::writeWithEzdxf(drawing, "m.add_line((0,0),(100,0))\nd.set_modelspace_vport(height=60, center=(50,0))");
  Vexil vexil(display.name(), dir.filePath("home"), drawing);
  ASSERT_TRUE(vexil.started("picks"));
  vexil.focusMainWindow();
  vexil.type("FILEDIA 0");
  vexil.type("MACRORECORD");
  vexil.type("ERASE");
  vexil.type("50,0");
  vexil.type("");
  vexil.type("MACROSTOP");
  ASSERT_TRUE(vexil.waitForOutput("Macro name <ActionMacro001>:")) << vexil.output().toStdString();
  vexil.type("MISSED");
  // The line is gone: the macro's pick finds nothing.
  vexil.type("MISSED");
  EXPECT_TRUE(vexil.waitForOutput("The macro's pick at 50,0 finds nothing: the command is cancelled."))
      << vexil.output().toStdString();
  vexil.type("LINE");
  vexil.type("0,10");
  vexil.type("100,10");
  vexil.type("");
  vexil.type("SAVEAS");
  vexil.type(saved);
  QStringList entities;
  vxe2e::waitUntil([&] {
    if (QFile::exists(saved))
      entities = EntitiesOf(saved);
    return !entities.isEmpty();
  }, 500);
  EXPECT_EQ(entities, QStringList{"LINE 0.0000 10.0000 100.0000 10.0000"}) << vexil.output().toStdString();
  vexil.quit();
}
