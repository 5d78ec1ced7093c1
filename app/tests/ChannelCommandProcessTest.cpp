// Command lines that another program of the user sends through the single-instance channel,
// on a display of the program's own: after a LISP expression that runs a command to its end,
// the drawing still answers every later line, the unknown command with its message as well.
#include "TestSupport.h"
#include "CFxInstanceChannel.h"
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

class ChannelCommandProcess : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(display.ok());
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::copy(vxtest::dataPath("plan.dxf"), dir.filePath("plan.dxf")));
    QDir().mkpath(dir.filePath("home"));
    env = vxprocess::freshHome(dir.filePath("home"));
    env.remove("QT_QPA_PLATFORM");
    env.insert("DISPLAY", display.name());
  }
  void TearDown() override
  {
    if (vexil.state() != QProcess::NotRunning) {
      vexil.kill();
      vexil.waitForFinished();
    }
  }

  // Sends a line on the channel of the program's display and waits until the program has
  // written the text after it (false when it did not within the time).
  bool typeAndWait(const QByteArray& line, const QByteArray& answer)
  {
    const qsizetype before = err.count(answer);
    const bool sent = vxprocess::sendCommandOn(display.name(), line);
    if (!sent)
      return false;
    QElapsedTimer timer;
    timer.start();
    while (err.count(answer) == before && timer.elapsed() < 15000 && vexil.state() == QProcess::Running) {
      vexil.waitForReadyRead(100);
      err += vexil.readAllStandardError();
    }
    return err.count(answer) > before;
  }

  vxtest::VirtualDisplay display{ 320, 40 };  // a range apart from the other whole-program tests
  QTemporaryDir dir;
  QProcessEnvironment env;
  QProcess vexil;
  QByteArray err;
};

TEST_F(ChannelCommandProcess, LinesAfterALispCommandAreStillAnswered)
{
  vexil.setProcessEnvironment(env);
  vexil.setWorkingDirectory(dir.path());
  vexil.start(vxtest::binDir() + "/vexil", { "-nologo", dir.filePath("plan.dxf") });
  ASSERT_TRUE(vexil.waitForStarted());
  ASSERT_TRUE(vxprocess::waitForOutput(vexil, err, "Current drawing: " + dir.filePath("plan.dxf").toUtf8(), 30000))
    << err.toStdString();
  QThread::msleep(1500);

  ASSERT_TRUE(typeAndWait("(command \"_LINE\" \"1,2\" \"3,4\" \"\") ", "\nnil")) << err.toStdString();
  // An unknown command, then a LISP expression and another command: each is answered.
  EXPECT_TRUE(typeAndWait("NOSUCHCOMMAND", "Unrecognized command NOSUCHCOMMAND")) << err.toStdString();
  EXPECT_TRUE(typeAndWait("(princ \"still-here\") ", "still-here")) << err.toStdString();
  EXPECT_TRUE(typeAndWait("(command \"_LINE\" \"5,6\" \"7,8\" \"\") ", "\nnil")) << err.toStdString();
}

} // namespace
