// A drafter's first session as a start-up script: the whole program started with "-nologo -b
// draw.scr" in a fresh home draws, sets variables and layers, undoes, saves with SAVEAS and
// quits. ezdxf reads the saved file back; the folder keeps no lock or temporary file.
#include "TestSupport.h"
#include "VexilProcessSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using vxprocess::drawingSummary;
using vxprocess::entitiesOf;
using vxprocess::sendQuit;
using vxprocess::waitForOutput;
using vxprocess::writeTextFile;

// Files of the folder that a program run must not leave behind.
QStringList leftovers(const QString& folder)
{
  return QDir(folder).entryList({QStringLiteral("*.lck"), QStringLiteral("*.tmp"), QStringLiteral("*.bak")},
                                QDir::Files | QDir::Hidden);
}

using DrawingScript = vxprocess::ScriptProcess;

} // namespace

TEST_F(DrawingScript, DrawsSetsUndoesSavesAndQuits)
{
  const QString drawing = work.filePath(QStringLiteral("first drawing.dxf"));
  const QString script = work.filePath(QStringLiteral("draw.scr"));
  ASSERT_TRUE(writeTextFile(script, QStringLiteral(
    "-LAYER M WALLS C 1 WALLS\n"
    "\n"
    "LINE 0,0 100,0 @0,50\n"
    "\n"
    "CIRCLE 50,25 10\n"
    "SETVAR LTSCALE 2.5\n"
    "LINE 0,0 10,10\n"
    "\n"
    "U\n"
    "-LAYER N DOORS,WINDOWS S DOORS\n"
    "\n"
    "CIRCLE 10,10 D 4\n"
    "ERASE L\n"
    "\n"
    "U\n"
    "SAVEAS \"%1\"\n"
    "QUIT\n").arg(drawing)));
  start(script);
  EXPECT_EQ(finish(), 0) << err.toStdString();
  // The start-up's workers never become Qt's main thread (when one did, its freed thread data
  // was written at exit and the heap now and then corrupted on QUIT).
  EXPECT_FALSE(err.contains(QLatin1String("not created in the main() thread"))) << err.toStdString();

  const QStringList facts = drawingSummary(drawing, {QStringLiteral("$LTSCALE"), QStringLiteral("$CLAYER")});
  QStringList layers, header;
  for (const QString& f : facts)
    if (f.startsWith(QLatin1String("layer ")) || f.startsWith(QLatin1String("header ")))
      (f.startsWith(QLatin1String("layer ")) ? layers : header) << f;
  EXPECT_EQ(entitiesOf(facts), (QStringList{"CIRCLE DOORS 10,10 2", "CIRCLE WALLS 50,25 10", "LINE WALLS 0,0 100,0",
                                   "LINE WALLS 100,0 100,50"}))
    << facts.join(u'\n').toStdString() << "\n" << err.toStdString();
  EXPECT_TRUE(layers.contains(QStringLiteral("layer WALLS color 1 on thawed"))) << layers.join(u'\n').toStdString();
  EXPECT_TRUE(layers.contains(QStringLiteral("layer DOORS color 7 on thawed")));
  EXPECT_TRUE(layers.contains(QStringLiteral("layer WINDOWS color 7 on thawed")));
  EXPECT_TRUE(layers.contains(QStringLiteral("layer 0 color 7 on thawed")));
  EXPECT_EQ(header, (QStringList{"header $CLAYER DOORS", "header $LTSCALE 2.5"}));
  EXPECT_EQ(leftovers(work.path()), QStringList());
}

// The batch pattern of opening a drawing, changing it and closing it, over and over: each
// CLOSE lets the script go on in the drawing that becomes active, and the file it closed can be
// opened again for editing at once (before, the script stayed in the closed drawing until its
// end and opened the file read-only again, so the second change was never saved).
TEST_F(DrawingScript, AScriptOpensChangesAndClosesTheSameDrawingAgain)
{
  const QString drawing = work.filePath(QStringLiteral("again.dxf"));
  const QString made = work.filePath(QStringLiteral("make.scr"));
  ASSERT_TRUE(writeTextFile(made, QStringLiteral("SAVEAS \"%1\"\nQUIT\n").arg(drawing)));
  start(made);
  ASSERT_EQ(finish(), 0) << err.toStdString();
  ASSERT_TRUE(QFileInfo::exists(drawing));

  const QString script = work.filePath(QStringLiteral("loop.scr"));
  ASSERT_TRUE(writeTextFile(script, QStringLiteral(
    "OPEN \"%1\"\nLINE 0,0 10,0\n\nCLOSE\nY\n"
    "OPEN \"%1\"\nLINE 0,0 0,10\n\nCLOSE\nY\n"
    "QUIT\n").arg(drawing)));
  start(script);
  EXPECT_EQ(finish(), 0) << err.toStdString();
  EXPECT_FALSE(err.contains("read-only")) << err.toStdString();
  EXPECT_EQ(entitiesOf(drawingSummary(drawing)), (QStringList{"LINE 0 0,0 0,10", "LINE 0 0,0 10,0"}))
      << err.toStdString();
}

TEST_F(DrawingScript, AnErrorStopsTheScriptAndLeavesTheSavedDrawingAlone)
{
  struct Case
  {
    const char* badLine;
    const char* message;
  };
  // (A wrong answer to a prompt is no error: the prompt asks again and the script's next line
  // answers it.)
  const Case cases[] = {
    {"NOSUCHCOMMAND", "Unrecognized command"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.badLine);
    err.clear();
    const QString drawing = work.filePath(QStringLiteral("saved.dxf"));
    QFile::remove(drawing);
    const QString script = work.filePath(QStringLiteral("error.scr"));
    ASSERT_TRUE(writeTextFile(script, QStringLiteral(
      "SETVAR FILEDIA 0\n"
      "LINE 0,0 5,5\n"
      "\n"
      "SAVEAS \"%1\"\n"
      "%2\n"
      "LINE 9,9 8,8\n"
      "\n"
      "QSAVE\n"
      "QUIT\n").arg(drawing, QString::fromUtf8(c.badLine))));
    start(script);
    ASSERT_TRUE(waitForOutput(process, err, c.message)) << err.toStdString();
    // The rest of the script is dropped: the program waits, the saved drawing is as it was.
    EXPECT_FALSE(process.waitForFinished(1500)) << err.toStdString();
    EXPECT_EQ(entitiesOf(drawingSummary(drawing)), QStringList{"LINE 0 0,0 5,5"});
    ASSERT_TRUE(sendQuit());
    EXPECT_EQ(finish(), 0) << err.toStdString();
    EXPECT_EQ(leftovers(work.path()), QStringList());
  }
}

// The log on the error stream: the command line's output leaves its last line open (a line
// break comes before each line), and a message from elsewhere, Qt's warning of a runtime
// folder that others may read, say, must not run on from it; the log ends with a line end.
TEST_F(DrawingScript, EveryMessageOfTheLogStandsOnALineOfItsOwn)
{
  const QString runtime = QDir(home.path()).filePath(QStringLiteral("runtime"));
  ASSERT_TRUE(QDir().mkpath(runtime));
  ASSERT_TRUE(QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                 | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                                 | QFileDevice::ReadOther | QFileDevice::ExeOther));
  QProcessEnvironment env = process.processEnvironment();
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
  process.setProcessEnvironment(env);
  const QString drawing = work.filePath(QStringLiteral("logged.dxf"));
  const QString script = work.filePath(QStringLiteral("log.scr"));
  ASSERT_TRUE(writeTextFile(script, QStringLiteral(
    "LINE 0,0 5,5\n"
    "\n"
    "SAVEAS \"%1\"\n"
    "QUIT\n").arg(drawing)));
  start(script);
  ASSERT_EQ(finish(), 0) << err.toStdString();
  const QString log = QString::fromLocal8Bit(err);
  ASSERT_TRUE(log.contains(QLatin1String("QStandardPaths: "))) << "no message from Qt to check by\n" << err.toStdString();
  ASSERT_TRUE(log.contains(QLatin1String("Current drawing: "))) << err.toStdString();
  for (const QString& line : log.split(QLatin1Char('\n'))) {
    if (line.contains(QLatin1String("QStandardPaths: ")))
      EXPECT_TRUE(line.startsWith(QLatin1String("QStandardPaths: "))) << line.toStdString();
    if (line.contains(QLatin1String("Current drawing: ")))
      EXPECT_EQ(line.toStdString(), (QStringLiteral("Current drawing: ") + drawing).toStdString());
  }
  EXPECT_TRUE(log.endsWith(QLatin1Char('\n'))) << err.right(200).toStdString();

  // The drawing given on the command line is opened first: its file name, the answer to the
  // open's prompt, ends its line before the script's first command. The runtime folder is made
  // private again: with a folder others may read, the instance channel falls back to the user's
  // shared temporary folder, where a program run by another test could take the drawing over.
  ASSERT_TRUE(QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
  const QString again = work.filePath(QStringLiteral("again.scr"));
  ASSERT_TRUE(writeTextFile(again, QStringLiteral("CIRCLE 2,2 1\nQSAVE\nQUIT\n")));
  err.clear();
  process.start(vxtest::binDir() + QStringLiteral("/vexil"), {QStringLiteral("-nologo"), QStringLiteral("-b"), again, drawing});
  ASSERT_TRUE(process.waitForStarted());
  ASSERT_EQ(finish(), 0) << err.toStdString();
  // (The prompt may first show the folder the last drawing was opened or saved in as its
  // default, on a line before it.)
  QStringList lines = QString::fromLocal8Bit(err).split(QLatin1Char('\n'));
  for (QString& line : lines)
    line = line.trimmed();
  EXPECT_TRUE(lines.contains(QStringLiteral("File name: ") + drawing)) << err.toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral("CIRCLE"))) << err.toStdString();
}

// QUIT in a script with a changed drawing asks at the command line and takes the script's
// next line as the answer (a message box would wait for ever): No ends without saving, Yes
// saves first.
TEST_F(DrawingScript, QuitAsksTheScriptWhetherToSaveTheChangedDrawing)
{
  struct Case
  {
    const char* answer;
    QStringList entities;
    QStringList left;  // a save over the file keeps the former one as its backup
    const char* before = "";  // ISAVEBAK 0: no backup is kept (last: it stays in the profile)
  };
  const Case cases[] = {
    {"N", {"LINE 0 0,0 5,5"}, {}},
    {"Y", {"LINE 0 0,0 5,5", "LINE 0 9,9 8,8"}, {"quit.bak"}},
    {"Y", {"LINE 0 0,0 5,5", "LINE 0 9,9 8,8"}, {}, "ISAVEBAK\n0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    err.clear();
    const QString drawing = work.filePath(QStringLiteral("quit.dxf"));
    QFile::remove(drawing);
    QFile::remove(work.filePath(QStringLiteral("quit.bak")));
    const QString script = work.filePath(QStringLiteral("quit.scr"));
    ASSERT_TRUE(writeTextFile(script, QString::fromUtf8(c.before) + QStringLiteral(
      "LINE 0,0 5,5\n"
      "\n"
      "SAVEAS \"%1\"\n"
      "LINE 9,9 8,8\n"
      "\n"
      "QUIT\n"
      "%2\n").arg(drawing, QString::fromUtf8(c.answer))));
    start(script);
    EXPECT_EQ(finish(30000), 0) << err.toStdString();
    EXPECT_TRUE(err.contains("Save changes to quit.dxf?")) << err.toStdString();
    // Asked as a message box is asked on the command line: its buttons are the keywords.
    EXPECT_TRUE(err.contains("[Cancel/Yes/No]")) << err.toStdString();
    EXPECT_EQ(entitiesOf(drawingSummary(drawing)), c.entities);
    EXPECT_EQ(leftovers(work.path()), c.left);
  }
}

// A file name typed without an extension is saved as a drawing file of the format the
// program writes; a name with another extension is refused and nothing is written.
TEST_F(DrawingScript, AFileNameWithoutExtensionIsSavedAsADrawingFile)
{
  const QString script = work.filePath(QStringLiteral("names.scr"));
  ASSERT_TRUE(writeTextFile(script, QStringLiteral(
    "LINE 0,0 5,5\n"
    "\n"
    "SAVEAS \"%1\"\n"
    "SAVEAS \"%2\"\n"
    "QUIT\n").arg(work.filePath(QStringLiteral("plan")), work.filePath(QStringLiteral("notes.txt")))));
  start(script);
  EXPECT_TRUE(waitForOutput(process, err, "not as notes.txt")) << err.toStdString();
  // Whether the refusal ends the script or not, the program ends with QUIT.
  if (!process.waitForFinished(3000))
    ASSERT_TRUE(sendQuit());
  finish();
  EXPECT_EQ(entitiesOf(drawingSummary(work.filePath(QStringLiteral("plan.dxf")))), QStringList{"LINE 0 0,0 5,5"});
  EXPECT_FALSE(QFile::exists(work.filePath(QStringLiteral("plan"))));
  EXPECT_FALSE(QFile::exists(work.filePath(QStringLiteral("notes.txt"))));
}

// SAVEAS onto the name of a folder is refused
// before anything is asked, naming the folder; nothing is written beside it or in it.
TEST_F(DrawingScript, SaveAsOntoAFolderIsRefusedBeforeItAsks)
{
  ASSERT_TRUE(QDir(work.path()).mkpath(QStringLiteral("plans.dxf")));
  const QString folder = work.filePath(QStringLiteral("plans.dxf"));
  const QString script = work.filePath(QStringLiteral("folder.scr"));
  ASSERT_TRUE(writeTextFile(script, QStringLiteral(
    "SAVEAS \"%1\"\n"
    "Yes\n"
    "QUIT\n").arg(folder)));
  start(script);
  EXPECT_TRUE(waitForOutput(process, err, QString(folder + QStringLiteral(" is a folder")).toUtf8())) << err.toStdString();
  if (!process.waitForFinished(5000))
    ASSERT_TRUE(sendQuit());
  finish();
  EXPECT_FALSE(err.contains("Replace it?")) << err.toStdString();
  EXPECT_TRUE(QFileInfo(folder).isDir());
  EXPECT_EQ(leftovers(work.path()), QStringList()) << err.toStdString();
  EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

// Point filters, the middle of two points and FROm typed in a start-up script: ".X" of (1,2,3)
// with (4,5,6) is (1,5,6); ".XY" of (1,2,3) with 7 is (1,2,7); MTP of (0,0,0) and (2,4,6) is
// (1,2,3); FROm base 0,0 with the offset @5,7 is (5,7,0). ezdxf reads the lines back to 1e-9.
TEST_F(DrawingScript, PointFiltersMiddleAndFromGiveTheirExactPoints)
{
  const QString drawing = work.filePath(QStringLiteral("filters.dxf"));
  const QString script = work.filePath(QStringLiteral("filters.scr"));
  ASSERT_TRUE(writeTextFile(script, QStringLiteral(
    "LINE\n.X\n1,2,3\n4,5,6\n.XY\n1,2,3\n7\n\n"
    "LINE\nMTP\n0,0,0\n2,4,6\nFRO\n0,0\n@5,7\n\n"
    "SAVEAS \"%1\"\n"
    "QUIT\n").arg(drawing)));
  start(script);
  EXPECT_EQ(finish(), 0) << err.toStdString();
  QProcess read;
  read.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(
      "import ezdxf,sys\n"
      "for e in ezdxf.readfile(sys.argv[1]).modelspace().query('LINE'):\n"
      "  print(' '.join('%.9f' % v for v in (*e.dxf.start, *e.dxf.end)))\n"), drawing});
  ASSERT_TRUE(read.waitForFinished(60000));
  EXPECT_EQ(QString::fromUtf8(read.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
            (QStringList{"1.000000000 5.000000000 6.000000000 1.000000000 2.000000000 7.000000000",
                         "1.000000000 2.000000000 3.000000000 5.000000000 7.000000000 0.000000000"}))
      << read.readAllStandardError().toStdString() << err.toStdString();
}

// A new drawing's default name at SAVEAS lies in the drawings folder (where the save dialog
// starts), not in the program's working folder; a name typed without a folder goes beside the
// drawing, which is by then in that folder.
TEST_F(DrawingScript, ANewDrawingIsSavedInTheDrawingsFolderNotTheWorkingFolder)
{
  const QString script = work.filePath(QStringLiteral("defaults.scr"));
  ASSERT_TRUE(writeTextFile(script, QStringLiteral(
    "FILEDIA 0\n"
    "LINE 0,0 5,5\n"
    "\n"
    "SAVEAS\n"
    "\n"
    "\n"
    "SAVEAS\n"
    "second\n"
    "QUIT\n")));
  start(script);
  EXPECT_EQ(finish(30000), 0) << err.toStdString();
  QStringList saved;
  for (QDirIterator it(home.path(), { QStringLiteral("*.dxf") }, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
    saved << it.next();
  saved.sort();
  ASSERT_EQ(saved.size(), 2) << saved.join(QLatin1Char(' ')).toStdString() << err.toStdString();
  EXPECT_EQ(QFileInfo(saved[0]).absolutePath(), QFileInfo(saved[1]).absolutePath());
  EXPECT_TRUE(QFileInfo(saved[0]).absolutePath().endsWith(QStringLiteral("My Drawings"))) << saved[0].toStdString();
  EXPECT_TRUE(saved.filter(QStringLiteral("/second.dxf")).size() == 1) << saved.join(QLatin1Char(' ')).toStdString();
  EXPECT_EQ(entitiesOf(drawingSummary(saved.filter(QStringLiteral("/second.dxf")).front())), QStringList{"LINE 0 0,0 5,5"});
  EXPECT_TRUE(QDir(work.path()).entryList({ QStringLiteral("*.dxf") }, QDir::Files).isEmpty());
}

// A script written for SAVEAS's questions in their order: the file format first (a version this
// program does not write is refused and asked again, the next line answering), then the name,
// the whole line with its blanks and non-ASCII letters. No file is named after the format.
TEST_F(DrawingScript, SaveAsTakesTheFormatLineThenTheWholeNameLine)
{
  const QString first = work.filePath(QString::fromUtf8("plan Größe 1.dxf"));
  const QString second = work.filePath(QStringLiteral("plan two.dxf"));
  const QString script = work.filePath(QStringLiteral("formats.scr"));
  ASSERT_TRUE(writeTextFile(script, QStringLiteral(
    "LINE 0,0 5,5\n"
    "\n"
    "_.SAVEAS\n"
    "2004\n"
    "%1\n"
    "CIRCLE 1,1 1\n"
    "FILEDIA 0\n"
    "_.SAVEAS\n"
    "R14\n"
    "_2010\n"
    "%2\n"
    "QUIT\n").arg(first, second)));
  start(script);
  EXPECT_EQ(finish(), 0) << printed();
  ASSERT_TRUE(QFileInfo::exists(first)) << printed();
  ASSERT_TRUE(QFileInfo::exists(second)) << printed();
  const QStringList one = drawingSummary(first, {QStringLiteral("$ACADVER")});
  EXPECT_TRUE(one.contains(QStringLiteral("header $ACADVER AC1018"))) << one.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(entitiesOf(one), QStringList{"LINE 0 0,0 5,5"});
  const QStringList two = drawingSummary(second, {QStringLiteral("$ACADVER")});
  EXPECT_TRUE(two.contains(QStringLiteral("header $ACADVER AC1024"))) << two.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(entitiesOf(two), (QStringList{"CIRCLE 0 1,1 1", "LINE 0 0,0 5,5"}));
  EXPECT_TRUE(QString::fromLocal8Bit(err).contains(QStringLiteral("does not write DXF files of version R14"))) << printed();
  QStringList named;
  for (QDirIterator it(home.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
    named << it.next();
  for (QDirIterator it(work.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
    named << it.next();
  for (const char* wrong : {"/2004", "/R14", "/_2010", "/2010"})
    EXPECT_TRUE(named.filter(QLatin1String(wrong)).isEmpty()) << wrong << " " << named.join(QLatin1Char(' ')).toStdString();
}

// A macro whose file holds an action this version does not know (a newer program's, or a
// damaged one) plays what it can and says first what it leaves out, where in which file.
TEST_F(DrawingScript, AMacroPlaysWhatItsFileGivesAndSaysWhatItLeavesOut)
{
  const QString actions = home.filePath(QStringLiteral(".config/Vexil/1.0.0/Actions"));
  ASSERT_TRUE(QDir().mkpath(actions));
  ASSERT_TRUE(writeTextFile(actions + QStringLiteral("/ODD.am"), QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<macro name=\"ODD\">\n"
    "    <action type=\"hologram\" name=\"_GLOW\"/>\n"
    "    <action type=\"command\" name=\"_CIRCLE\">\n"
    "        <action type=\"input\" mode=\"0\" return_status=\"5100\" raw_input=\"5,5,0\" result=\"AAATkUAUAAAAAAAAQBQAAAAAAAAAAAAAAAAAAA==\"/>\n"
    "        <action type=\"input\" mode=\"2\" return_status=\"5100\" raw_input=\"3\" result=\"AAATiUAIAAAAAAAA\"/>\n"
    "    </action>\n"
    "</macro>\n")));
  const QString drawing = work.filePath(QStringLiteral("odd.dxf"));
  const QString script = work.filePath(QStringLiteral("odd.scr"));
  ASSERT_TRUE(writeTextFile(script, QStringLiteral("ODD\nSAVEAS \"%1\"\nQUIT\n").arg(drawing)));
  start(script);
  EXPECT_EQ(finish(), 0) << printed();
  EXPECT_TRUE(QString::fromLocal8Bit(err).contains(
      QStringLiteral("The macro \"ODD\" is played without what its file could not give: %1, line 3: "
                     "an action of unknown type \"hologram\" is skipped").arg(QDir::toNativeSeparators(actions + QStringLiteral("/ODD.am")))))
      << printed();
  EXPECT_EQ(entitiesOf(drawingSummary(drawing)), QStringList{"CIRCLE 0 5,5 3"}) << printed();
}

// A script has nobody to wait for: a backslash in it, typed or a LISP call's PAUSE, gives no
// value, and the values after it answer the prompt, as they always did; the script goes on.
TEST_F(DrawingScript, APauseInAScriptGivesNoValueAndTheScriptGoesOn)
{
  const QString drawing = work.filePath(QStringLiteral("paused.dxf"));
  const QString script = work.filePath(QStringLiteral("paused.scr"));
  ASSERT_TRUE(writeTextFile(script, QStringLiteral(
    "CIRCLE \\ 5,5 3\n"
    "(command \"_.CIRCLE\" pause \"20,20\" 4)\n"
    "LINE 0,0 \\ 10,0\n"
    "\n"
    "SAVEAS \"%1\"\n"
    "QUIT\n").arg(drawing)));
  start(script);
  EXPECT_EQ(finish(), 0) << err.toStdString();
  EXPECT_EQ(entitiesOf(drawingSummary(drawing)), (QStringList{"CIRCLE 0 20,20 4", "CIRCLE 0 5,5 3", "LINE 0 0,0 10,0"}))
    << err.toStdString();
}

// A transparent command in a script starts a line of its own, after a refused answer too, and
// the question it interrupted comes back with its own text (not the transparent command's last
// question) and the answer the script gives it.
TEST_F(DrawingScript, ATransparentCommandStartsItsLineAndTheQuestionItInterruptedComesBack)
{
  const QString script = work.filePath(QStringLiteral("transparent.scr"));
  ASSERT_TRUE(writeTextFile(script, QStringLiteral(
    "SETVAR LUPREC 2.5\n"
    "'ZOOM E\n"
    "3\n"
    "LINE 0,0 'ZOOM E 5,5\n"
    "\n"
    "QUIT\n"
    "N\n")));
  start(script);
  EXPECT_EQ(finish(), 0) << printed();
  const QStringList lines = QString::fromLocal8Bit(err).split(QLatin1Char('\n'));
  for (const char* line : {"Requires an integer value.", "'ZOOM", "New value for LUPREC <4>: 3", "Specify first point: 0,0",
                           "Specify next point or [Undo/Close]: 5,5"})
    EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line << "\n" << printed();
  EXPECT_EQ(lines.count(QStringLiteral("'ZOOM")), 2) << printed();
}

// The question a script leaves unanswered is cancelled, and shown with the cancel, not the
// cancel alone after the script's last answer. (The program then waits for the user: the test
// ends it.)
TEST_F(DrawingScript, TheQuestionTheScriptLeavesUnansweredIsShownWithItsCancel)
{
  const QString script = work.filePath(QStringLiteral("short.scr"));
  ASSERT_TRUE(writeTextFile(script, QStringLiteral("LINE 0,0 5,5\n")));
  start(script);
  ASSERT_TRUE(waitForOutput(process, err, "*Cancel*")) << err.toStdString();
  const QStringList lines = QString::fromLocal8Bit(err).split(QLatin1Char('\n'));
  EXPECT_TRUE(lines.contains(QStringLiteral("Specify next point or [Undo/Close]: 5,5"))) << err.toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral("Specify next point or [Undo/Close]: *Cancel*"))) << err.toStdString();
}

// A start-up script that cannot run (a NUL byte in it) says why, though the command that loads
// it runs quietly: the program does not sit waiting for a script that never comes.
TEST_F(DrawingScript, AStartUpScriptThatCannotRunSaysWhy)
{
  const QString script = work.filePath(QStringLiteral("nul.scr"));
  QFile file(script);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(QByteArray("CIRCLE 1,1 1\n(princ \"a\0b\")\nQUIT\n", 33)), 33);
  file.close();
  start(script);
  EXPECT_TRUE(waitForOutput(process, err, "line 2: the line holds a NUL character; the script does not run.", 15000))
    << err.toStdString();
}

// Program variables set in a script are undone and redone with the drawing's steps: U puts the
// old value back and says which command it undid, REDO sets the new value again (a standard
// variable, a program variable and a text variable).
TEST_F(DrawingScript, UndoAndRedoTakeProgramVariablesBackAndForth)
{
  const QString script = work.filePath(QStringLiteral("vars.scr"));
  ASSERT_TRUE(writeTextFile(script, QStringLiteral(
    "SETVAR APERTURE 20\n"
    "SETVAR AUTONEWNAME DRAFT_\n"
    "PICKBOX 7\n"
    "(defun show (n) (princ (strcat n \"=\" (itoa (getvar \"APERTURE\")) \",\" (getvar \"AUTONEWNAME\") \",\""
    " (itoa (getvar \"PICKBOX\")))))\n"
    "(show \"SET\")\n"
    "U\n"
    "(show \"U1\")\n"
    "U\n"
    "(show \"U2\")\n"
    "U\n"
    "(show \"U3\")\n"
    "REDO\n"
    "(show \"REDO\")\n"
    "QUIT\n")));
  start(script);
  EXPECT_EQ(finish(), 0) << printed();
  const QString output = QString::fromUtf8(out + err);
  for (const char* step : {"SET=20,DRAFT_,7", "U1=20,DRAFT_,3", "U2=20,NONAME_,3", "U3=10,NONAME_,3",
                           "REDO=20,NONAME_,3"})
    EXPECT_TRUE(output.contains(QLatin1String(step))) << step << "\n" << printed();
  EXPECT_EQ(output.count(QStringLiteral("Undo SETVAR")), 3) << printed();
  EXPECT_EQ(output.count(QStringLiteral("Redo SETVAR")), 1) << printed();
}

// PREVCMD names the command last run while a script runs, as it does for typed commands.
TEST_F(DrawingScript, PrevcmdNamesTheScriptsLastCommand)
{
  const QString script = work.filePath(QStringLiteral("prevcmd.scr"));
  ASSERT_TRUE(writeTextFile(script, QStringLiteral(
    "LINE 0,0 5,5\n"
    "\n"
    "(princ (strcat \"after-line=\" (getvar \"PREVCMD\") \"|\"))\n"
    "CIRCLE 0,0 2\n"
    "(princ (strcat \"after-circle=\" (getvar \"PREVCMD\") \"|\"))\n"
    "QUIT\nN\n")));
  start(script);
  EXPECT_EQ(finish(), 0) << err.toStdString();
  EXPECT_TRUE(err.contains("after-line=LINE|")) << err.toStdString();
  EXPECT_TRUE(err.contains("after-circle=CIRCLE|")) << err.toStdString();
}
