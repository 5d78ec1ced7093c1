// An add-on unloaded in the whole program, run by a script with no screen to answer: its image
// tracker (painted over the drawing until then), its hooks and its commands go with it, and
// the program goes on drawing, changing and saving. And a fault in a tracker's painting, with a
// changed drawing open, still leaves the crash report and the drawing under its recovery name.
#include "FreshHome.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kAddOn = QStringLiteral(VX_BIN_DIR "/../tests/addons/kvt_leaves.so");

class AddOnUnloadProcess : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(home.isValid() && work.isValid());
    ASSERT_TRUE(QFile::exists(kAddOn)) << kAddOn.toStdString();
    QDir(work.path()).mkpath(QStringLiteral("tmp"));
    QProcessEnvironment env = vxtest::FreshHome(home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TMPDIR"), work.filePath(QStringLiteral("tmp")));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(work.path());
  }
  void TearDown() override
  {
    if (process.state() != QProcess::NotRunning) {
      process.kill();
      process.waitForFinished();
    }
  }
  // Runs the script's lines to the program's end: true when it ended by itself in time.
  bool run(const QString& lines)
  {
    const QString script = work.filePath(QStringLiteral("run.scr"));
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly))
      return false;
    file.write(lines.toUtf8());
    file.close();
    process.start(QStringLiteral(VX_BIN_DIR "/vexil"), {QStringLiteral("-nologo"), QStringLiteral("-b"), script});
    if (!process.waitForFinished(vxtest::kHangMs))
      return false;
    printed = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    return true;
  }
  // The script's start: a drawing saved as plan.dxf, changed since, the add-on loaded and what
  // it installs in place, painted at least once.
  QString start() const
  {
    return QStringLiteral("SAVEAS \"%1\"\nLINE 0,0 100,100\n\nADDONLOAD \"%2\"\n"
                          "(princ (strcat \"\\nINSTALLED=\" (itoa (leaves-install))))\nZOOM E\nREDRAW\n"
                          "(princ (strcat \"\\nPAINTED=\" (itoa (min 1 (leaves-painted)))))\n")
        .arg(work.filePath(QStringLiteral("plan.dxf")), kAddOn);
  }

  QTemporaryDir home;
  QTemporaryDir work;
  QProcess process;
  QString printed;
};

TEST_F(AddOnUnloadProcess, WhatAnUnloadedAddOnLeftIsGoneAndTheProgramGoesOn)
{
  ASSERT_TRUE(run(start() + QStringLiteral("(leaves-define 200)\nADDONUNLOAD \"%1\"\nREDRAW\nZOOM E\n"
                                           "CIRCLE 5,5 1\n(princ (strcat \"\\nGONE=\" (if (null c:leaves7) \"1\" \"0\")))\n"
                                           "(princ \"\\nSTILL DRAWING\")\n"
                                           "SAVEAS \"%2\"\nQUIT\n")
                                .arg(kAddOn, work.filePath(QStringLiteral("after.dxf")))))
      << printed.toStdString();
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << printed.toStdString();
  EXPECT_EQ(process.exitCode(), 0) << printed.toStdString();
  EXPECT_TRUE(printed.contains(QStringLiteral("INSTALLED=15"))) << printed.toStdString();
  EXPECT_TRUE(printed.contains(QStringLiteral("PAINTED=1"))) << printed.toStdString();
  EXPECT_TRUE(printed.contains(QStringLiteral("STILL DRAWING"))) << printed.toStdString();
  // Its functions went with it.
  EXPECT_TRUE(printed.contains(QStringLiteral("GONE=1"))) << printed.toStdString();
  QFile after(work.filePath(QStringLiteral("after.dxf")));
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_TRUE(after.readAll().contains("CIRCLE"));
}

TEST_F(AddOnUnloadProcess, AFaultInATrackersPaintingLeavesTheReportAndTheChangedDrawing)
{
  ASSERT_TRUE(run(start() + QStringLiteral("(leaves-arm)\nREDRAW\nZOOM E\n(princ \"\\nNOT REACHED\")\nQUIT\n")))
      << printed.toStdString();
  EXPECT_EQ(process.exitStatus(), QProcess::CrashExit) << printed.toStdString();
  EXPECT_FALSE(printed.contains(QStringLiteral("NOT REACHED"))) << printed.toStdString();
  EXPECT_TRUE(printed.contains(QStringLiteral("Crash report written to"))) << printed.toStdString();
  const QStringList recovered = QDir(work.path()).entryList({QStringLiteral("plan_recover_*.dxf")}, QDir::Files);
  ASSERT_EQ(recovered.size(), 1) << printed.toStdString();
  QFile file(QDir(work.path()).filePath(recovered.first()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("LINE")) << "the change made before the fault";
}

} // namespace
