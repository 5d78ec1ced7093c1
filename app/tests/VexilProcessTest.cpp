// Tests of the whole program: build/bin/vexil started as a process on the offscreen platform.
#include "CFxInstanceChannel.h"
#include "TestSupport.h"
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

const QString kId = vxprocess::instanceId();

QString program()
{
    return vxtest::binDir() + QStringLiteral("/vexil");
}

using vxprocess::sendQuit;
using vxprocess::waitForOutput;

class VexilProcess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(program())) << program().toStdString();
        ASSERT_TRUE(home.isValid());
        first.setProcessEnvironment(environment());
        first.setProgram(program());
        first.setArguments({ QStringLiteral("-nologo") });
        first.start();
        ASSERT_TRUE(first.waitForStarted());
        // The start-up drawing event has been handled once the new drawing is current.
        ASSERT_TRUE(waitForOutput(first, firstErr, "Current drawing:")) << firstErr.toStdString();
    }

    void TearDown() override
    {
        if (first.state() != QProcess::NotRunning) {
            first.kill();
            first.waitForFinished();
        }
    }

    void quitFirst()
    {
        ASSERT_TRUE(sendQuit());
        ASSERT_TRUE(first.waitForFinished(15000));
        EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(first.exitCode(), 0) << firstErr.toStdString();
    }

    // The test's own home (the runtime folder stays the test program's, so that QUIT and the
    // second start reach the first instance).
    QProcessEnvironment environment() const { return vxprocess::freshHome(home.path()); }

    QTemporaryDir home;
    QProcess first;
    QByteArray firstErr;
};

TEST_F(VexilProcess, NoLogoStartsAndQuitsCleanly)
{
    quitFirst();
}

TEST_F(VexilProcess, SecondStartWithADrawingHandsTheAbsolutePathToTheFirst)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QFile::copy(vxtest::dataPath(QStringLiteral("plan.dxf")), folder.filePath(QStringLiteral("plan 1.dxf"))));

    QProcess second;
    second.setProcessEnvironment(environment());
    second.setProgram(program());
    second.setArguments({ QStringLiteral("plan 1.dxf") });
    second.setWorkingDirectory(folder.path());
    second.start();
    ASSERT_TRUE(second.waitForFinished(vxtest::kHangMs));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    const QByteArray secondErr = second.readAllStandardError();
    EXPECT_FALSE(secondErr.contains("Current drawing:")) << secondErr.toStdString();
    
    const QByteArray expected = "Current drawing: " + QDir(folder.path()).absoluteFilePath("plan 1.dxf").toUtf8();
    EXPECT_TRUE(waitForOutput(first, firstErr, expected)) << firstErr.toStdString();
    quitFirst();
}

// A second start with a script and a drawing is a batch run of its own: it opens the drawing,
// runs the script (which saves a copy and quits) and ends, and the first instance is not asked.
TEST_F(VexilProcess, SecondStartWithAScriptRunsItItselfAndHandsNothingOff)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QFile::copy(vxtest::dataPath(QStringLiteral("plan.dxf")), folder.filePath(QStringLiteral("plan.dxf"))));
    const QString saved = folder.filePath(QStringLiteral("saved.dxf"));
    QFile script(folder.filePath(QStringLiteral("batch.scr")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("SAVEAS \"%1\"\nQUIT\n").arg(saved).toUtf8());
    script.close();

    QProcess second;
    second.setProcessEnvironment(environment());
    second.setProgram(program());
    second.setArguments({ QStringLiteral("-nologo"), QStringLiteral("-b"), script.fileName(), QStringLiteral("plan.dxf") });
    second.setWorkingDirectory(folder.path());
    second.start();
    ASSERT_TRUE(second.waitForFinished(120000));
    const QByteArray secondErr = second.readAllStandardError();
    EXPECT_EQ(second.exitCode(), 0) << secondErr.toStdString();
    EXPECT_TRUE(secondErr.contains("File name: " + QDir(folder.path()).absoluteFilePath("plan.dxf").toUtf8()))
        << secondErr.toStdString();
    EXPECT_TRUE(QFile::exists(saved)) << secondErr.toStdString();
    firstErr += first.readAllStandardError();
    EXPECT_FALSE(firstErr.contains("plan.dxf")) << firstErr.toStdString();
    quitFirst();
}

TEST_F(VexilProcess, SecondStartWithAMissingDrawingLeavesItToTheFirst)
{
    // The first instance answers at once and reports the missing drawing itself: the later one
    // ends without starting a program of its own.
    QTemporaryDir folder;
    QProcess second;
    second.setProcessEnvironment(environment());
    second.setProgram(program());
    second.setArguments({ QStringLiteral("nowhere.dxf") });
    second.setWorkingDirectory(folder.path());
    second.start();
    ASSERT_TRUE(second.waitForFinished(vxtest::kHangMs));
    EXPECT_EQ(second.exitCode(), 0);
    const QByteArray secondErr = second.readAllStandardError();
    EXPECT_FALSE(secondErr.contains("Current drawing:")) << secondErr.toStdString();
    // The first instance's message box waits for its answer; QUIT answers it, the next one ends
    // the program.
    ASSERT_TRUE(sendQuit());
    if (!first.waitForFinished(3000)) {
        ASSERT_TRUE(sendQuit());
        ASSERT_TRUE(first.waitForFinished(15000));
    }
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_FALSE(firstErr.contains("nowhere.dxf")) << firstErr.toStdString();
}

TEST_F(VexilProcess, SecondStartWithoutADrawingRunsItsOwnInstance)
{
    QProcess second;
    second.setProcessEnvironment(environment());
    second.setProgram(program());
    second.setArguments({ QStringLiteral("-nologo") });
    second.start();
    QByteArray secondErr;
    EXPECT_TRUE(waitForOutput(second, secondErr, "Current drawing:")) << secondErr.toStdString();
    EXPECT_EQ(second.state(), QProcess::Running);

    // Each QUIT reaches one running instance; once it has ended, the next reaches the other.
    ASSERT_TRUE(sendQuit());
    QElapsedTimer timer;
    timer.start();
    while (first.state() != QProcess::NotRunning && second.state() != QProcess::NotRunning && timer.elapsed() < vxtest::kHangMs) {
        first.waitForFinished(50);
        second.waitForFinished(50);
    }
    ASSERT_TRUE(sendQuit());
    EXPECT_TRUE(second.state() == QProcess::NotRunning || second.waitForFinished(vxtest::kHangMs));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(first.state() == QProcess::NotRunning || first.waitForFinished(15000));
    EXPECT_EQ(first.exitCode(), 0);
}

TEST(VexilProgram, PerUserRegistrationWritesAndRemovesTheActivationFiles)
{
    QTemporaryDir home;
    const QProcessEnvironment env = vxtest::FreshHome(home.path());
    const QString data = env.value(QStringLiteral("XDG_DATA_HOME"));
    QProcess reg;
    reg.setProcessEnvironment(env);
    reg.start(program(), { QStringLiteral("-RegServerPerUser") });
    ASSERT_TRUE(reg.waitForFinished(10000));
    EXPECT_EQ(reg.exitCode(), 0) << reg.readAllStandardError().toStdString();
    QFile service(data + QStringLiteral("/dbus-1/services/org.vexil.Vexil.service"));
    ASSERT_TRUE(service.open(QIODevice::ReadOnly));
    EXPECT_TRUE(service.readAll().contains("-embedding"));
    service.close();

    QProcess unreg;
    unreg.setProcessEnvironment(env);
    unreg.start(program(), { QStringLiteral("/unregserverperuser") });
    ASSERT_TRUE(unreg.waitForFinished(10000));
    EXPECT_EQ(unreg.exitCode(), 0);
    const QStringList left = vxprocess::filesNamed(data, QStringLiteral("*"));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
}

TEST(VexilProgram, PerfmonPrintsTheStartUpTimings)
{
    QTemporaryDir home;
    QProcess p;
    p.setProcessEnvironment(vxprocess::freshHome(home.path()));
    p.start(program(), { QStringLiteral("-nologo"), QStringLiteral("/PERFMON") });
    ASSERT_TRUE(p.waitForStarted());
    QByteArray err;
    ASSERT_TRUE(waitForOutput(p, err, "Current drawing:")) << err.toStdString();
    ASSERT_TRUE(sendQuit());
    ASSERT_TRUE(p.waitForFinished(15000));
    err += p.readAllStandardError();
    EXPECT_EQ(p.exitCode(), 0);
    // Timing starts with the switch, so the steps after it are reported.
    EXPECT_TRUE(err.contains("main: application.initialize")) << err.toStdString();
    EXPECT_TRUE(err.contains("main: pMainWindow")) << err.toStdString();
}

TEST(VexilProgram, VexilArgsReplacesTheArguments)
{
    // The switches in VexilArgs take the place of the command line's.
    QProcess p;
    QTemporaryDir home;
    QProcessEnvironment env = vxprocess::freshHome(home.path());
    env.insert(QStringLiteral("VexilArgs"), QStringLiteral("-nologo /perfmon"));
    p.setProcessEnvironment(env);
    p.start(program(), { QStringLiteral("-i") });
    ASSERT_TRUE(p.waitForStarted());
    QByteArray err;
    ASSERT_TRUE(waitForOutput(p, err, "Current drawing:")) << err.toStdString();
    ASSERT_TRUE(sendQuit());
    ASSERT_TRUE(p.waitForFinished(15000));
    err += p.readAllStandardError();
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(err.contains("main: pMainWindow")) << err.toStdString();
}

TEST(VexilProgram, EmptyVexilArgsLeavesNoDrawing)
{
    // Set but empty: the program path and one empty argument, so the drawing named on the
    // real command line is not opened.
    QTemporaryDir folder;
    QFile drawing(folder.filePath(QStringLiteral("real.dxf")));
    ASSERT_TRUE(drawing.open(QIODevice::WriteOnly));
    drawing.close();
    QProcess p;
    QTemporaryDir home;
    QProcessEnvironment env = vxprocess::freshHome(home.path());
    env.insert(QStringLiteral("VexilArgs"), QString());
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder.path());
    p.start(program(), { QStringLiteral("real.dxf") });
    ASSERT_TRUE(p.waitForStarted());
    QByteArray err;
    ASSERT_TRUE(waitForOutput(p, err, "Current drawing:")) << err.toStdString();
    EXPECT_FALSE(err.contains("real.dxf"));
    ASSERT_TRUE(sendQuit());
    ASSERT_TRUE(p.waitForFinished(15000));
    EXPECT_EQ(p.exitCode(), 0);
}

TEST(VexilProgram, TranslationOfTheSystemLanguageIsInstalled)
{
    QProcess p;
    QTemporaryDir home;
    QProcessEnvironment env = vxprocess::freshHome(home.path());
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(program(), { QStringLiteral("-nologo") });
    ASSERT_TRUE(p.waitForStarted());
    QByteArray err;
    ASSERT_TRUE(waitForOutput(p, err, "Current drawing:")) << err.toStdString();
    // A command string from another program that names no command is reported in German.
    EXPECT_EQ(CFxInstanceChannel::send(kId, CFxInstanceChannel::kCommandTag, QByteArray("NOSUCHTHING\0LINE", 16), 5000),
              CFxInstanceChannel::SendResult::Delivered);
    EXPECT_TRUE(waitForOutput(p, err, "Unbekannter Befehl NOSUCHTHING.")) << err.toStdString();
    // The text ends at its first NUL: what follows is not run.
    EXPECT_FALSE(err.contains("LINE")) << err.toStdString();
    ASSERT_TRUE(sendQuit());
    ASSERT_TRUE(p.waitForFinished(15000));
    EXPECT_EQ(p.exitCode(), 0);
}

} // namespace

// A later start that finds an instance holding the id but not listening (one still starting, or
// one whose channel cannot open) waits for it a while, then opens its drawing itself: the
// drawing is never lost.
TEST(VexilProgram, SecondStartThatNobodyAnswersOpensItsDrawingItself)
{
    QTemporaryDir home;
    QTemporaryDir folder;
    ASSERT_TRUE(home.isValid() && folder.isValid());
    ASSERT_TRUE(QFile::copy(vxtest::dataPath(QStringLiteral("plan.dxf")), folder.filePath(QStringLiteral("plan.dxf"))));
    CFxInstanceChannel silent(kId);
    ASSERT_TRUE(silent.hold());

    QProcess second;
    second.setProcessEnvironment(vxprocess::freshHome(home.path()));
    second.setProgram(program());
    second.setArguments({ QStringLiteral("-nologo"), QStringLiteral("plan.dxf") });
    second.setWorkingDirectory(folder.path());
    QElapsedTimer timer;
    timer.start();
    second.start();
    QByteArray err;
    const QByteArray expected = "Current drawing: " + QDir(folder.path()).absoluteFilePath("plan.dxf").toUtf8();
    EXPECT_TRUE(waitForOutput(second, err, expected)) << err.toStdString();
    // It waited for the silent instance first.
    EXPECT_GE(timer.elapsed(), 4000);
    ASSERT_TRUE(sendQuit());
    EXPECT_TRUE(second.waitForFinished(vxtest::kHangMs));
    EXPECT_EQ(second.exitCode(), 0);
}

// A second start names a drawing by a relative name that no file of its folder has: the running
// instance, started in another folder that holds a drawing of that name, is handed the absolute
// name and says that file is missing; it never opens its own folder's drawing in its place.
TEST(VexilProgram, ARelativeNameOfAMissingFileIsHandedOnAbsolute)
{
    vxtest::VirtualDisplay display;
    ASSERT_TRUE(display.ok());
    QTemporaryDir home, firstFolder, secondFolder;
    ASSERT_TRUE(home.isValid() && firstFolder.isValid() && secondFolder.isValid());
    ASSERT_TRUE(QFile::copy(vxtest::dataPath(QStringLiteral("plan.dxf")), firstFolder.filePath(QStringLiteral("same.dxf"))));
    const QProcessEnvironment environment = vxtest::VirtualDisplay::programEnvironment(display.name(), home.path());

    QProcess first;
    first.setProcessEnvironment(environment);
    first.setWorkingDirectory(firstFolder.path());
    first.start(program(), { QStringLiteral("-nologo") });
    QByteArray firstErr;
    ASSERT_TRUE(waitForOutput(first, firstErr, "Current drawing:")) << firstErr.toStdString();

    QProcess second;
    second.setProcessEnvironment(environment);
    second.setWorkingDirectory(secondFolder.path());
    second.start(program(), { QStringLiteral("same.dxf") });
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitCode(), 0);
    const QByteArray secondErr = second.readAllStandardError();
    EXPECT_FALSE(secondErr.contains("Current drawing:")) << "the second start ran a program of its own\n" << secondErr.toStdString();

    // The first instance tells in a box that the drawing is missing.
    QString box;
    vxtest::waitUntil([&] {
        box = display.run(QStringLiteral("xdotool"), { QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                       QStringLiteral("--name"), QStringLiteral("^Error") });
        return !box.isEmpty() || first.state() == QProcess::NotRunning;
    });
    waitForOutput(first, firstErr, "Current drawing: " + firstFolder.path().toUtf8(), 1000);
    EXPECT_FALSE(box.isEmpty()) << "no box said the drawing is missing\n" << firstErr.toStdString();
    EXPECT_FALSE(firstErr.contains(QDir(firstFolder.path()).absoluteFilePath("same.dxf").toUtf8()))
        << "the first instance opened the drawing of its own folder\n" << firstErr.toStdString();
    first.kill();
    first.waitForFinished(15000);
}
