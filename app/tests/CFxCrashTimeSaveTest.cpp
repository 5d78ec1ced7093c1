// The crash-time save in the started services: drawings offered one by one, saved under
// recovery names through their own save, the drawings' files untouched, and a final message
// that says "Saving Completed" only when every save asked for succeeded; and a real fault in a
// process with two changed drawings open, through the crash reporter and the program's callback.
#include "CFxApplicationCrash.h"
#include "CFxCrashManager.h"
#include "CFxCrashTimeSave.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxSystemServicesImpl.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLine.h"
#include "ServiceStartupEnvironment.h"
#include "TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QFile>
#include <QDirIterator>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

namespace {

// Answers each message box as it appears, in order, and keeps their texts.
class BoxAnswerer
{
public:
  explicit BoxAnswerer(QList<QMessageBox::StandardButton> answers) : m_answers(std::move(answers))
  {
    QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
    m_timer.start(20);
  }
  QStringList texts;
  // Writes each box's text on the error stream too (for a process that does not come back).
  void echo() { m_echo = true; }

private:
  void answer()
  {
    QMessageBox* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // Boxes live on the asking function's stack, so one may take an earlier one's address.
    if (!box || !box->isVisible() || box->property("answered").toBool())
      return;
    box->setProperty("answered", true);
    texts << box->text();
    if (m_echo)
      fprintf(stderr, "Box: %s\n", box->text().toUtf8().constData());
    const QMessageBox::StandardButton which = m_answers.isEmpty() ? QMessageBox::Ok : m_answers.takeFirst();
    if (QAbstractButton* button = box->button(which))
      button->click();
    else
      box->reject();
  }
  QList<QMessageBox::StandardButton> m_answers;
  QTimer m_timer;
  bool m_echo = false;
};

// What ezdxf reads of a drawing, one fact per line (empty when it cannot read it).
QStringList summary(const QString& path)
{
  QProcess p;
  p.start("/usr/bin/python3", { vxtest::dataPath("drawing_summary.py"), path });
  p.waitForFinished(60000);
  return p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts) : QStringList();
}

volatile int* volatile g_nowhere = nullptr;

// The fault itself, left to the crash reporter rather than to a sanitizer's check.
__attribute__((no_sanitize("undefined"))) void writeNowhere() { *g_nowhere = 1; }

// Installs the crash reporter as the program does, then writes through a null pointer; the
// user answers Yes, Yes and OK.
void faultWithCrashReporter(const QString& reports)
{
  static const int options[5] = { 1, 2, 3, 0, 0 };
  GetCrashManager()->Install(CFxString("Vexil"), CFxString("1.0"), &CrashCallback, CFxString(), CFxString(), CFxString(),
                             options, nullptr, CFxString(), CFxString(), CFxString(reports), CFxString());
  BoxAnswerer answers({ QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Ok });
  answers.echo();
  writeNowhere();
}

QByteArray digest(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

QString today() { return QDate::currentDate().toString(Qt::ISODate); }

class CrashTimeSave : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_services.Initialize(nullptr, nullptr, nullptr);
    ASSERT_EQ(m_services.InitializationCount(), 1) << m_services.GetStartupError().toStdString();
    ASSERT_TRUE(m_dir.isValid());
  }
  void TearDown() override
  {
    if (CFxDocumentManager* documents = m_services.GetDocumentManager()) {
      while (documents->GetDocumentCount())
        documents->CloseDocument(documents->GetDocument(documents->GetDocumentCount() - 1));
    }
    m_services.Uninitialize();
  }

  // A copy of the fixture drawing under the name, opened and changed by one more line.
  CFxDocument* openChanged(const QString& name)
  {
    const QString path = m_dir.filePath(name);
    if (!QFile::copy(vxtest::dataPath(QStringLiteral("plan.dxf")), path))
      return nullptr;
    CFxDocument* document = m_services.GetDocumentManager()->OpenDocument(CFxString(path), nullptr, 0, OdString());
    if (!document)
      return nullptr;
    CFxDatabase* db = document->GetFxDatabase();
    OdSmartPtr<OdDbBlockTableRecord> model = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdSmartPtr<OdDbLine> line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(1000, 1000, 0));
    line->setEndPoint(OdGePoint3d(2000, 1000, 0));
    model->appendOdDbEntity(line.get());
    return document;
  }

  static int lineCount(const QString& path)
  {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
      return -1;
    // Entities are "  0\nLINE" pairs of a DXF file.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    int count = 0;
    for (int i = 0; i + 1 < lines.size(); ++i)
      if (lines[i].trimmed() == QLatin1String("0") && lines[i + 1].trimmed() == QLatin1String("LINE"))
        ++count;
    return count;
  }

  ServiceStartupEnvironment m_environment;
  CFxSystemServicesImpl m_services;
  QTemporaryDir m_dir;
};

TEST_F(CrashTimeSave, YesForEveryDrawingSavesThemBesideTheirFilesAndSaysCompleted)
{
  ASSERT_NE(openChanged("first.dxf"), nullptr);
  ASSERT_NE(openChanged("second.dxf"), nullptr);
  const QByteArray firstBefore = digest(m_dir.filePath("first.dxf"));
  const QByteArray secondBefore = digest(m_dir.filePath("second.dxf"));
  const int linesBefore = lineCount(m_dir.filePath("first.dxf"));

  BoxAnswerer answers({ QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Ok });
  const CFxCrashTimeSave::Outcome outcome = CFxCrashTimeSave(m_services).Run();

  const QString firstRecovery = m_dir.filePath("first_recover_" + today() + ".dxf");
  const QString secondRecovery = m_dir.filePath("second_recover_" + today() + ".dxf");
  EXPECT_EQ(outcome.saved, QStringList({ firstRecovery, secondRecovery }));
  EXPECT_TRUE(outcome.failed.isEmpty());
  ASSERT_EQ(answers.texts.size(), 3);
  EXPECT_TRUE(answers.texts[0].contains(firstRecovery)) << answers.texts[0].toStdString();
  EXPECT_TRUE(answers.texts[1].contains(secondRecovery));
  EXPECT_TRUE(answers.texts[2].startsWith("Saving Completed.")) << answers.texts[2].toStdString();
  // The recovery files hold the change; the drawings' own files are as they were.
  EXPECT_EQ(lineCount(firstRecovery), linesBefore + 1);
  EXPECT_EQ(lineCount(secondRecovery), linesBefore + 1);
  EXPECT_EQ(digest(m_dir.filePath("first.dxf")), firstBefore);
  EXPECT_EQ(digest(m_dir.filePath("second.dxf")), secondBefore);
  EXPECT_EQ(QDir(m_dir.path()).entryList({ "*.lck" }), QStringList());
}

TEST_F(CrashTimeSave, NoForEveryDrawingWritesNothingAndShowsNoFinalMessage)
{
  ASSERT_NE(openChanged("first.dxf"), nullptr);
  ASSERT_NE(openChanged("second.dxf"), nullptr);
  BoxAnswerer answers({ QMessageBox::No, QMessageBox::No });
  const CFxCrashTimeSave::Outcome outcome = CFxCrashTimeSave(m_services).Run();
  EXPECT_TRUE(outcome.saved.isEmpty());
  EXPECT_TRUE(outcome.failed.isEmpty());
  EXPECT_EQ(answers.texts.size(), 2);
  EXPECT_EQ(QDir(m_dir.path()).entryList({ "*_recover_*" }).size(), 0);
}

TEST_F(CrashTimeSave, WithNoOneToAnswerEveryDrawingIsSavedWithoutABox)
{
  ASSERT_NE(openChanged("first.dxf"), nullptr);
  const int linesBefore = lineCount(m_dir.filePath("first.dxf"));
  BoxAnswerer answers({});
  const CFxCrashTimeSave::Outcome outcome = CFxCrashTimeSave(m_services, true).Run();
  const QString recovery = m_dir.filePath("first_recover_" + today() + ".dxf");
  EXPECT_EQ(outcome.saved, QStringList({ recovery }));
  EXPECT_TRUE(answers.texts.isEmpty());
  EXPECT_EQ(lineCount(recovery), linesBefore + 1);
  // The tests run offscreen: a batch run there has no one to answer, an interactive one does.
  EXPECT_TRUE(CFxCrashTimeSave::NoOneToAnswer(true));
  EXPECT_FALSE(CFxCrashTimeSave::NoOneToAnswer(false));
}

TEST_F(CrashTimeSave, AFailedSaveIsNamedInsteadOfSayingCompleted)
{
  // The recovery name of this drawing is longer than a file name can be.
  const QString longName = QString(236, QLatin1Char('p')) + QStringLiteral(".dxf");
  ASSERT_NE(openChanged("first.dxf"), nullptr);
  ASSERT_NE(openChanged(longName), nullptr);
  BoxAnswerer answers({ QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Ok });
  const CFxCrashTimeSave::Outcome outcome = CFxCrashTimeSave(m_services).Run();
  EXPECT_EQ(outcome.saved.size(), 1);
  ASSERT_EQ(outcome.failed.size(), 1);
  ASSERT_EQ(answers.texts.size(), 3);
  EXPECT_FALSE(answers.texts[2].contains("Saving Completed")) << answers.texts[2].toStdString();
  EXPECT_TRUE(answers.texts[2].contains(outcome.failed[0]));
}

TEST_F(CrashTimeSave, ANeverSavedDrawingIsWrittenAsDxfAndOnlyTheFirstCallOfTheProcessSaves)
{
  CFxDocumentManager* documents = m_services.GetDocumentManager();
  CFxDocument* untitled = documents->NewDocument(CFxString(), 0, OdString(), CFxString());
  ASSERT_NE(untitled, nullptr);
  ASSERT_FALSE(untitled->GetFxDatabase()->IsTitled());
  {
    BoxAnswerer answers({ QMessageBox::Yes, QMessageBox::Ok });
    const CFxCrashTimeSave::Outcome outcome = CFxCrashTimeSave(m_services).RunOnce();
    ASSERT_EQ(outcome.saved.size(), 1);
    EXPECT_TRUE(outcome.saved[0].endsWith("_recover_" + today() + ".dxf")) << outcome.saved[0].toStdString();
    QFile saved(outcome.saved[0]);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("SECTION"));
    saved.close();
    QFile::remove(outcome.saved[0]);
  }
  BoxAnswerer later({});
  EXPECT_TRUE(CFxCrashTimeSave(m_services).RunOnce().saved.isEmpty());
  m_services.SaveDocumentsOnCrash();
  EXPECT_TRUE(later.texts.isEmpty());
}

// The crash-time save runs once per process, so the death test must fork before any other test
// has used it: suites named *DeathTest run first.
class CrashTimeSaveDeathTest : public CrashTimeSave
{
};

TEST_F(CrashTimeSaveDeathTest, RealFaultWithTwoChangedDrawingsLeavesAReportAndBothRecoveryFiles)
{
  ASSERT_NE(openChanged("first.dxf"), nullptr);
  ASSERT_NE(openChanged("second.dxf"), nullptr);
  const QByteArray firstBefore = digest(m_dir.filePath("first.dxf"));
  const QByteArray secondBefore = digest(m_dir.filePath("second.dxf"));
  QStringList expected = summary(m_dir.filePath("first.dxf"));
  ASSERT_FALSE(expected.isEmpty());
  expected << "LINE 0 1000,1000 2000,1000";
  expected.sort();
  const QString reports = m_dir.filePath("reports");
  ASSERT_TRUE(QDir().mkpath(reports));

  // The child writes through a null pointer with the crash reporter installed as the program
  // installs it; the user answers Yes, Yes and OK.
  EXPECT_EXIT(faultWithCrashReporter(reports), ::testing::KilledBySignal(SIGSEGV), "Box: Saving Completed\\.");

  QStringList written;
  QDirIterator it(reports, { "*-crash-*.xml" }, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext())
    written << it.next();
  ASSERT_EQ(written.size(), 1);
  QFile report(written.front());
  ASSERT_TRUE(report.open(QIODevice::ReadOnly));
  EXPECT_TRUE(report.readAll().contains("name=\"SIGSEGV\""));
  for (const char* name : { "first", "second" }) {
    const QString recovery = m_dir.filePath(QString(name) + "_recover_" + today() + ".dxf");
    EXPECT_EQ(summary(recovery), expected) << recovery.toStdString();
  }
  EXPECT_EQ(digest(m_dir.filePath("first.dxf")), firstBefore);
  EXPECT_EQ(digest(m_dir.filePath("second.dxf")), secondBefore);
}

TEST_F(CrashTimeSave, NoDrawingOpenAsksNothing)
{
  BoxAnswerer answers({});
  const CFxCrashTimeSave::Outcome outcome = CFxCrashTimeSave(m_services).Run();
  EXPECT_TRUE(outcome.saved.isEmpty());
  EXPECT_TRUE(answers.texts.isEmpty());
}

} // namespace
