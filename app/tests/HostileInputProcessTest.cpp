// The whole program against hostile input that used to end it or lose data: a script that runs
// itself, a script with a LISP line longer than any read buffer, LISP programs that grow a
// string or a list for ever, a damaged drawing opened with no screen, a damaged proxy file and
// a proxy password that is not written to disk.
#include "TestSupport.h"
#include "VexilProcessSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using vxprocess::filesNamed;
using vxprocess::writeTextFile;

namespace {

using HostileInputProcess = vxprocess::ScriptProcess;

QByteArray readAll(const QString& path)
{
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(HostileInputProcess, AScriptThatRunsItselfStopsAtTheNestingBoundAndTheProgramEnds)
{
  const QString script = work.filePath(QStringLiteral("self.scr"));
  ASSERT_TRUE(writeTextFile(script, QStringLiteral("_LOADSCRIPT \"%1\"\nQUIT\n").arg(script)));
  start(script);
  EXPECT_EQ(finish(), 0) << printed();
  EXPECT_TRUE((out + err).contains("Scripts nested more than 32 deep")) << printed();
}

TEST_F(HostileInputProcess, ALongLispLineRunsWholeAndNoPieceOfItRunsAsACommand)
{
  // Cut at any read buffer, the tail of the string would be typed as the command QUIT before
  // the length is printed.
  const QString script = work.filePath(QStringLiteral("long.scr"));
  ASSERT_TRUE(writeTextFile(script, QStringLiteral("(setq s \"%1\")\n(princ (strcat \"LENGTH=\" (itoa (strlen s))))\nQUIT\n")
                                        .arg(QString(20000, QLatin1Char('x')) + QStringLiteral(" QUIT"))));
  start(script);
  EXPECT_EQ(finish(), 0) << printed();
  EXPECT_TRUE((out + err).contains("LENGTH=20005")) << printed();
}

// Each runaway stops with a LISP error long before the machine's memory is at risk (they used to
// take many gigabytes before "insufficient memory"); the drawing, the session and the next
// expressions are unharmed.
TEST_F(HostileInputProcess, RunawayLispProgramsStopWithAnErrorAndTheSessionGoesOn)
{
  const QString drawing = work.filePath(QStringLiteral("kept.dxf"));
  const QString script = work.filePath(QStringLiteral("runaway.scr"));
  ASSERT_TRUE(writeTextFile(script, QStringLiteral("CIRCLE 5,5 1\n"
                                                   "(setq s \"x\")\n"
                                                   "(while t (setq s (strcat s s)))\n"
                                                   "(setq l nil)\n"
                                                   "(while t (setq l (cons 1 l)))\n"
                                                   "(princ (strcat \"ALIVE=\" (itoa (strlen s))))\n"
                                                   "(setq l nil s nil)\n"
                                                   "CIRCLE 1,1 2\n"
                                                   "SAVEAS \"%1\"\n"
                                                   "QUIT\n")
                                    .arg(drawing)));
  start(script);
  EXPECT_EQ(finish(180000), 0) << printed();
  const QString output = QString::fromUtf8(out + err);
  EXPECT_TRUE(output.contains(QStringLiteral("; error: string too long"))) << printed();
  EXPECT_TRUE(output.contains(QStringLiteral("; error: out of LISP memory"))) << printed();
  EXPECT_FALSE(output.contains(QStringLiteral("insufficient memory"))) << printed();
  EXPECT_TRUE(output.contains(QStringLiteral("ALIVE=67108864"))) << printed();
  EXPECT_EQ(vxprocess::entitiesOf(vxprocess::drawingSummary(drawing)),
            (QStringList{"CIRCLE 0 1,1 2", "CIRCLE 0 5,5 1"}))
      << printed();
}

// With no screen no one can answer a message box: a damaged drawing opened by a script or named
// on the command line is told, with its name and why it was not opened, and the script goes on.
TEST_F(HostileInputProcess, ADamagedDrawingOpenedWithNoScreenIsToldAndTheScriptGoesOn)
{
  const QString damaged = work.filePath(QStringLiteral("damaged.dxf"));
  ASSERT_TRUE(writeTextFile(damaged, QStringLiteral("  0\nSECTION\n  2\nENTITIES\n  0\nLINE\nnot a group code\n8\n"
                                                    "  0\nENDSEC\n  0\nEOF\n")));
  const QByteArray notOpened = QStringLiteral("The drawing \"%1\" was not opened.").arg(damaged).toUtf8();
  const QByteArray why = "bad group code at line 7";
  const QString script = work.filePath(QStringLiteral("open.scr"));
  ASSERT_TRUE(writeTextFile(script, QStringLiteral("FILEDIA 0\nOPEN \"%1\"\n(princ \"AFTER-OPEN\")\nQUIT\n").arg(damaged)));
  start(script);
  EXPECT_EQ(finish(), 0) << printed();
  EXPECT_TRUE((out + err).contains(notOpened)) << printed();
  EXPECT_TRUE((out + err).contains(why)) << printed();
  EXPECT_TRUE((out + err).contains("AFTER-OPEN")) << printed();

  out.clear();
  err.clear();
  process.start(vxtest::binDir() + QStringLiteral("/vexil"), {QStringLiteral("-nologo"), damaged});
  ASSERT_TRUE(process.waitForStarted());
  EXPECT_TRUE(vxprocess::waitForOutput(process, err, notOpened, 30000)) << printed();
  EXPECT_TRUE(err.contains(why)) << printed();
  ASSERT_TRUE(vxprocess::sendQuit()) << printed();
  EXPECT_EQ(finish(), 0) << printed();
}

// With no screen no one can answer a dialog either: the save dialog of a drawing that has no
// name yet closes as Cancel, says what it asked, saves nothing, and the next lines are answered.
TEST_F(HostileInputProcess, ASaveDialogWithNoScreenClosesAsCancelAndSaysWhatItAsked)
{
  process.start(vxtest::binDir() + QStringLiteral("/vexil"), {QStringLiteral("-nologo")});
  ASSERT_TRUE(process.waitForStarted());
  ASSERT_TRUE(vxprocess::waitForOutput(process, err, "Current drawing:", 30000)) << printed();
  ASSERT_TRUE(vxprocess::sendCommandOn(qEnvironmentVariable("DISPLAY"), "QSAVE")) << printed();
  EXPECT_TRUE(vxprocess::waitForOutput(process, err, "Save Drawing As: ", 30000)) << printed();
  EXPECT_TRUE(err.contains("NONAME_1.dxf")) << "the name the dialog offered\n" << printed();
  ASSERT_TRUE(vxprocess::sendCommandOn(qEnvironmentVariable("DISPLAY"), "(princ \"AFTER-DIALOG\")")) << printed();
  EXPECT_TRUE(vxprocess::waitForOutput(process, err, "AFTER-DIALOG", 30000)) << printed();
  EXPECT_TRUE(filesNamed(work.path(), QStringLiteral("*.dxf")).isEmpty()) << printed();
  ASSERT_TRUE(vxprocess::sendQuit()) << printed();
  EXPECT_EQ(finish(), 0) << printed();
}

TEST_F(HostileInputProcess, ADamagedProxyFileIsKeptAsBadAndAPasswordIsNeverWritten)
{
  const QString script = work.filePath(QStringLiteral("quit.scr"));
  ASSERT_TRUE(writeTextFile(script, QStringLiteral("QUIT\n")));
  start(script);
  ASSERT_EQ(finish(), 0) << printed();
  const QStringList files = filesNamed(home.path(), QStringLiteral("ProxyServerConfig.xml"));
  ASSERT_EQ(files.size(), 1) << printed();
  const QString proxy = files.front();

  // A damaged file: kept aside with a message, and a good file written at the end.
  const QByteArray damaged = "<proxy_config><host>half";
  ASSERT_TRUE(writeTextFile(proxy, QString::fromLatin1(damaged)));
  out.clear();
  err.clear();
  start(script);
  ASSERT_EQ(finish(), 0) << printed();
  EXPECT_TRUE((out + err).contains("The proxy settings could not be read")) << printed();
  EXPECT_EQ(readAll(proxy + QStringLiteral(".bad")), damaged);
  EXPECT_TRUE(readAll(proxy).contains("<type>2</type>")) << readAll(proxy).constData();

  // A hand-written proxy is kept with its user, encrypted; its password lasts for the run only.
  ASSERT_TRUE(writeTextFile(proxy, QStringLiteral("<proxy_config><type>3</type><host>p.example</host><port>8080</port>"
                                                   "<user>jo</user><password>secret</password></proxy_config>\n")));
  start(script);
  ASSERT_EQ(finish(), 0) << printed();
  const QByteArray after = readAll(proxy);
  EXPECT_TRUE(after.contains("<host>p.example</host>")) << after.constData();
  EXPECT_TRUE(after.contains("<password></password>")) << after.constData();
  EXPECT_FALSE(after.contains("<user>jo</user>")) << after.constData();
  EXPECT_TRUE(after.contains("<user>")) << after.constData();
  EXPECT_FALSE(after.contains("secret")) << after.constData();
}

} // namespace
