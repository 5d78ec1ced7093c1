// An add-on library in C, built with gcc against kvt.h alone, used from a start-up script of
// the whole program: ADDONLOAD loads it, its HELLO draws a line at the elevation with one call
// and its LISP function gives LISP a value; ezdxf reads the line from the saved drawing. It hears the commands and the save while loaded
// (as does a library beside it that has the wide entry alone) and nothing after ADDONUNLOAD, when its commands are unknown. Broken libraries are each
// reported once and the script goes on.
#include "TestSupport.h"
#include "VexilProcessSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using vxprocess::drawingSummary;
using vxprocess::entitiesOf;
using vxprocess::writeTextFile;

namespace {

const QString kAddOns = vxtest::binDir() + QStringLiteral("/../tests/addons");

class AddOnLibraryProcess : public vxprocess::ScriptProcess
{
protected:
  void SetUp() override
  {
    ScriptProcess::SetUp();
    log = work.filePath(QStringLiteral("heard.log"));
    QProcessEnvironment env = process.processEnvironment();
    env.insert(QStringLiteral("KVT_EXAMPLE_LOG"), log);
    process.setProcessEnvironment(env);
  }
  QStringList heard() const
  {
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
      return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }

  QString log;
};

QString library(const QString& name)
{
  return QDir::cleanPath(kAddOns + QLatin1Char('/') + name);
}

} // namespace

TEST_F(AddOnLibraryProcess, TheExampleDrawsGivesValuesAndHearsUntilUnloaded)
{
  const QString example = library(QStringLiteral("kvt_example.so"));
  ASSERT_TRUE(QFile::exists(example)) << example.toStdString();
  // Beside it a library that hears by its wide entry alone ("W <message> <text>").
  const QString wideListener = library(QStringLiteral("kvt_hears_wide.so"));
  ASSERT_TRUE(QFile::exists(wideListener)) << wideListener.toStdString();
  const QString drawing = work.filePath(QStringLiteral("hello.dxf"));
  const QString script = work.filePath(QStringLiteral("hello.scr"));
  ASSERT_TRUE(writeTextFile(script, QStringLiteral(
    "(setvar \"ELEVATION\" 2.5)\n"
    "ADDONLOAD \"%3\"\n"
    "ADDONLOAD \"%1\"\n"
    "HELLO\n"
    "(princ (strcat \"TWICE=\" (rtos (example-twice 21) 2 1)))\n"
    "SAVEAS \"%2\"\n"
    "ADDONUNLOAD \"%1\"\n"
    "(command \"HELLO\")\n"
    "(princ (if c:hello \"STILL THERE\" \"GONE\"))\n"
    "QUIT\n").arg(example, drawing, wideListener)));
  start(script);
  EXPECT_EQ(finish(), 0) << printed();
  // The greeting is a line of its own, not the end of the last prompt's line.
  EXPECT_TRUE(QString::fromUtf8(out + err).contains(QRegularExpression(QStringLiteral("(^|\n)Hello from an add-on library\\.")))) << printed();
  EXPECT_TRUE((out + err).contains("TWICE=42.0")) << printed();
  const QStringList lines = entitiesOf(drawingSummary(drawing));
  EXPECT_EQ(lines, QStringList{QStringLiteral("LINE 0 0,0 10,5")});
  // Its two 2D points lie at the elevation.
  QProcess py;
  py.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"),
                                      QStringLiteral("import ezdxf,sys\n"
                                                     "for e in ezdxf.readfile(sys.argv[1]).modelspace().query('LINE'):\n"
                                                     "    print(e.dxf.start.z, e.dxf.end.z)\n"),
                                      drawing});
  ASSERT_TRUE(py.waitForFinished(30000));
  EXPECT_EQ(QString::fromUtf8(py.readAllStandardOutput()).trimmed(), QStringLiteral("2.5 2.5"))
    << py.readAllStandardError().toStdString();

  QStringList messages, wide;
  for (const QString& message : heard())
    (message.startsWith(QLatin1String("W ")) ? wide : messages) << message;
  const QString all = messages.join(u'|');
  // Around HELLO: its start (10) and, after the LINE it ran, its end (11); around the save:
  // 4 and 5 with the file.
  const int hello = messages.indexOf(QStringLiteral("10 HELLO"));
  ASSERT_GE(hello, 0) << all.toStdString();
  EXPECT_TRUE(messages.mid(hello).contains(QStringLiteral("11 5000"))) << all.toStdString();
  EXPECT_TRUE(all.contains(QStringLiteral("4 ")) && all.contains(QStringLiteral("5 "))) << all.toStdString();
  // Nothing after the unload: the last thing heard is the start of ADDONUNLOAD.
  EXPECT_EQ(messages.last(), QStringLiteral("10 ADDONUNLOAD")) << all.toStdString();
  // The wide listener heard the same by its own entry, the save with the file's name, and goes
  // on hearing after the example has gone.
  const QString allWide = wide.join(u'|');
  const int wideHello = wide.indexOf(QStringLiteral("W 10 HELLO"));
  ASSERT_GE(wideHello, 0) << allWide.toStdString();
  EXPECT_TRUE(wide.mid(wideHello).contains(QStringLiteral("W 11 5000"))) << allWide.toStdString();
  EXPECT_TRUE(allWide.contains(QStringLiteral("W 4 ")) && allWide.contains(QStringLiteral("W 5 "))) << allWide.toStdString();
  const int wideUnload = wide.indexOf(QStringLiteral("W 10 ADDONUNLOAD"));
  ASSERT_GE(wideUnload, 0) << allWide.toStdString();
  EXPECT_TRUE(wide.mid(wideUnload).contains(QStringLiteral("W 11 5000"))) << allWide.toStdString();
  // Its command and functions went with it.
  EXPECT_TRUE((out + err).contains("Unrecognized command HELLO")) << printed();
  EXPECT_TRUE((out + err).contains("GONE")) << printed();
}

// Commands continued across an add-on's command calls, as LISP's command does: STEPLINE gives
// _LINE and then each answer in a call of its own; HALFLINE starts a line at 0,0 and returns,
// and the script's next lines finish it; HALFFAIL starts one and fails, so it is cancelled and
// the script goes on with the next command. Functions that return nothing print no "nil".
TEST_F(AddOnLibraryProcess, CommandsGoOnAcrossCommandCalls)
{
  const QString example = library(QStringLiteral("kvt_example.so"));
  const QString steps = library(QStringLiteral("kvt_steps.so"));
  ASSERT_TRUE(QFile::exists(steps)) << steps.toStdString();
  const QString drawing = work.filePath(QStringLiteral("steps.dxf"));
  const QString script = work.filePath(QStringLiteral("steps.scr"));
  ASSERT_TRUE(writeTextFile(script, QStringLiteral(
    "ADDONLOAD \"%1\"\n"
    "ADDONLOAD \"%2\"\n"
    "STEPLINE\n"
    "HALFLINE\n"
    "200,0\n"
    "\n"
    "HALFFAIL\n"
    "CIRCLE 5,5 1\n"
    "(princ (strcat \"CMDACTIVE=\" (itoa (getvar \"CMDACTIVE\"))))\n"
    "SAVEAS \"%3\"\n"
    "QUIT\n").arg(example, steps, drawing)));
  start(script);
  EXPECT_EQ(finish(), 0) << printed();
  EXPECT_EQ(entitiesOf(drawingSummary(drawing)),
            (QStringList{"CIRCLE 0 5,5 1", "LINE 0 0,0 200,0", "LINE 0 0,10 10,10"}))
    << printed();
  EXPECT_TRUE((out + err).contains(QByteArray("*Cancel*"))) << printed();
  EXPECT_FALSE((out + err).contains(QByteArray("nil"))) << printed();
  // No command was left behind: the LISP line ran as the script's only command.
  EXPECT_TRUE((out + err).contains(QByteArray("CMDACTIVE=37"))) << printed();
}

TEST_F(AddOnLibraryProcess, BrokenLibrariesAreReportedOnceEach)
{
  const QString notALibrary = work.filePath(QStringLiteral("notes.so"));
  ASSERT_TRUE(writeTextFile(notALibrary, QStringLiteral("not a library\n")));
  const QString windows = work.filePath(QStringLiteral("tools.dll"));
  ASSERT_TRUE(writeTextFile(windows, QStringLiteral("MZ\n")));
  // A drawing given by mistake.
  const QString drawing = work.filePath(QStringLiteral("plan.dxf"));
  ASSERT_TRUE(writeTextFile(drawing, QStringLiteral("0\nEOF\n")));
  const QStringList broken{library(QStringLiteral("kvt_no_entry.so")), library(QStringLiteral("kvt_refuses.so")),
                           library(QStringLiteral("kvt_unresolved.so")), notALibrary, windows, drawing};
  QString lines;
  for (const QString& file : broken)
    lines += QStringLiteral("ADDONLOAD \"%1\"\n").arg(file);
  const QString script = work.filePath(QStringLiteral("broken.scr"));
  ASSERT_TRUE(writeTextFile(script, lines + QStringLiteral("(princ \"DONE\")\nQUIT\n")));
  start(script);
  EXPECT_EQ(finish(), 0) << printed();
  const QString output = QString::fromUtf8(out + err);
  for (const QString& file : broken)
    EXPECT_EQ(output.count(QStringLiteral("Cannot load the add-on library %1:").arg(file)), 1) << file.toStdString() << "\n"
                                                                                              << printed();
  EXPECT_TRUE(output.contains(QStringLiteral("it has no kvt_entry function"))) << printed();
  EXPECT_TRUE(output.contains(QStringLiteral("refused to load"))) << printed();
  EXPECT_TRUE(output.contains(QStringLiteral("kvt_function_that_does_not_exist"))) << printed();
  EXPECT_TRUE(output.contains(QStringLiteral("is a Windows library"))) << printed();
  EXPECT_TRUE(output.contains(QStringLiteral("add-on libraries are \".so\" files"))) << printed();
  EXPECT_TRUE(output.contains(QStringLiteral("DONE"))) << printed();
}

// An add-on's own prompts answered by the script's lines, as a user would type them: RING asks
// for a centre and a radius and draws a circle of them; a wrong answer is refused and asked
// again, a radius of 0 too (the add-on's input flags), the keyword Done ends it, and so does
// Enter; a radius can be given by a second point.
TEST_F(AddOnLibraryProcess, AnAddOnAsksForAPointAndADistanceAndDrawsFromThem)
{
  const QString steps = library(QStringLiteral("kvt_steps.so"));
  ASSERT_TRUE(QFile::exists(steps)) << steps.toStdString();
  const QString drawing = work.filePath(QStringLiteral("rings.dxf"));
  const QString script = work.filePath(QStringLiteral("rings.scr"));
  ASSERT_TRUE(writeTextFile(script, QStringLiteral(
    "ADDONLOAD \"%1\"\n"
    "RING\n"
    "nowhere\n"
    "30,40\n"
    "0\n"
    "7\n"
    "Done\n"
    "RING\n"
    "1,1\n"
    "@3,4\n"
    "\n"
    "(princ \"AFTER\")\n"
    "SAVEAS \"%2\"\n"
    "QUIT\n").arg(steps, drawing)));
  start(script);
  EXPECT_EQ(finish(), 0) << printed();
  EXPECT_EQ(entitiesOf(drawingSummary(drawing)), (QStringList{"CIRCLE 0 1,1 5", "CIRCLE 0 30,40 7"})) << printed();
  const QString output = QString::fromUtf8(out + err);
  EXPECT_TRUE(output.contains(QStringLiteral("Point or option keyword required."))) << printed();
  EXPECT_TRUE(output.contains(QStringLiteral("Value must be positive and nonzero."))) << printed();
  EXPECT_EQ(output.count(QStringLiteral("RING drew a circle.")), 2) << printed();
  EXPECT_EQ(output.count(QStringLiteral("RING done.")), 1) << printed();
  EXPECT_TRUE(output.contains(QStringLiteral("AFTER"))) << printed();
}

// What an add-on draws inside a LISP command run transparently in another command belongs to
// that command's undo step: U after LINE takes back all LINE drew, the add-on's line with it,
// and nothing before.
TEST_F(AddOnLibraryProcess, AnAddOnChangeInATransparentLispCommandStaysInTheOuterCommandsStep)
{
  const QString makes = library(QStringLiteral("kvt_makes.so"));
  ASSERT_TRUE(QFile::exists(makes)) << makes.toStdString();
  const QString drawing = work.filePath(QStringLiteral("inner.dxf"));
  const QString script = work.filePath(QStringLiteral("inner.scr"));
  ASSERT_TRUE(writeTextFile(script, QStringLiteral(
    "ADDONLOAD \"%1\"\n"
    "(defun c:mk () (make-and-count) (princ))\n"
    "CIRCLE 50,50 1\n"
    "LINE 1,1 2,2 'MK 3,3\n"
    "\n"
    "U\n"
    "SAVEAS \"%2\"\n"
    "QUIT\n").arg(makes, drawing)));
  start(script);
  EXPECT_EQ(finish(), 0) << printed();
  EXPECT_TRUE((out + err).contains(QByteArray("Undo LINE"))) << printed();
  EXPECT_EQ(entitiesOf(drawingSummary(drawing)).join(u'|').toStdString(), "CIRCLE 0 50,50 1") << printed();
}

// An add-on that runs commands of its own when it hears a CIRCLE start, one given whole and one
// left waiting for its value: neither takes the script's lines, which go to the CIRCLE and the
// commands after it; the one left waiting is cancelled when the notice is over.
TEST_F(AddOnLibraryProcess, CommandsAnAddOnRunsOnACommandsStartTakeNoScriptLines)
{
  const QString notice = library(QStringLiteral("kvt_notice.so"));
  ASSERT_TRUE(QFile::exists(notice)) << notice.toStdString();
  const QString drawing = work.filePath(QStringLiteral("notice.dxf"));
  const QString script = work.filePath(QStringLiteral("notice.scr"));
  ASSERT_TRUE(writeTextFile(script, QStringLiteral(
    "ADDONLOAD \"%1\"\n"
    "CIRCLE\n"
    "5,5\n"
    "1\n"
    "LINE 0,0 10,0\n"
    "\n"
    "(princ (strcat \"USERI=\" (itoa (getvar \"USERI1\")) \",\" (itoa (getvar \"USERI2\"))))\n"
    "SAVEAS \"%2\"\n"
    "QUIT\n").arg(notice, drawing)));
  start(script);
  EXPECT_EQ(finish(), 0) << printed();
  EXPECT_EQ(entitiesOf(drawingSummary(drawing)), (QStringList{"CIRCLE 0 5,5 1", "LINE 0 0,0 10,0"})) << printed();
  EXPECT_TRUE((out + err).contains(QByteArray("USERI=7,0"))) << printed();
}
