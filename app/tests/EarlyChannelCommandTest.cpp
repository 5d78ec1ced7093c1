// Command lines that another program sends through the single-instance channel as soon as the
// program listens, before its first drawing is open: they wait for that drawing and then run
// in it, in the order they came; none is dropped.
#include "TestSupport.h"
#include "CFxEarlyCommandStrings.h"
#include "VexilProcessSupport.h"
#include "VirtualDisplay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Starts the program on the display and sends lines from the moment it answers on its channel
// until it reports its drawing; every line it took must run, in the order sent. Answers
// whether a line was taken before the drawing was reported.
bool sendFromTheStart(const vxtest::VirtualDisplay& display, const QTemporaryDir& dir)
{
  QProcessEnvironment env = vxprocess::freshHome(dir.filePath("home"));
  env.remove("QT_QPA_PLATFORM");
  env.insert("DISPLAY", display.name());
  QProcess vexil;
  vexil.setProcessEnvironment(env);
  vexil.setWorkingDirectory(dir.path());
  vexil.start(vxtest::binDir() + "/vexil", { "-nologo", dir.filePath("plan.dxf") });
  if (!vexil.waitForStarted()) {
    ADD_FAILURE() << "the program did not start";
    return false;
  }
  QByteArray err;
  QList<QByteArray> delivered;
  bool early = false;
  QElapsedTimer timer;
  timer.start();
  while (!err.contains("Current drawing: ") && delivered.size() < 100 && timer.elapsed() < vxtest::kHangMs
         && vexil.state() == QProcess::Running) {
    const QByteArray mark = "early-" + QByteArray::number(delivered.size());
    if (vxprocess::sendCommandOn(display.name(), "(princ \"" + mark + "\") ")) {
      delivered << mark;
      // The report is written before anything that runs after it answers.
      err += vexil.readAllStandardError();
      early = early || !err.contains("Current drawing: ");
    } else {
      QThread::msleep(2);
    }
    vexil.waitForReadyRead(1);
    err += vexil.readAllStandardError();
  }
  EXPECT_FALSE(delivered.isEmpty()) << "the program never answered on its channel";
  if (!delivered.isEmpty())
    EXPECT_TRUE(vxprocess::waitForOutput(vexil, err, delivered.last())) << err.toStdString();
  qsizetype previous = -1;
  for (const QByteArray& mark : std::as_const(delivered)) {
    const qsizetype at = err.indexOf(mark);
    EXPECT_GT(at, previous) << mark.toStdString() << " missing or out of order:\n" << err.toStdString();
    previous = std::max(previous, at);
  }
  EXPECT_TRUE(vxprocess::sendCommandOn(display.name(), "QUIT"));
  if (!vexil.waitForFinished(30000)) {
    ADD_FAILURE() << "QUIT did not end the program";
    vexil.kill();
    vexil.waitForFinished();
  }
  return early;
}

TEST(EarlyChannelCommand, LinesSentBeforeTheFirstDrawingRunInItInOrder)
{
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QFile::copy(vxtest::dataPath("plan.dxf"), dir.filePath("plan.dxf")));
  // Whether the channel is served before the drawing opens depends on the start-up's timing:
  // the program is started again until a line came that early.
  bool early = false;
  for (int attempt = 0; attempt < 6 && !early && !HasFailure(); ++attempt) {
    QDir(dir.filePath("home")).removeRecursively();
    QDir().mkpath(dir.filePath("home"));
    early = sendFromTheStart(display, dir);
  }
  EXPECT_TRUE(early) << "no line reached the program before its drawing";
}

TEST(EarlyChannelCommand, WaitingStringsAreBoundedAndTakenOldestFirst)
{
  CFxEarlyCommandStrings early;
  for (int i = 0; i < CFxEarlyCommandStrings::kMaxCount; ++i)
    ASSERT_TRUE(early.Hold(CFxString(QString::number(i))));
  EXPECT_FALSE(early.Hold(CFxString(QStringLiteral("one too many"))));
  EXPECT_EQ(early.Count(), CFxEarlyCommandStrings::kMaxCount);
  EXPECT_EQ(early.TakeFirst().toQString(), QStringLiteral("0"));
  EXPECT_EQ(early.TakeFirst().toQString(), QStringLiteral("1"));
  EXPECT_TRUE(early.Hold(CFxString(QStringLiteral("later"))));
  while (early.Count() > 1)
    early.TakeFirst();
  EXPECT_EQ(early.TakeFirst().toQString(), QStringLiteral("later"));
  EXPECT_TRUE(early.IsEmpty());
  EXPECT_TRUE(early.TakeFirst().isEmpty());
}

} // namespace
