// The service start-up and shutdown of the real program: build/bin/vexil started as a process
// on the offscreen platform, each run in a home folder of its own. The order of the start-up
// steps is read from the "main: " timings that "perfmon" prints; the saved profile shows the
// orderly shutdown; a copy of the installation without one module shows the module rules.
#include "CFxInstanceChannel.h"
#include "TestSupport.h"
#include "VexilProcessSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QByteArray kModuleFailure = "Failed to load modules. The application will close.";

using vxprocess::filesNamed;
using vxprocess::freshHome;
using vxprocess::sendQuit;
using vxprocess::waitForOutput;

// The files of that name below the folder.
bool copyTree(const QString& from, const QString& to)
{
  QDir().mkpath(to);
  const QDir source(from);
  for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QString target = to + QLatin1Char('/') + entry.fileName();
    if (entry.isDir() ? !copyTree(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
      return false;
  }
  return true;
}

// The labels of the timings, in the order the program first started them.
QStringList timingLabels(const QByteArray& err)
{
  // A report may follow command-line output that ends without a line feed.
  static const QRegularExpression line(QStringLiteral("(main: .*): [0-9.]+ ms \\(\\d+ runs\\)$"));
  QStringList labels;
  for (const QByteArray& l : err.split('\n')) {
    const QRegularExpressionMatch m = line.match(QString::fromUtf8(l).trimmed());
    if (m.hasMatch())
      labels << m.captured(1);
  }
  return labels;
}

struct ProgramRun
{
  QProcess process;
  QByteArray err;
};

TEST(VexilStartup, StepsRunInOrderAndTheProfileIsSavedAtTheEnd)
{
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  ProgramRun run;
  run.process.setProcessEnvironment(freshHome(home.path()));
  run.process.start(vxtest::binDir() + QStringLiteral("/vexil"), { QStringLiteral("-nologo"), QStringLiteral("-perfmon") });
  ASSERT_TRUE(run.process.waitForStarted());
  ASSERT_TRUE(waitForOutput(run.process, run.err, "Current drawing:")) << run.err.toStdString();
  // The profile files made at the first start are removed under the running program: the ones
  // found after the end are the shutdown's.
  const QStringList made = filesNamed(home.path(), QStringLiteral("profile_fixed.xml"))
      + filesNamed(home.path(), QStringLiteral("profile.xml"));
  EXPECT_FALSE(made.isEmpty());
  for (const QString& file : made)
    ASSERT_TRUE(QFile::remove(file));
  ASSERT_TRUE(sendQuit());
  ASSERT_TRUE(run.process.waitForFinished(15000));
  run.err += run.process.readAllStandardError();
  EXPECT_EQ(run.process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(run.process.exitCode(), 0) << run.err.toStdString();
  EXPECT_FALSE(run.err.contains(kModuleFailure));

  const QStringList labels = timingLabels(run.err);
  const QStringList steps = { "main: application.initialize", "main: registerResource",
                              "main: splash.showMessage", "main: InitializeDWGDirect",
                              "main: fxMFCUIImpl, fxExtendedApiImpl", "main: pMainWindow",
                              "main: CFxDriverBlacklist", "main: CFxAcSignCoreBlacklist",
                              "main: fxMFCUIImpl.Initialize", "main: pMainWindow->show" };
  qsizetype previous = -1;
  for (const QString& step : steps) {
    const qsizetype at = labels.indexOf(step);
    EXPECT_GT(at, previous) << step.toStdString() << " in " << labels.join(u'|').toStdString();
    previous = at;
  }
  // "nologo": no splash picture.
  EXPECT_FALSE(labels.contains(QStringLiteral("main: doSplash")));

  EXPECT_EQ(filesNamed(home.path(), QStringLiteral("profile_fixed.xml")).size(), 1) << home.path().toStdString();
  EXPECT_EQ(filesNamed(home.path(), QStringLiteral("profile.xml")).size(), 1) << home.path().toStdString();
}

// A copy of the installation without one module: a counted module ends the program after one
// message (exit code 0, orderly shutdown, profiles saved); any other is missed silently.
// The message needs no command to answer it: without the drawing commands (QUIT among them)
// the program ends just the same.
TEST(VexilStartup, MissingModuleEndsTheProgramOnlyWhenItCounts)
{
  const struct { const char* module; bool counted; } cases[] = {
    { "FxDrawingCommands", true },
    { "FxGripPoints", true },
    { "FxConstraints", false },
    { "Fx3DMouse", false },
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.module);
    QTemporaryDir install;
    QTemporaryDir home;
    ASSERT_TRUE(install.isValid() && home.isValid());
    ASSERT_TRUE(copyTree(vxtest::binDir(), install.filePath(QStringLiteral("bin"))));
    ASSERT_TRUE(copyTree(vxtest::binDir() + QStringLiteral("/../Default Files"),
                         install.filePath(QStringLiteral("Default Files"))));
    ASSERT_TRUE(QFile::remove(install.filePath(QStringLiteral("bin/%1_3.05_9.so").arg(QLatin1String(c.module)))));

    ProgramRun run;
    run.process.setProcessEnvironment(freshHome(home.path()));
    run.process.start(install.filePath(QStringLiteral("bin/vexil")), { QStringLiteral("-nologo") });
    ASSERT_TRUE(run.process.waitForStarted());
    if (c.counted) {
      // With no screen no one can answer the message: it is closed as its OK closes it, and
      // the start-up then ends the program without its main window.
      ASSERT_TRUE(waitForOutput(run.process, run.err, kModuleFailure)) << run.err.toStdString();
    } else {
      ASSERT_TRUE(waitForOutput(run.process, run.err, "Current drawing:")) << run.err.toStdString();
      ASSERT_TRUE(sendQuit());
    }
    // (A program that has ended already is no longer waited for.)
    ASSERT_TRUE(run.process.state() == QProcess::NotRunning || run.process.waitForFinished(15000));
    run.err += run.process.readAllStandardError();
    EXPECT_EQ(run.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process.exitCode(), 0) << run.err.toStdString();
    EXPECT_EQ(run.err.count(kModuleFailure), c.counted ? 1 : 0) << run.err.toStdString();
    EXPECT_EQ(run.err.contains("Current drawing:"), !c.counted) << run.err.toStdString();
    EXPECT_EQ(filesNamed(home.path(), QStringLiteral("profile_fixed.xml")).size(), 1);
  }
}

// Loading the profiles happens before any window exists: a value the profile holds out of its
// range and a profile file that cannot be read are reported on the command line once it exists,
// each once, and the program goes on with the default.
TEST(VexilStartup, ProfileProblemsReachTheCommandLineOnce)
{
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const auto runOnce = [&](ProgramRun& run) {
    run.process.setProcessEnvironment(freshHome(home.path()));
    run.process.start(vxtest::binDir() + QStringLiteral("/vexil"), { QStringLiteral("-nologo") });
    ASSERT_TRUE(run.process.waitForStarted());
    ASSERT_TRUE(waitForOutput(run.process, run.err, "Current drawing:")) << run.err.toStdString();
    ASSERT_TRUE(sendQuit());
    ASSERT_TRUE(run.process.waitForFinished(15000));
    run.err += run.process.readAllStandardError();
    EXPECT_EQ(run.process.exitCode(), 0) << run.err.toStdString();
  };
  {
    ProgramRun first;
    runOnce(first);
    EXPECT_FALSE(first.err.contains("The profile")) << first.err.toStdString();
  }
  const QStringList profiles = filesNamed(home.path(), QStringLiteral("profile.xml"));
  ASSERT_EQ(profiles.size(), 1);
  QFile file(profiles[0]);

  // A line weight no drawing knows.
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QString xml = QString::fromUtf8(file.readAll());
  file.close();
  static const QRegularExpression lwdefault(QStringLiteral("<setting name=\"LWDEFAULT\"[^>]*/>"));
  xml.remove(lwdefault);
  const qsizetype variables = xml.indexOf(QStringLiteral("<group name=\"variables\">"));
  ASSERT_GE(variables, 0) << xml.toStdString();
  xml.insert(xml.indexOf(QLatin1Char('>'), variables) + 1,
             QStringLiteral("<setting name=\"LWDEFAULT\" type=\"QString\" value=\"24061\"/>"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(xml.toUtf8());
  file.close();
  {
    ProgramRun run;
    runOnce(run);
    EXPECT_EQ(run.err.count("The profile's value \"24061\" of LWDEFAULT is not valid; LWDEFAULT is set to 25."), 1)
        << run.err.toStdString();
  }

  // A profile file cut in the middle of an element.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("<?xml version=\"1.0\"?>\n<settings>\n  <group name=\"variables\">\n    <setting name=\"x\" <\n");
  file.close();
  {
    ProgramRun run;
    runOnce(run);
    EXPECT_EQ(run.err.count("could not be read"), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("Its default settings are used")) << run.err.toStdString();
  }
}

// A switch that takes a value, given another switch in its place, keeps waiting for its value
// and the switch given in its place is lost: the user is told which argument was refused.
TEST(VexilStartup, ASwitchGivenInPlaceOfAValueIsReported)
{
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const QString script = home.filePath(QStringLiteral("quit.scr"));
  ASSERT_TRUE(vxprocess::writeTextFile(script, QStringLiteral("QUIT\n")));
  ProgramRun run;
  run.process.setProcessEnvironment(freshHome(home.path()));
  run.process.start(vxtest::binDir() + QStringLiteral("/vexil"),
                    { QStringLiteral("-nologo"), QStringLiteral("-b"), script, QStringLiteral("-p"),
                      QStringLiteral("-s"), QStringLiteral("Work") });
  ASSERT_TRUE(run.process.waitForStarted());
  ASSERT_TRUE(run.process.waitForFinished(30000));
  run.err += run.process.readAllStandardError();
  EXPECT_EQ(run.process.exitCode(), 0) << run.err.toStdString();
  EXPECT_EQ(run.err.count("Invalid arguments for parameter -s"), 1) << run.err.toStdString();
  EXPECT_FALSE(run.err.contains("Invalid arguments for parameter -b")) << run.err.toStdString();
}

} // namespace

// The start maps no library it does not use: the cipher library is loaded when a cipher is
// first needed (a drawing's password, the proxy's stored credentials), not at every start, and
// the OpenGL view's libraries at the first OpenGL view.
TEST(VexilStartup, TheCipherLibraryIsNotMappedAtStart)
{
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  ProgramRun run;
  run.process.setProcessEnvironment(freshHome(home.path()));
  run.process.start(vxtest::binDir() + QStringLiteral("/vexil"), { QStringLiteral("-nologo") });
  ASSERT_TRUE(run.process.waitForStarted());
  ASSERT_TRUE(waitForOutput(run.process, run.err, "Current drawing:")) << run.err.toStdString();
  QFile maps(QStringLiteral("/proc/%1/maps").arg(run.process.processId()));
  ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
  const QByteArray mapped = maps.readAll();
  EXPECT_TRUE(mapped.contains("libvexilcore.so")); // the file names what the process maps
  EXPECT_FALSE(mapped.contains("libcrypto.so"));
  // The OpenGL view's module and Qt's OpenGL libraries come with the first OpenGL view.
  EXPECT_FALSE(mapped.contains("vexil_glview.so"));
  EXPECT_FALSE(mapped.contains("libQt6OpenGL"));
  ASSERT_TRUE(sendQuit());
  ASSERT_TRUE(run.process.waitForFinished(15000));
}

// The file-location defaults hand the temporary folder to the service object, which keeps a
// marker file open there while the program runs and removes it at the end.
TEST(VexilStartup, TheTemporaryFolderHoldsAMarkerFileWhileTheProgramRuns)
{
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const QString tmp = home.filePath(QStringLiteral("tmp"));
  ASSERT_TRUE(QDir().mkpath(tmp));
  ProgramRun run;
  QProcessEnvironment env = freshHome(home.path());
  env.insert(QStringLiteral("TMPDIR"), tmp);
  run.process.setProcessEnvironment(env);
  run.process.start(vxtest::binDir() + QStringLiteral("/vexil"), { QStringLiteral("-nologo") });
  ASSERT_TRUE(run.process.waitForStarted());
  ASSERT_TRUE(waitForOutput(run.process, run.err, "Current drawing:")) << run.err.toStdString();
  const QStringList markers = filesNamed(tmp, QStringLiteral("*.tmp"));
  ASSERT_EQ(markers.size(), 1) << markers.join(u' ').toStdString();
  EXPECT_TRUE(QFileInfo(markers.front()).absolutePath().endsWith(QStringLiteral("_temp"))) << markers.front().toStdString();
  ASSERT_TRUE(sendQuit());
  ASSERT_TRUE(run.process.waitForFinished(15000));
  EXPECT_EQ(run.process.exitCode(), 0) << run.err.toStdString();
  EXPECT_FALSE(QFile::exists(markers.front()));
}
