// Command lines that another program of the user sends through the single-instance channel,
// on a display of the program's own: after a LISP expression that runs a command to its end,
// the drawing still answers every later line, the unknown command with its message as well;
// once the last drawing is closed, a line that needs one is refused with a message, not lost.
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

  // Starts the program on the drawing and waits until it is ready for input.
  void startWithPlan()
  {
    vexil.setProcessEnvironment(env);
    vexil.setWorkingDirectory(dir.path());
    vexil.start(vxtest::binDir() + "/vexil", { "-nologo", dir.filePath("plan.dxf") });
    ASSERT_TRUE(vexil.waitForStarted());
    ASSERT_TRUE(vxprocess::waitForOutput(vexil, err, "Current drawing: " + dir.filePath("plan.dxf").toUtf8()))
      << err.toStdString();
    display.settle();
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
    while (err.count(answer) == before && timer.elapsed() < vxtest::kHangMs && vexil.state() == QProcess::Running) {
      vexil.waitForReadyRead(100);
      err += vexil.readAllStandardError();
    }
    return err.count(answer) > before;
  }

  vxtest::VirtualDisplay display;
  QTemporaryDir dir;
  QProcessEnvironment env;
  QProcess vexil;
  QByteArray err;
};

TEST_F(ChannelCommandProcess, LinesAfterALispCommandAreStillAnswered)
{
  ASSERT_NO_FATAL_FAILURE(startWithPlan());

  ASSERT_TRUE(typeAndWait("(command \"_LINE\" \"1,2\" \"3,4\" \"\") ", "\nnil")) << err.toStdString();
  // An unknown command, then a LISP expression and another command: each is answered.
  EXPECT_TRUE(typeAndWait("NOSUCHCOMMAND", "Unrecognized command NOSUCHCOMMAND")) << err.toStdString();
  EXPECT_TRUE(typeAndWait("(princ \"still-here\") ", "still-here")) << err.toStdString();
  EXPECT_TRUE(typeAndWait("(command \"_LINE\" \"5,6\" \"7,8\" \"\") ", "\nnil")) << err.toStdString();
}

TEST_F(ChannelCommandProcess, LinesThatNeedADrawingAreRefusedAloudOnceTheLastOneIsClosed)
{
  ASSERT_NO_FATAL_FAILURE(startWithPlan());

  ASSERT_TRUE(vxprocess::sendCommandOn(display.name(), "_CLOSE"));
  // A LISP line runs while the drawing is open; once it is closed the sender hears "not handled".
  bool refused = false;
  QElapsedTimer timer;
  timer.start();
  while (!refused && timer.elapsed() < vxtest::kHangMs && vexil.state() == QProcess::Running) {
    refused = !vxprocess::sendCommandOn(display.name(), "(princ \"probe\") ");
    vexil.waitForReadyRead(200);
    err += vexil.readAllStandardError();
  }
  ASSERT_TRUE(refused) << "the drawing did not close or the line was taken:\n" << err.toStdString();
  EXPECT_TRUE(vxprocess::waitForOutput(vexil, err, "no drawing is open: (princ \"probe\")"))
    << err.toStdString();

  // A command too: refused and named in the message.
  EXPECT_FALSE(vxprocess::sendCommandOn(display.name(), "_LINE 1,2 3,4 "));
  EXPECT_TRUE(vxprocess::waitForOutput(vexil, err, "no drawing is open: _LINE 1,2 3,4")) << err.toStdString();

  // A command that runs without a drawing still runs.
  EXPECT_TRUE(vxprocess::sendCommandOn(display.name(), "QUIT"));
  EXPECT_TRUE(vexil.waitForFinished(30000)) << err.toStdString();
}

} // namespace

namespace {
// A command fed over several typed expressions: each expression's value is shown once, when it
// ends. The first one's "nil" comes before the command's first prompt, not late, as an extra
// line, when the command it left waiting ends.
TEST_F(ChannelCommandProcess, EachTypedExpressionShowsItsValueOnceWhenItEnds)
{
  ASSERT_NO_FATAL_FAILURE(startWithPlan());
  const qsizetype start = err.size();
  // A line that leaves its command waiting is not reported as handled to the sender; the
  // program echoes a prompt once the next line comes: each step waits for its own "nil".
  for (const char* line : { "(command \"_LINE\") ", "(command \"0,0\") ", "(command \"10,10\") ",
                            "(command \"\") " })
    typeAndWait(line, "nil");
  typeAndWait("(princ \"MARK\") ", "\"MARK\"");
  const QByteArray shown = err.mid(start);
  const qsizetype firstPrompt = shown.indexOf("Specify first point:");
  ASSERT_GE(firstPrompt, 0) << shown.toStdString();
  EXPECT_EQ(shown.left(firstPrompt).count("nil"), 1) << shown.toStdString();
  EXPECT_EQ(shown.count("nil"), 4) << shown.toStdString();
  const qsizetype lastPrompt = shown.lastIndexOf("[Undo/Close]");
  EXPECT_EQ(shown.mid(lastPrompt, shown.indexOf("MARK") - lastPrompt).count("nil"), 1) << shown.toStdString();
}
} // namespace

namespace {
// A line that opens a drawing and goes on: what follows the drawing's name runs in the drawing
// it opened, which is the active one by then, not in the drawing the line was sent to.
TEST_F(ChannelCommandProcess, WhatFollowsAnOpenRunsInTheDrawingItOpened)
{
  ASSERT_TRUE(QFile::copy(vxtest::dataPath("plan.dxf"), dir.filePath("second.dxf")));
  ASSERT_NO_FATAL_FAILURE(startWithPlan());
  // (A file name runs to the end of its line.)
  const QByteArray line = "_OPEN " + dir.filePath("second.dxf").toUtf8()
                          + "\n(princ (strcat \"NOW-\" (getvar \"DWGNAME\"))) ";
  ASSERT_TRUE(typeAndWait(line, "NOW-")) << err.toStdString();
  EXPECT_TRUE(err.contains("NOW-second.dxf")) << err.toStdString();
  EXPECT_FALSE(err.contains("NOW-plan.dxf")) << err.toStdString();
  // The drawing stays open and active, whatever the input after the opening answered.
  EXPECT_TRUE(typeAndWait("(princ (strcat \"STILL-\" (getvar \"DWGNAME\"))) ", "STILL-second.dxf"))
      << err.toStdString();
}
} // namespace
