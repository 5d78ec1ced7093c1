// The diagnostic files of a crash report: a drawing's history file, the variables file and the
// test report, whose values are escaped.
#include "CFxCrashReportFiles.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Crash report files are written into a temporary folder and read back, as lines through this
// helper or as parsed XML. The writers return the path of the file they made, or an empty string
// when they made none, and the tests pass that path on for reading. An unreadable file gives an
// empty list, so callers assert the number of lines before indexing. They ask for a minimum only,
// because a closing newline leaves an extra empty entry after the split.
QStringList linesOf(const QString& path)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    return {};
  return QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'));
}

TEST(CrashReportFiles, FolderSettingsEndInExactlyOneSeparator)
{
  // An empty setting stays empty; adding a separator would turn it into the root folder.
  EXPECT_EQ(CFxCrashReportFiles::Folder(QString()), QString());
  EXPECT_EQ(CFxCrashReportFiles::Folder("/tmp/logs"), "/tmp/logs/");
  EXPECT_EQ(CFxCrashReportFiles::Folder("/tmp/logs///"), "/tmp/logs/");
}

TEST(CrashReportFiles, DrawingHistoryIsNamedUpToTheFirstDotAndDescribesTheFile)
{
  QTemporaryDir dir;
  // Two dots tell the two rules apart: the report's name stops at the first one, giving plan.txt,
  // while the extension is what follows the last, dwg.
  const QString drawing = dir.filePath("plan.v2.dwg");
  QFile file(drawing);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // 1024 * 1024 bytes are exactly the 1 MB expected below.
  file.write(QByteArray(1024 * 1024, 'x'));
  // Closing flushes the buffered bytes, so the size on disk is complete before it is measured.
  file.close();
  CFxCrashReportFiles::DrawingFacts facts;
  facts.path = drawing;
  facts.version = "2010";
  facts.savedByVersion = "2013";
  facts.active = true;
  facts.history = "LINE\nCIRCLE\n";
  const QString written = CFxCrashReportFiles::WriteDrawingHistory(dir.path(), facts);
  EXPECT_EQ(written, QDir::toNativeSeparators(dir.filePath("plan.txt")));
  const QStringList lines = linesOf(written);
  ASSERT_GE(lines.size(), 10);
  EXPECT_EQ(lines[0], "File Name : plan");
  EXPECT_EQ(lines[1], "File Path : " + drawing);
  EXPECT_EQ(lines[2], "File Extension : dwg");
  EXPECT_EQ(lines[3], "File Version: 2010");
  EXPECT_EQ(lines[4], "File SavedByVersion: 2013");
  EXPECT_EQ(lines[5], "File Size : 1 MB");
  EXPECT_EQ(lines[6], "Was Active : True");
  EXPECT_EQ(lines[7], "History : ");
  // The history text follows its heading as it is, so its own newlines put each command on a
  // separate line.
  EXPECT_EQ(lines[8], "LINE");
  EXPECT_EQ(lines[9], "CIRCLE");
}

TEST(CrashReportFiles, AnEmptyOrMissingDrawingFileHasSizeZero)
{
  QTemporaryDir dir;
  QFile empty(dir.filePath("empty.dxf"));
  ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  empty.close();
  // A missing drawing still gets its history file, since that goes into the folder given and only
  // the size is taken from the drawing.
  for (const QString& name : { QStringLiteral("empty.dxf"), QStringLiteral("missing.dxf") }) {
    CFxCrashReportFiles::DrawingFacts facts;
    facts.path = dir.filePath(name);
    const QStringList lines = linesOf(CFxCrashReportFiles::WriteDrawingHistory(dir.path(), facts));
    ASSERT_GE(lines.size(), 8) << name.toStdString();
    EXPECT_EQ(lines[5], "File Size : 0 MB");
    // The active flag was not set in the facts, so this is its default.
    EXPECT_EQ(lines[6], "Was Active : False");
  }
}

TEST(CrashReportFiles, AFolderThatCannotBeWrittenLeavesTheFileOut)
{
  CFxCrashReportFiles::DrawingFacts facts;
  facts.path = "/nowhere/plan.dwg";
  // The folder is not created on demand; the empty path is the only sign of failure.
  EXPECT_TRUE(CFxCrashReportFiles::WriteDrawingHistory("/nowhere/at/all", facts).isEmpty());
  EXPECT_TRUE(CFxCrashReportFiles::WriteVariables("/nowhere/at/all", {}).isEmpty());
}

TEST(CrashReportFiles, VariablesFileHasItsFiveLines)
{
  QTemporaryDir dir;
  CFxCrashReportFiles::Variables variables;
  // Four different numbers, so that two values written under each other's names would be noticed.
  variables.language = 3;
  variables.debugMode = 8192;
  variables.displayOptions = 16;
  variables.devOptions = 1;
  const QString written = CFxCrashReportFiles::WriteVariables(dir.path(), variables);
  ASSERT_FALSE(written.isEmpty());
  const QStringList lines = linesOf(written);
  ASSERT_GE(lines.size(), 5);
  // The locale depends on the machine running the test, so only the label is compared.
  EXPECT_TRUE(lines[0].startsWith("System locale: "));
  EXPECT_EQ(lines[1], "LANGUAGE = 3");
  EXPECT_EQ(lines[2], "DEBUGMODE = 8192");
  EXPECT_EQ(lines[3], "DISPLAYOPTIONS = 16");
  EXPECT_EQ(lines[4], "DEVOPTIONS = 1");
}

TEST(CrashReportFiles, TestReportOnlyInAnExistingFolderAndWellFormed)
{
  QTemporaryDir dir;
  // The report is skipped when its folder does not exist; the writer does not make it.
  EXPECT_TRUE(CFxCrashReportFiles::WriteTestReport(dir.filePath("VexilATF"), true, "X").isEmpty());
  EXPECT_FALSE(QFile::exists(dir.filePath("VexilATF/crash.xml")));

  QDir(dir.path()).mkdir("VexilATF");
  // These characters would break the XML if written raw. Parsing undoes the escaping, so the text
  // read back must equal this name exactly.
  const QString name = "<LINE & \"ARC\">";
  const QString written = CFxCrashReportFiles::WriteTestReport(dir.filePath("VexilATF"), true, name);
  ASSERT_FALSE(written.isEmpty());
  QFile file(written);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QDomDocument doc;
  QString error;
  ASSERT_TRUE(doc.setContent(&file, &error)) << error.toStdString();
  const QDomElement root = doc.documentElement();
  EXPECT_EQ(root.tagName(), "crash_report");
  EXPECT_EQ(root.attribute("written_by"), "CFxApplication::CrashCallback()");
  EXPECT_FALSE(root.firstChildElement("time").text().isEmpty());
  EXPECT_EQ(root.firstChildElement("active_command").text(), name);

  // Without a command context there is no active-command element.
  CFxCrashReportFiles::WriteTestReport(dir.filePath("VexilATF"), false, QString());
  // The second report has replaced the first under the same path. The file was read to its end, so
  // it is reopened to parse from the start.
  file.close();
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  ASSERT_TRUE(doc.setContent(&file));
  EXPECT_TRUE(doc.documentElement().firstChildElement("active_command").isNull());
}

} // namespace
