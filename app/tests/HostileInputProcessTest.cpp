// The whole program against hostile input that used to end it or lose data: a script that runs
// itself, a script with a LISP line longer than any read buffer, LISP programs that grow a
// string or a list for ever, a damaged drawing opened with no screen, a damaged proxy file and
// a proxy password that is not written to disk, PDF underlays whose file is missing, damaged
// or short of the page.
#include "PdfFile.h"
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
  EXPECT_TRUE(vxprocess::waitForOutput(process, err, notOpened)) << printed();
  EXPECT_TRUE(err.contains(why)) << printed();
  ASSERT_TRUE(vxprocess::sendQuit()) << printed();
  EXPECT_EQ(finish(), 0) << printed();
}

// A PDF file of one page, 2 by 1 inches, whose left half is red.
QByteArray onePagePdf()
{
  const QByteArray content = "1 0 0 rg 0 0 72 72 re f\n";
  const QList<QByteArray> objects = { "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 144 72] /Contents 4 0 R /Resources << >> >>",
                                      "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream" };
  return vxtest::PdfOf(objects);
}

// A drawing whose PDF underlays show a good page, a missing file, a file that is no PDF and a
// page the file does not have: each one that cannot be shown is told, the drawing opens, and
// QUIT, with a page rendered and kept, ends the program.
TEST_F(HostileInputProcess, PdfUnderlaysThatCannotBeShownAreToldAndQuitEnds)
{
  const QString good = work.filePath(QStringLiteral("good.pdf"));
  const QString junk = work.filePath(QStringLiteral("junk.pdf"));
  const QString missing = work.filePath(QStringLiteral("missing.pdf"));
  {
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(onePagePdf());
  }
  ASSERT_TRUE(writeTextFile(junk, QStringLiteral("%PDF-1.4\nnot really\n")));
  struct Underlay
  {
    QString file;
    int page;
  } underlays[] = { { good, 1 }, { missing, 1 }, { junk, 1 }, { good, 9 } };
  QString objects, entities;
  int handle = 0x40;
  for (const Underlay& u : underlays) {
    objects += QStringLiteral("0\nPDFDEFINITION\n5\n%1\n330\nC\n100\nAcDbUnderlayDefinition\n1\n%2\n2\n%3\n")
                   .arg(handle, 0, 16).arg(u.file).arg(u.page);
    entities += QStringLiteral("0\nPDFUNDERLAY\n5\n%1\n8\n0\n100\nAcDbUnderlayReference\n340\n%2\n10\n%3\n20\n0\n30\n0\n"
                               "41\n10\n42\n10\n43\n10\n50\n0\n280\n2\n281\n100\n282\n0\n")
                    .arg(handle + 0x100, 0, 16).arg(handle, 0, 16).arg(30 * (handle - 0x40));
    ++handle;
  }
  const QString drawing = work.filePath(QStringLiteral("underlays.dxf"));
  ASSERT_TRUE(writeTextFile(drawing, QStringLiteral("0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nC\n100\nAcDbDictionary\n") + objects
                                         + QStringLiteral("0\nENDSEC\n0\nSECTION\n2\nENTITIES\n") + entities
                                         + QStringLiteral("0\nENDSEC\n0\nEOF\n")));
  const QString script = work.filePath(QStringLiteral("underlays.scr"));
  ASSERT_TRUE(writeTextFile(script, QStringLiteral("FILEDIA 0\nOPEN \"%1\"\n(princ \"AFTER-OPEN\")\nQUIT\n").arg(drawing)));
  start(script);
  EXPECT_EQ(finish(), 0) << printed();
  const QByteArray all = out + err;
  EXPECT_TRUE(all.contains("AFTER-OPEN")) << printed();
  for (const QString& told : { QStringLiteral("The PDF file \"%1\" of an underlay is not found").arg(missing),
                               QStringLiteral("\"%1\" cannot be read as a PDF file").arg(junk),
                               QStringLiteral("The PDF file \"%1\" has no page 9").arg(good) })
    EXPECT_TRUE(all.contains(told.toUtf8())) << told.toStdString() << "\n" << printed();
  // The good page is shown without a word, and what Poppler finds wrong stays out of the output.
  EXPECT_FALSE(all.contains(QStringLiteral("\"%1\" has no page 1").arg(good).toUtf8())) << printed();
  EXPECT_FALSE(all.contains("trailer")) << printed();
}

// With no screen no one can answer a dialog either: the save dialog of a drawing that has no
// name yet closes as Cancel, says what it asked, saves nothing, and the next lines are answered.
TEST_F(HostileInputProcess, ASaveDialogWithNoScreenClosesAsCancelAndSaysWhatItAsked)
{
  process.start(vxtest::binDir() + QStringLiteral("/vexil"), {QStringLiteral("-nologo")});
  ASSERT_TRUE(process.waitForStarted());
  ASSERT_TRUE(vxprocess::waitForOutput(process, err, "Current drawing:")) << printed();
  ASSERT_TRUE(vxprocess::sendCommandOn(qEnvironmentVariable("DISPLAY"), "QSAVE")) << printed();
  EXPECT_TRUE(vxprocess::waitForOutput(process, err, "Save Drawing As: ")) << printed();
  EXPECT_TRUE(err.contains("NONAME_1.dxf")) << "the name the dialog offered\n" << printed();
  ASSERT_TRUE(vxprocess::sendCommandOn(qEnvironmentVariable("DISPLAY"), "(princ \"AFTER-DIALOG\")")) << printed();
  EXPECT_TRUE(vxprocess::waitForOutput(process, err, "AFTER-DIALOG")) << printed();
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
