// A new user's first LISP program: a ".lsp" file that defines the command BOX, loaded with
// (load ...) at the command line, then BOX typed; the box is four lines in the saved drawing,
// read back with ezdxf. A file with an error reports the error and the program goes on.
#include "TestSupport.h"
#include "VexilProcessSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using vxprocess::drawingSummary;
using vxprocess::entitiesOf;
using vxprocess::writeTextFile;

using LispCommandProcess = vxprocess::ScriptProcess;

TEST_F(LispCommandProcess, BoxDefinedInALispFileDrawsFourLines)
{
  const QString lsp = work.filePath(QStringLiteral("box tools.lsp"));
  ASSERT_TRUE(writeTextFile(lsp, QStringLiteral(
    ";; Draws a square of side 10 at the origin.\n"
    "(defun c:box (/ p1 p2 p3 p4)\n"
    "  (setq p1 '(0 0) p2 (polar p1 0 10) p3 (list 10 10) p4 (polar p1 (/ pi 2) 10))\n"
    "  (command \"_LINE\" p1 p2 \"\")\n"
    "  (command \"_LINE\" p2 p3 \"\")\n"
    "  (command \"_LINE\" p3 p4 \"\")\n"
    "  (command \"_LINE\" p4 p1 \"\")\n"
    "  (princ))\n")));
  const QString broken = work.filePath(QStringLiteral("broken.lsp"));
  ASSERT_TRUE(writeTextFile(broken, QStringLiteral("(setq ok 1)\n(defun c:half () (/ 1 0))\n(half\n")));
  const QString drawing = work.filePath(QStringLiteral("box.dxf"));
  QString path = lsp;
  path.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
  const QString script = work.filePath(QStringLiteral("box.scr"));
  ASSERT_TRUE(writeTextFile(script, QStringLiteral("(load \"%1\")\nBOX\n(load \"%2\")\n"
                                                   "CIRCLE 5,5 1\nSAVEAS \"%3\"\nQUIT\n")
                                      .arg(path, broken, drawing)));
  start(script);
  EXPECT_EQ(finish(), 0) << printed();
  // The error in the second file is reported with its message, and the script went on.
  EXPECT_TRUE((out + err).contains(QByteArray("; error: malformed list on input"))) << printed();
  EXPECT_EQ(entitiesOf(drawingSummary(drawing)), (QStringList{"CIRCLE 0 5,5 1", "LINE 0 0,0 10,0", "LINE 0 0,10 0,0",
                                                             "LINE 0 10,0 10,10", "LINE 0 10,10 0,10"}))
    << printed();
}

// CMDACTIVE read by LISP while a script runs: a LISP line is a running command of the script
// (1 + 4 + 32); a LISP answer to a prompt of -LAYER adds nothing transparent (37), the same
// answer asked for transparently adds 2 (39). The layer names keep the values read. (A quoted
// expression is one token only without blanks, hence the function without arguments.)
TEST_F(LispCommandProcess, CommandActiveTellsWhatRunsInTheDrawing)
{
  const QString drawing = work.filePath(QStringLiteral("active.dxf"));
  const QString script = work.filePath(QStringLiteral("active.scr"));
  ASSERT_TRUE(writeTextFile(script, QStringLiteral(
    "(defun active (prefix) (strcat prefix (itoa (getvar \"CMDACTIVE\"))))\n"
    "(defun bname () (active \"B\"))\n"
    "(princ (active \"CMDACTIVE=\"))\n"
    "-LAYER M (active \"A\")\n"
    "\n"
    "-LAYER M '(bname)\n"
    "\n"
    "SAVEAS \"%1\"\n"
    "QUIT\n").arg(drawing)));
  start(script);
  EXPECT_EQ(finish(), 0) << printed();
  EXPECT_TRUE((out + err).contains(QByteArray("CMDACTIVE=37"))) << printed();
  QStringList layers;
  for (const QString& fact : drawingSummary(drawing))
    if (fact.startsWith(QLatin1String("layer ")))
      layers << fact.section(QLatin1Char(' '), 1, 1);
  EXPECT_TRUE(layers.contains(QStringLiteral("A37"))) << layers.join(u' ').toStdString();
  EXPECT_TRUE(layers.contains(QStringLiteral("B39"))) << layers.join(u' ').toStdString();
}

// Typing as drafters type. A command fed one point per command call: ZIG draws its three
// lines; CIRCLE left waiting by LISP takes its radius from the script's next line; a layer's
// name reads back through getvar, LASTPROMPT the last line shown; a wrong option to ZOOM asks
// again; a window selection typed
// in a script erases only what lies inside; a file name with blanks and non-ASCII letters is
// the whole line at SAVEAS.
TEST_F(LispCommandProcess, DraftersHabitsWork)
{
  const QString lsp = work.filePath(QStringLiteral("zig.lsp"));
  ASSERT_TRUE(writeTextFile(lsp, QStringLiteral(
    "(defun c:zig ()\n"
    "  (command \"_LINE\" '(100 0))\n"
    "  (foreach p '((110 0) (110 10) (120 10)) (command p))\n"
    "  (command \"\")\n"
    "  (princ))\n")));
  const QString drawing = work.filePath(QString::fromUtf8("my drawing Größe.dxf"));
  const QString script = work.filePath(QStringLiteral("habits.scr"));
  ASSERT_TRUE(writeTextFile(script, QString::fromUtf8(
    "(load \"%1\")\n"
    "ZIG\n"
    "(command \"_CIRCLE\" \"50,50\")\n"
    "7\n"
    "-LAYER M (progn (setq lp (getvar \"LASTPROMPT\")) \"ROOF\")\n"
    "\n"
    "(princ (strcat \"LASTPROMPT=\" lp))\n"
    "-_LAYER M WALLS\n"
    "\n"
    "(princ (strcat \"CLAYER=\" (getvar \"CLAYER\")))\n"
    "-LAYER S 0\n"
    "\n"
    "LINE 1,1 5,5\n"
    "\n"
    "LINE 30,1 35,5\n"
    "\n"
    "ERASE W 0,0 20,20\n"
    "\n"
    "ZOOM\nExtnts\nE\n"
    "SAVEAS\n"
    "%2\n"
    "QUIT\n").arg(lsp, drawing)));
  start(script);
  EXPECT_EQ(finish(), 0) << printed();
  EXPECT_TRUE((out + err).contains(QByteArray("CLAYER=WALLS"))) << printed();
  // At the layer name's prompt the last line shown was the option's prompt with its answer.
  EXPECT_TRUE((out + err).contains(QByteArray("LASTPROMPT=Enter an option [?/Make/Set/"))) << printed();
  ASSERT_TRUE(QFileInfo::exists(drawing)) << printed();
  EXPECT_EQ(entitiesOf(drawingSummary(drawing)),
            (QStringList{"CIRCLE 0 50,50 7", "LINE 0 100,0 110,0", "LINE 0 110,0 110,10", "LINE 0 110,10 120,10",
                         "LINE 0 30,1 35,5"}))
    << printed();
}

// A command fed over several script lines: each line's (command ...) answers the prompt the
// line before left waiting, before the script's next lines; so does an expression in the middle
// of a typed line, ahead of the rest of that line. (command) alone cancels the waiting CIRCLE
// at once, so the lines after it run as commands.
TEST_F(LispCommandProcess, ACommandFedOverSeveralScriptLinesTakesTheirInputInOrder)
{
  const QString drawing = work.filePath(QStringLiteral("fed.dxf"));
  const QString script = work.filePath(QStringLiteral("fed.scr"));
  ASSERT_TRUE(writeTextFile(script, QStringLiteral(
    "(command \"_LINE\" \"0,0\")\n"
    "(command \"10,0\")\n"
    "(progn (command \"10,10\") (command '(0 10)))\n"
    "(command \"\")\n"
    "LINE 0,20 (command \"10,20\") 20,30\n"
    "\n"
    "(command \"_CIRCLE\" \"50,50\")\n"
    "(command)\n"
    "CIRCLE 5,5 2\n"
    "SAVEAS \"%1\"\n"
    "QUIT\n").arg(drawing)));
  start(script);
  EXPECT_EQ(finish(), 0) << printed();
  ASSERT_TRUE(QFileInfo::exists(drawing)) << printed();
  EXPECT_EQ(entitiesOf(drawingSummary(drawing)),
            (QStringList{"CIRCLE 0 5,5 2", "LINE 0 0,0 10,0", "LINE 0 0,20 10,20", "LINE 0 10,0 10,10",
                         "LINE 0 10,10 0,10", "LINE 0 10,20 20,30"}))
    << printed();
}

// The default prompt follows CMDLNTEXT as soon as it changes, in a running script: LASTPROMPT
// reads it back after each change.
// A LISP program written over several lines of a script, comments and all, is read whole:
// before, each line was evaluated alone (an error for the first) and the rest ran as commands.
TEST_F(LispCommandProcess, AProgramOverSeveralScriptLinesIsReadWhole)
{
  const QString drawing = work.filePath(QStringLiteral("lines.dxf"));
  const QString script = work.filePath(QStringLiteral("lines.scr"));
  ASSERT_TRUE(writeTextFile(script, QStringLiteral(
    "(defun c:pair (/ y) ; two lines (one above the other)\n"
    "  (setq y 5)\n"
    "  (command \"_LINE\" \"0,0\" \"10,0\" \"\")\n"
    "  (command \"_LINE\" (list 0 y) \"10,5\" \"\")\n"
    "  (princ)\n"
    ")\n"
    "PAIR\n"
    "(setq r (+ 1\n"
    "  2))\n"
    "CIRCLE 0,0 (eval r)\n"
    "SAVEAS \"%1\"\n"
    "QUIT\n").arg(drawing)));
  start(script);
  EXPECT_EQ(finish(), 0) << printed();
  ASSERT_TRUE(QFileInfo::exists(drawing)) << printed();
  EXPECT_EQ(entitiesOf(drawingSummary(drawing)),
            (QStringList{"CIRCLE 0 0,0 3", "LINE 0 0,0 10,0", "LINE 0 0,5 10,5"}))
    << printed();
}

TEST_F(LispCommandProcess, TheDefaultPromptFollowsCommandLineText)
{
  const QString script = work.filePath(QStringLiteral("prompt.scr"));
  ASSERT_TRUE(writeTextFile(script, QStringLiteral(
    "SETVAR CMDLNTEXT Ready\n"
    "(princ (strcat \"first=\" (getvar \"LASTPROMPT\")))\n"
    "SETVAR CMDLNTEXT Go\n"
    "(princ (strcat \"second=\" (getvar \"LASTPROMPT\")))\n"
    "SETVAR CMDLNTEXT Command\n"
    "(princ (strcat \"third=\" (getvar \"LASTPROMPT\")))\n"
    "QUIT\nN\n")));
  start(script);
  EXPECT_EQ(finish(), 0) << printed();
  const QByteArray all = out + err;
  EXPECT_TRUE(all.contains(QByteArray("first=Ready:"))) << printed();
  EXPECT_TRUE(all.contains(QByteArray("second=Go:"))) << printed();
  EXPECT_TRUE(all.contains(QByteArray("third=Command:"))) << printed();
}

// A command defined in LISP that runs several commands is one undo step under its own name: U
// takes back all it drew (and nothing before it), REDO puts it back, a second U takes the
// command before it. Run while another command waits (here inside LINE, transparently) it
// opens no step: LINE's step keeps what LINE drew.
TEST_F(LispCommandProcess, UndoTakesBackAWholeLispCommand)
{
  const QString drawing = work.filePath(QStringLiteral("undo.dxf"));
  const QString script = work.filePath(QStringLiteral("undo.scr"));
  ASSERT_TRUE(writeTextFile(script, QStringLiteral(
    "(defun c:twolines () (command \"_LINE\" \"0,0\" \"5,5\" \"\") (command \"_LINE\") (command \"1,1\")"
    " (command \"2,3\" \"\") (princ))\n"
    "(defun c:nothing () (princ))\n"
    "CIRCLE 50,50 1\n"
    "TWOLINES\n"
    "U\n"
    "TWOLINES\n"
    "U\n"
    "REDO\n"
    "CIRCLE 60,60 1\n"
    "TWOLINES\n"
    "U\n"
    "U\n"
    "LINE 7,7 8,8 'NOTHING 9,9\n"
    "\n"
    "U\n"
    "SAVEAS \"%1\"\n"
    "QUIT\n").arg(drawing)));
  start(script);
  EXPECT_EQ(finish(), 0) << printed();
  EXPECT_TRUE((out + err).contains(QByteArray("Undo TWOLINES"))) << printed();
  EXPECT_EQ(entitiesOf(drawingSummary(drawing)),
            (QStringList{"CIRCLE 0 50,50 1", "LINE 0 0,0 5,5", "LINE 0 1,1 2,3"}))
    << printed();
}

// A LISP expression that leaves a command waiting hands the rest of the script to it: the file
// name answers SAVEAS, and each later command then starts a line of its own in the log, as at
// the command line, after the answer before it and after a value LISP printed.
TEST_F(LispCommandProcess, TheScriptHandedToACommandLispLeftWaitingKeepsItsLines)
{
  const QString drawing = work.filePath(QStringLiteral("handed.dxf"));
  const QString script = work.filePath(QStringLiteral("handed.scr"));
  ASSERT_TRUE(writeTextFile(script, QStringLiteral(
    "(command \"_SAVEAS\")\n"
    "%1\n"
    "CIRCLE 1,1 1\n"
    "(princ \"marked\")\n"
    "U\n"
    "QUIT\n"
    "N\n").arg(drawing)));
  start(script);
  EXPECT_EQ(finish(), 0) << printed();
  const QStringList lines = QString::fromLocal8Bit(err).split(QLatin1Char('\n'));
  // The name answers SAVEAS's first question, the file format's, as a script written for the
  // name alone gives it.
  bool named = false;
  for (const QString& line : lines)
    named = named || (line.contains(QStringLiteral("Enter file format")) && line.endsWith(QStringLiteral(": ") + drawing));
  EXPECT_TRUE(named) << printed();
  for (const char* line : {"CIRCLE", "Specify radius or [Diameter]: 1", "\"marked\"", "U", "Undo CIRCLE"})
    EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line << "\n" << printed();
  EXPECT_TRUE(QFileInfo::exists(drawing)) << printed();
}

// Each command a LISP program runs ends its line: the next command it runs starts one of its
// own (before, "Specify radius or [Diameter]: 1_CIRCLE").
TEST_F(LispCommandProcess, EachCommandALispProgramRunsEndsItsLine)
{
  const QString script = work.filePath(QStringLiteral("each.scr"));
  ASSERT_TRUE(writeTextFile(script, QStringLiteral(
    "(foreach p '(\"0,0\" \"5,5\") (command \"_CIRCLE\" p \"1\"))\n"
    "(command \"_LINE\" \"0,0\" \"10,0\" \"\") (command \"_LINE\" \"0,5\" \"10,5\" \"\")\n"
    "QUIT\n"
    "N\n")));
  start(script);
  EXPECT_EQ(finish(), 0) << printed();
  QStringList lines;
  for (const QString& line : QString::fromLocal8Bit(err).split(QLatin1Char('\n')))
    lines << line.trimmed();
  EXPECT_EQ(lines.count(QStringLiteral("_CIRCLE")), 2) << printed();
  EXPECT_EQ(lines.count(QStringLiteral("Specify radius or [Diameter]: 1")), 2) << printed();
  EXPECT_EQ(lines.count(QStringLiteral("_LINE")), 2) << printed();
}

// A number too large for a variable's kind is refused by setvar with a message, and by SETVAR,
// which asks again: it is never cut to its low bits (65539 would be 3, a valid value of AUNITS).
TEST_F(LispCommandProcess, AnIntegerTooLargeForTheVariableIsRefusedNotCut)
{
  const QString script = work.filePath(QStringLiteral("range.scr"));
  ASSERT_TRUE(writeTextFile(script, QStringLiteral(
    "(setvar \"AUNITS\" 65539)\n"
    "(princ (strcat \"first=\" (itoa (getvar \"AUNITS\"))))\n"
    "SETVAR AUNITS 65539\n"
    "2\n"
    "(princ (strcat \"second=\" (itoa (getvar \"AUNITS\"))))\n"
    "QUIT\n"
    "N\n")));
  start(script);
  EXPECT_EQ(finish(), 0) << printed();
  const QByteArray all = out + err;
  EXPECT_TRUE(all.contains("; error: setvar rejected: AUNITS")) << printed();
  EXPECT_TRUE(all.contains("first=0")) << printed();
  EXPECT_TRUE(all.contains("Requires an integer between -32768 and 32767.")) << printed();
  EXPECT_TRUE(all.contains("second=2")) << printed();
}

// A command with an error handler of its own, as users write them: the handler puts back the
// variable the command changed and says what went wrong in its own words, and the program shows
// no error message of its own (the command is called as a function: a command that fails would
// end the script). A run-time error in a loaded file says in which file and on which line.
TEST_F(LispCommandProcess, ErrorHandlersPutBackWhatACommandChangedAndLoadedFilesSayWhere)
{
  const QString lsp = work.filePath(QStringLiteral("safe.lsp"));
  ASSERT_TRUE(writeTextFile(lsp, QStringLiteral(
    "(defun c:safe (/ *error* oldmode)\n"
    "  (defun *error* (msg)\n"
    "    (setvar \"OSMODE\" oldmode)\n"
    "    (princ (strcat \"\\nSAFE stopped: \" msg)))\n"
    "  (setq oldmode (getvar \"OSMODE\"))\n"
    "  (setvar \"OSMODE\" 0)\n"
    "  (command \"_LINE\" '(0 0) '(10 0) \"\")\n"
    "  (/ 1 0))\n")));
  QString broken;
  for (int i = 1; i < 12; ++i)
    broken += QStringLiteral("(setq v%1 %1)\n").arg(i);
  broken += QStringLiteral("(strcat \"a\" 12)\n");
  const QString brokenFile = work.filePath(QStringLiteral("broken.lsp"));
  ASSERT_TRUE(writeTextFile(brokenFile, broken));
  const QString script = work.filePath(QStringLiteral("safe.scr"));
  ASSERT_TRUE(writeTextFile(script, QStringLiteral(
    "(load \"%1\")\n"
    "(setvar \"OSMODE\" 37)\n"
    "(c:safe)\n"
    "(princ (strcat \"OSMODE=\" (itoa (getvar \"OSMODE\"))))\n"
    "(load \"%2\")\n"
    "QUIT\n"
    "N\n").arg(lsp, brokenFile)));
  start(script);
  EXPECT_EQ(finish(), 0) << printed();
  const QByteArray all = out + err;
  EXPECT_TRUE(all.contains("SAFE stopped: divide by zero")) << printed();
  EXPECT_FALSE(all.contains("; error: divide by zero")) << printed();
  EXPECT_TRUE(all.contains("OSMODE=37")) << printed();
  EXPECT_TRUE(all.contains("; error: bad argument type: stringp: 12 (broken.lsp, line 12)")) << printed();
}

// UNDO's group around what a LISP program draws: (command "_.UNDO" "_BE") answers UNDO at once
// (the script's next lines are commands again), the group shows in UNDOCTL, and one U after
// (command "_.UNDO" "_E") takes back everything drawn in it: at the command line, in a LISP
// expression and inside a LISP command that opens its own group.
TEST_F(LispCommandProcess, AnUndoGroupAroundWhatLispDrawsIsUndoneByOneU)
{
  const QString lsp = work.filePath(QStringLiteral("grouped.lsp"));
  ASSERT_TRUE(writeTextFile(lsp, QStringLiteral(
    "(defun c:grouped ()\n"
    "  (command \"_.UNDO\" \"_BE\")\n"
    "  (command \"_LINE\" \"0,40\" \"10,40\" \"\")\n"
    "  (command \"_CIRCLE\" \"5,45\" \"2\")\n"
    "  (command \"_.UNDO\" \"_E\")\n"
    "  (princ))\n")));
  const QString drawing = work.filePath(QStringLiteral("grouped.dxf"));
  const QString script = work.filePath(QStringLiteral("grouped.scr"));
  ASSERT_TRUE(writeTextFile(script, QStringLiteral(
    "CIRCLE 50,50 3\n"
    "(command \"_.UNDO\" \"_BE\")\n"
    "LINE 20,0 30,0\n"
    "\n"
    "CIRCLE 25,5 1\n"
    "(princ (strcat \"GROUP=\" (itoa (logand 8 (getvar \"UNDOCTL\")))))\n"
    "(command \"_.UNDO\" \"_E\")\n"
    "(princ (strcat \"AFTER=\" (itoa (logand 8 (getvar \"UNDOCTL\")))))\n"
    "U\n"
    "(progn (command \"_.UNDO\" \"_BE\") (command \"_LINE\" \"0,20\" \"10,20\" \"\") "
    "(command \"_CIRCLE\" \"5,25\" \"2\") (command \"_.UNDO\" \"_E\"))\n"
    "U\n"
    "(load \"%1\")\n"
    "GROUPED\n"
    "U\n"
    "CIRCLE 70,70 1\n"
    "SAVEAS \"%2\"\n"
    "QUIT\n").arg(lsp, drawing)));
  start(script);
  EXPECT_EQ(finish(), 0) << printed();
  EXPECT_TRUE((out + err).contains(QByteArray("GROUP=8"))) << printed();
  EXPECT_TRUE((out + err).contains(QByteArray("AFTER=0"))) << printed();
  EXPECT_EQ(entitiesOf(drawingSummary(drawing)), (QStringList{"CIRCLE 0 50,50 3", "CIRCLE 0 70,70 1"})) << printed();
}

// A LISP program's points are in the drawing's current user coordinate system, as typed
// points are, and setvar takes CTAB by the layout's name as SETVAR does.
TEST_F(LispCommandProcess, CommandTakesPointsInTheUcsAndSetvarSwitchesTheSheetByName)
{
  const QString drawing = work.filePath(QStringLiteral("turned.dxf"));
  QProcess make;
  make.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"), QStringLiteral("import ezdxf,sys\n"
                                                   "d=ezdxf.new('R2010')\n"
                                                   "d.header['$UCSORG']=(100,50,0)\n"
                                                   "d.header['$UCSXDIR']=(0,1,0)\n"
                                                   "d.header['$UCSYDIR']=(-1,0,0)\n"
                                                   "d.saveas(sys.argv[1])\n"),
              drawing});
  ASSERT_TRUE(make.waitForFinished(30000));
  ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
  const QString saved = work.filePath(QStringLiteral("saved.dxf"));
  const QString script = work.filePath(QStringLiteral("ucs.scr"));
  ASSERT_TRUE(writeTextFile(script, QStringLiteral(
    "FILEDIA 0\n"
    "OPEN \"%1\"\n"
    "(command \"_LINE\" '(1 2) '(3 2 0) \"\")\n"
    "(setvar \"CTAB\" \"Layout1\")\n"
    "(princ (strcat \"sheet=\" (getvar \"CTAB\") \"|\"))\n"
    "(setvar \"CTAB\" \"Model\")\n"
    "(princ (strcat \"sheet=\" (getvar \"CTAB\") \"|\"))\n"
    "SAVEAS \"%2\"\n"
    "QUIT\n").arg(drawing, saved)));
  start(script);
  EXPECT_EQ(finish(), 0) << printed();
  const QByteArray all = out + err;
  EXPECT_FALSE(all.contains("does not take a text")) << printed();
  EXPECT_TRUE(all.contains("sheet=Layout1|")) << printed();
  EXPECT_TRUE(all.contains("sheet=Model|")) << printed();
  // (1,2) and (3,2) of a system turned a quarter and moved to (100,50).
  EXPECT_EQ(entitiesOf(drawingSummary(saved)), QStringList{QStringLiteral("LINE 0 98,51 98,53")}) << printed();
}

// LISP undefines the program's LINE, so that its own C:LINE runs for LINE typed (".LINE" still
// draws the program's); redefined, LINE is the program's again. ERRNO is the drawing's.
TEST_F(LispCommandProcess, LispUndefinesAndRedefinesTheProgramsCommandsAndSetsErrno)
{
  const QString drawing = work.filePath(QStringLiteral("undefined.dxf"));
  const QString script = work.filePath(QStringLiteral("undefined.scr"));
  ASSERT_TRUE(writeTextFile(script, QStringLiteral(
    "(princ (strcat \"undefined=\" (if (undefine \"line\") \"T\" \"nil\") \"|\"))\n"
    "(defun c:line () (princ (strcat \"lisp\" \"line|\")) (command \"_.LINE\" '(0 0) '(10 0) \"\") (princ))\n"
    "LINE\n"
    "(princ (strcat \"redefined=\" (if (redefine \"LINE\") \"T\" \"nil\") \"|\"))\n"
    "LINE 0,5 10,5\n"
    "\n"
    "(setvar \"ERRNO\" 7)\n"
    "(princ (strcat \"errno=\" (itoa (getvar \"ERRNO\")) \"|\"))\n"
    "SAVEAS \"%1\"\n"
    "QUIT\n").arg(drawing)));
  start(script);
  EXPECT_EQ(finish(), 0) << printed();
  const QByteArray all = out + err;
  EXPECT_TRUE(all.contains("undefined=T|")) << printed();
  EXPECT_TRUE(all.contains("redefined=T|")) << printed();
  EXPECT_EQ(all.count("lispline|"), 1) << printed();
  EXPECT_TRUE(all.contains("errno=7|")) << printed();
  EXPECT_EQ(entitiesOf(drawingSummary(drawing)), (QStringList{"LINE 0 0,0 10,0", "LINE 0 0,5 10,5"})) << printed();
}
