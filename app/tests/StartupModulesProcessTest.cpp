// A user's own extension module, loaded by the whole program when a drawing starts: listed by
// name in the per-user "startup.rx" beside it, or kept in the profile's application list with
// the reason STARTUP at a path of its own. The module has the command _STARTUPPROBE, which the
// start-up script then runs: loaded, it answers; missing, the command is unknown.
#include "TestSupport.h"
#include "VexilProcessSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kModule = QStringLiteral(VX_BIN_DIR "/../tests/StartupProbe.tx");

bool copyFile(const QString& from, const QString& to)
{
  QDir().mkpath(QFileInfo(to).absolutePath());
  return QFile::copy(from, to);
}

bool writeFile(const QString& path, const QByteArray& text)
{
  QDir().mkpath(QFileInfo(path).absolutePath());
  return vxprocess::writeTextFile(path, QString::fromUtf8(text));
}

class StartupModulesProcess : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(home.isValid() && work.isValid());
    ASSERT_TRUE(QFile::exists(kModule)) << kModule.toStdString();
    ASSERT_TRUE(QFile::copy(vxtest::dataPath("plan.dxf"), work.filePath("plan.dxf")));
    ASSERT_TRUE(writeFile(work.filePath("probe.scr"), "_STARTUPPROBE\n"));
    ASSERT_TRUE(writeFile(work.filePath("quit.scr"), "QUIT\n"));
  }

  // Runs the program with the drawing and a start-up script until it has written the text
  // (or has ended); what it wrote.
  QString run(const QString& script, const QByteArray& until)
  {
    QProcess process;
    process.setProcessEnvironment(vxprocess::freshHome(home.path()));
    process.setWorkingDirectory(work.path());
    process.start(vxtest::binDir() + QStringLiteral("/vexil"),
                  {QStringLiteral("-nologo"), QStringLiteral("-b"), work.filePath(script), work.filePath("plan.dxf")});
    QByteArray err;
    if (process.waitForStarted())
      vxprocess::waitForOutput(process, err, until, 60000);
    if (process.state() != QProcess::NotRunning) {
      process.kill();
      process.waitForFinished();
    }
    return QString::fromUtf8(err + process.readAllStandardError());
  }

  QString userFolder() const { return home.filePath(QStringLiteral(".config/Vexil/1.0.0")); }

  // The probe command runs after the drawing has started; an unknown command or the module's
  // answer ends the script.
  void expectModuleCommandRuns()
  {
    const QString out = run(QStringLiteral("probe.scr"), "\nCurrent drawing: ");
    EXPECT_FALSE(out.contains(QStringLiteral("Unrecognized command STARTUPPROBE"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Not implemented yet"))) << out.toStdString();
  }

  QTemporaryDir home, work;
};

TEST_F(StartupModulesProcess, ModuleNamedInTheUsersStartupListLoadsWithTheDrawing)
{
  ASSERT_TRUE(copyFile(kModule, userFolder() + QStringLiteral("/Support/StartupProbe.tx")));
  ASSERT_TRUE(writeFile(userFolder() + QStringLiteral("/Support/startup.rx"), "StartupProbe\n"));
  expectModuleCommandRuns();
}

TEST_F(StartupModulesProcess, ModuleOfTheProfileWithReasonStartupLoads)
{
  // A first run makes the profile; the module is then added to its application list.
  // It ends by itself (the text waited for never comes).
  EXPECT_TRUE(run(QStringLiteral("quit.scr"), "\x01").contains("QUIT"));
  QString profile;
  QDirIterator it(userFolder() + QStringLiteral("/Profiles"), {QStringLiteral("profile.xml")}, QDir::Files,
                  QDirIterator::Subdirectories);
  if (it.hasNext())
    profile = it.next();
  ASSERT_FALSE(profile.isEmpty());
  QFile file(profile);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QByteArray xml = file.readAll();
  file.close();
  const QString module = work.filePath(QStringLiteral("modules/StartupProbe.tx"));
  ASSERT_TRUE(QDir().mkpath(work.filePath("modules")));
  ASSERT_TRUE(QFile::copy(kModule, module));
  const QByteArray item = QStringLiteral("<group name=\"Applications\"><group name=\"Item1\">"
                                         "<setting name=\"Name\" type=\"QString\" value=\"%1\"/>"
                                         "<setting name=\"Type\" type=\"QString\" value=\"TX\"/>"
                                         "<setting name=\"Reasons\" type=\"QString\" value=\"STARTUP\"/>"
                                         "<setting name=\"File\" type=\"QString\" value=\"%1\"/>"
                                         "</group></group>")
                              .arg(module)
                              .toUtf8();
  ASSERT_FALSE(xml.contains("name=\"Applications\""));
  const qsizetype at = xml.indexOf("<settings>");
  ASSERT_GE(at, 0);
  xml.insert(at + qsizetype(strlen("<settings>")), item);
  ASSERT_TRUE(writeFile(profile, xml));

  expectModuleCommandRuns();
}

} // namespace
