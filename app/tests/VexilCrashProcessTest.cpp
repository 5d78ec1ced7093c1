// The whole program crashing with two changed drawings open, on a display of its own, by SIGSEGV
// sent from outside. Each drawing gets a line typed by another program of the user (through
// the single-instance channel, as LISP that ends the command). The user answers Yes to each
// recovery question and OK to the last message; afterwards the crash report is there with its
// stack trace, both drawings are saved under their recovery names beside their own files,
// readable by ezdxf with the changes made, and the drawings' own files are untouched. (A real
// fault with changed drawings, and the final message's text, are tested in the crash-time save
// tests, where the message boxes can be read.)
#include "TestSupport.h"
#include "CFxInstanceChannel.h"
#include "VexilProcessSupport.h"
#include "VirtualDisplay.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

namespace {

QByteArray digest(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

// What ezdxf reads of a drawing, one fact per line (empty when it cannot read it).
QString summary(const QString& path)
{
  QProcess p;
  p.start("/usr/bin/python3", { vxtest::dataPath("drawing_summary.py"), path });
  p.waitForFinished(60000);
  return p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

class CrashProcess : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(display.ok());
    ASSERT_TRUE(dir.isValid());
    for (const char* name : { "first.dxf", "second.dxf" })
      ASSERT_TRUE(QFile::copy(vxtest::dataPath("plan.dxf"), dir.filePath(name)));
    QDir().mkpath(dir.filePath("home"));
    QDir().mkpath(dir.filePath("tmp"));
    env = vxprocess::freshHome(dir.filePath("home"));
    env.remove("QT_QPA_PLATFORM");
    env.insert("DISPLAY", display.name());
    env.insert("TMPDIR", dir.filePath("tmp"));
  }
  // A command line typed by another program of the user, run in the active drawing.
  // The program listens on the channel of its own display, so the line is sent as from there.
  bool type(const QByteArray& line) const { return vxprocess::sendCommandOn(display.name(), line); }

  // Draws a line in the active drawing through LISP, which ends the command; true once the
  // expression has answered.
  bool drawLine(const QByteArray& from, const QByteArray& to)
  {
    const qsizetype answered = err.count("\nnil");
    if (!type("(command \"_LINE\" \"" + from + "\" \"" + to + "\" \"\") "))
      return false;
    QElapsedTimer timer;
    timer.start();
    while (err.count("\nnil") == answered && timer.elapsed() < vxtest::kHangMs && vexil.state() == QProcess::Running) {
      vexil.waitForReadyRead(100);
      err += vexil.readAllStandardError();
    }
    return err.count("\nnil") > answered;
  }

  // Starts the program with first.dxf and waits until its window takes input.
  void startWithFirst()
  {
    vexil.setProcessEnvironment(env);
    vexil.setWorkingDirectory(dir.path());
    vexil.start(vxtest::binDir() + "/vexil", { "-nologo", dir.filePath("first.dxf") });
    ASSERT_TRUE(vexil.waitForStarted());
    ASSERT_TRUE(waitFor("Current drawing: " + dir.filePath("first.dxf").toUtf8())) << err.toStdString();
    display.settle();
  }

  // Starts the program with first.dxf, hands it second.dxf as a second start does, and draws
  // one line into each drawing.
  void startWithTwoChangedDrawings()
  {
    original = summary(dir.filePath("first.dxf"));
    ASSERT_FALSE(original.isEmpty());
    firstBefore = digest(dir.filePath("first.dxf"));
    secondBefore = digest(dir.filePath("second.dxf"));

    startWithFirst();
    if (HasFatalFailure())
      return;
    ASSERT_TRUE(drawLine("1,2", "3,4")) << err.toStdString();

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(vxtest::binDir() + "/vexil", { dir.filePath("second.dxf") });
    ASSERT_TRUE(second.waitForFinished(30000));
    ASSERT_TRUE(waitFor("Current drawing: " + dir.filePath("second.dxf").toUtf8())) << err.toStdString();
    display.settle();
    ASSERT_TRUE(drawLine("5,6", "7,8")) << err.toStdString();
  }

  // After the crash: the report, both recovery files with their drawing's change, the own
  // files untouched, the end message.
  void expectReportAndRecoveredDrawings(const char* signalName)
  {
    answerAlertsUntilTheEnd();
    ASSERT_EQ(vexil.state(), QProcess::NotRunning) << err.toStdString();
    err += vexil.readAllStandardError();
    EXPECT_EQ(vexil.exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(err.contains("Crash report written to")) << err.toStdString();
    // A question for each drawing, then the final message.
    EXPECT_EQ(answered.size(), 3);

    // The report lies in the profile's temporary-files folder, inside the system's.
    QStringList reports;
    QDirIterator it(dir.filePath("tmp"), { "*-crash-*.xml" }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
      reports << it.next();
    ASSERT_EQ(reports.size(), 1) << err.toStdString();
    QFile report(reports.front());
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QByteArray reportText = report.readAll();
    EXPECT_TRUE(reportText.contains(QByteArray("name=\"") + signalName + "\"")) << reportText.toStdString();
    EXPECT_TRUE(reportText.contains("<frame ")) << reportText.toStdString();

    const QString day = QDate::currentDate().toString(Qt::ISODate);
    const struct
    {
      const char* name;
      const char* line;
    } drawings[] = { { "first", "LINE 0 1,2 3,4" }, { "second", "LINE 0 5,6 7,8" } };
    for (const auto& d : drawings) {
      const QString recovery = dir.filePath(QString(d.name) + "_recover_" + day + ".dxf");
      ASSERT_TRUE(QFile::exists(recovery)) << recovery.toStdString() << '\n' << err.toStdString();
      QStringList expected = original.split('\n', Qt::SkipEmptyParts);
      expected << d.line;
      expected.sort();
      EXPECT_EQ(summary(recovery).split('\n', Qt::SkipEmptyParts), expected) << recovery.toStdString();
    }
    EXPECT_EQ(digest(dir.filePath("first.dxf")), firstBefore);
    EXPECT_EQ(digest(dir.filePath("second.dxf")), secondBefore);
    EXPECT_EQ(QDir(dir.path()).entryList({ "*.lck" }), QStringList());
  }

  void TearDown() override
  {
    if (vexil.state() != QProcess::NotRunning) {
      vexil.kill();
      vexil.waitForFinished();
    }
  }

  bool waitFor(const QByteArray& text, int ms = vxtest::kHangMs) { return vxprocess::waitForOutput(vexil, err, text, ms); }

  // Answers the crash-time messages until the program has ended: Return takes each box's first
  // button (Yes for the questions, OK for the last message). A key that arrives before its box
  // has the focus is lost, so a box still there is answered again: but only once the program
  // has handled the key, since a second key sent while a loaded machine is still closing the
  // box would answer the next box, one the test never saw.
  void answerAlertsUntilTheEnd()
  {
    QElapsedTimer timer;
    timer.start();
    while (vexil.state() != QProcess::NotRunning && timer.elapsed() < vxtest::kHangMs) {
      const QString box = visibleAlert();
      if (!box.isEmpty()) {
        answered.insert(box);
        display.run("xdotool", { "windowactivate", "--sync", box });
        display.run("xdotool", { "key", "--window", box, "Return" });
        // The next box may come as the same window.
        display.settled();
      }
      vexil.waitForFinished(300);
    }
  }

  QString visibleAlert()
  {
    return display.run("xdotool", { "search", "--onlyvisible", "--name", "Alert" }).section('\n', 0, 0);
  }

  vxtest::VirtualDisplay display;
  QTemporaryDir dir;
  QProcessEnvironment env;
  QProcess vexil;
  QByteArray err;
  QString original;
  QByteArray firstBefore;
  QByteArray secondBefore;
  QSet<QString> answered;  // the message boxes seen
};

// A drawing changed by commands typed on the command line, then a crash while a LINE waits for
// its next point: the drawing's history file holds the typed commands with their answers, and
// the test report names the running command.
TEST_F(CrashProcess, TheHistoryFileHoldsTheTypedCommandsAndTheReportTheRunningOne)
{
  QDir().mkpath(dir.filePath("tmp/VexilATF"));
  QFile::setPermissions(dir.filePath("tmp/VexilATF"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  startWithFirst();
  if (HasFatalFailure())
    return;
  auto type = [&](const QString& text) {
    display.run("xdotool", { "type", "--delay", "40", "--", text });
    display.run("xdotool", { "key", "Return" });
    display.settle();
  };
  type("LINE");
  type("1,2");
  type("3,4");
  type("");
  type("LINE");
  type("5,6");
  ASSERT_TRUE(waitFor("Specify next point")) << err.toStdString();
  ::kill(pid_t(vexil.processId()), SIGSEGV);
  answerAlertsUntilTheEnd();
  ASSERT_EQ(vexil.state(), QProcess::NotRunning) << err.toStdString();

  const QStringList histories = vxprocess::filesNamed(dir.filePath("tmp"), "first.txt");
  ASSERT_EQ(histories.size(), 1) << err.toStdString();
  QFile history(histories.front());
  ASSERT_TRUE(history.open(QIODevice::ReadOnly | QIODevice::Text));
  const QString text = QString::fromUtf8(history.readAll());
  EXPECT_TRUE(text.contains("File Name : first")) << text.toStdString();
  const QString afterHeading = text.section("History : \n", 1);
  const QStringList lines = afterHeading.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2) << text.toStdString();
  EXPECT_TRUE(QRegularExpression("^LINE 1(\\.0*)?,2(\\.0*)?(,0(\\.0*)?)? 3(\\.0*)?,4").match(lines[0]).hasMatch()) << lines[0].toStdString();
  EXPECT_TRUE(QRegularExpression("^LINE 5(\\.0*)?,6").match(lines[1]).hasMatch()) << lines[1].toStdString();

  QFile report(dir.filePath("tmp/VexilATF/crash.xml"));
  ASSERT_TRUE(report.open(QIODevice::ReadOnly)) << err.toStdString();
  const QByteArray reportText = report.readAll();
  EXPECT_TRUE(QRegularExpression("<active_command>_?LINE</active_command>").match(QString::fromUtf8(reportText)).hasMatch())
      << reportText.toStdString();
}

TEST_F(CrashProcess, SignalFromOutsideLeavesAReportAndBothChangedDrawingsUnderRecoveryNames)
{
  startWithTwoChangedDrawings();
  if (HasFatalFailure())
    return;
  ::kill(pid_t(vexil.processId()), SIGSEGV);
  expectReportAndRecoveredDrawings("SIGSEGV");
}

// The desktop's logout (SIGTERM) with two changed drawings: the program asks nothing and ends as QUIT does, with 0; each changed drawing is in its
// recovery file beside its own, which stays untouched, the log says which went where, no lock
// is left, the profile is written; the next start tells of the recovery files once.
TEST_F(CrashProcess, LogoutSavesTheChangedDrawingsUnderRecoveryNamesAndEndsAsQuitDoes)
{
  startWithTwoChangedDrawings();
  if (HasFatalFailure())
    return;
  ::kill(pid_t(vexil.processId()), SIGTERM);
  ASSERT_TRUE(vexil.waitForFinished(90000)) << err.toStdString();
  err += vexil.readAllStandardError();
  EXPECT_EQ(vexil.exitStatus(), QProcess::NormalExit) << err.toStdString();
  EXPECT_EQ(vexil.exitCode(), 0) << err.toStdString();
  EXPECT_TRUE(visibleAlert().isEmpty());
  const QString day = QDate::currentDate().toString(Qt::ISODate);
  const struct
  {
    const char* name;
    const char* line;
  } drawings[] = { { "first", "LINE 0 1,2 3,4" }, { "second", "LINE 0 5,6 7,8" } };
  QStringList recoveries;
  for (const auto& d : drawings) {
    const QString recovery = dir.filePath(QString(d.name) + "_recover_" + day + ".dxf");
    recoveries << recovery;
    ASSERT_TRUE(QFile::exists(recovery)) << recovery.toStdString() << '\n' << err.toStdString();
    EXPECT_TRUE(err.contains(("Ending at SIGTERM: the changes to " + dir.filePath(QString(d.name) + ".dxf") +
                              " were saved in " + recovery).toUtf8()))
        << err.toStdString();
    QStringList expected = original.split('\n', Qt::SkipEmptyParts);
    expected << d.line;
    expected.sort();
    EXPECT_EQ(summary(recovery).split('\n', Qt::SkipEmptyParts), expected) << recovery.toStdString();
  }
  EXPECT_EQ(digest(dir.filePath("first.dxf")), firstBefore);
  EXPECT_EQ(digest(dir.filePath("second.dxf")), secondBefore);
  EXPECT_EQ(QDir(dir.path()).entryList({ "*.lck" }), QStringList());
  QDirIterator reports(dir.filePath("tmp"), { "*-crash-*.xml" }, QDir::Files, QDirIterator::Subdirectories);
  EXPECT_FALSE(reports.hasNext()) << "a logout is no crash";

  // The next start names the recovery files, once.
  err.clear();
  startWithFirst();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(waitFor("The last run was ended by the desktop with unsaved changes")) << err.toStdString();
  for (const QString& recovery : recoveries)
    EXPECT_TRUE(waitFor(recovery.toUtf8())) << recovery.toStdString();
  // A closed terminal (SIGHUP) with nothing changed: nothing is saved, the end is as clean.
  ::kill(pid_t(vexil.processId()), SIGHUP);
  ASSERT_TRUE(vexil.waitForFinished(90000)) << err.toStdString();
  err += vexil.readAllStandardError();
  EXPECT_EQ(vexil.exitStatus(), QProcess::NormalExit) << err.toStdString();
  EXPECT_EQ(vexil.exitCode(), 0) << err.toStdString();
  EXPECT_TRUE(err.contains("Ending at SIGHUP: no drawing had unsaved changes.")) << err.toStdString();
  EXPECT_EQ(QDir(dir.path()).entryList({ "*.lck" }), QStringList());
  err.clear();
  startWithFirst();
  ASSERT_FALSE(HasFatalFailure());
  vexil.kill();
  vexil.waitForFinished();
  err += vexil.readAllStandardError();
  EXPECT_FALSE(err.contains("The last run was ended by the desktop")) << "told twice: " << err.toStdString();
}

} // namespace

// The display server ending under the running program with a changed drawing: the windowing
// library ends the process with exit code 1, and the program ends there without a crash (no
// pure virtual call in the static destruction) and without a crash report.
TEST_F(CrashProcess, ALostDisplayEndsTheProgramWithoutACrash)
{
  startWithFirst();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(drawLine("1,2", "3,4")) << err.toStdString();
  display.kill();
  ASSERT_TRUE(vexil.waitForFinished(30000)) << err.toStdString();
  err += vexil.readAllStandardError();
  EXPECT_EQ(vexil.exitStatus(), QProcess::NormalExit) << err.toStdString();
  EXPECT_EQ(vexil.exitCode(), 1) << err.toStdString();
  EXPECT_FALSE(err.contains("pure virtual")) << err.toStdString();
  EXPECT_FALSE(err.contains("crash report")) << err.toStdString();
  QDirIterator it(dir.filePath("tmp"), { "*-crash-*.xml" }, QDir::Files, QDirIterator::Subdirectories);
  EXPECT_FALSE(it.hasNext());
}
