// The modules beside the program are loaded by name, lazily: a function one of them calls that
// no library of the program gives any more (one the build stopped exporting) would only fail
// when a drafter's command first reaches it. Each module is loaded here with every symbol
// resolved at once, in a process holding the program's libraries.
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <dlfcn.h>

TEST(ModuleSymbols, EveryModuleBesideTheProgramResolvesAllItsSymbols)
{
  const QDir bin(vxtest::binDir());
  QStringList modules;
  for (const QString& name : bin.entryList({QStringLiteral("*.so")}, QDir::Files, QDir::Name)) {
    if (!name.startsWith(QLatin1String("lib")))   // the program's linked libraries
      modules << name;
  }
  // The command modules of the start-up and the modules the program opens on demand.
  for (const char* expected : {"FxDrawingCommands_3.05_9.so", "FxProperties_3.05_9.so", "vexil_lisp.so",
                               "vexil_glview.so", "vexil_pdfpages.so", "vexil_network.so",
                               "vexil_sockets.so"})
    EXPECT_TRUE(modules.contains(QLatin1String(expected))) << expected << " is not beside the program";

  for (const QString& name : modules) {
    const QByteArray file = QFile::encodeName(bin.filePath(name));
    dlerror();
    void* handle = dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
    const char* error = handle ? nullptr : dlerror();
    EXPECT_NE(handle, nullptr) << name.toStdString() << ": " << (error ? error : "");
    if (handle)
      dlclose(handle);
  }
}

// What the program maps before its first line runs: the libraries it names and the ones they
// name. Those that only some commands need are loaded when first used, never at every start.
TEST(StartupLibraries, LibrariesLoadedOnlyWhenUsedAreNotMappedAtStart)
{
  QProcess vexil;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The dynamic loader lists the libraries of the start and ends the process before it runs.
  env.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
  vexil.setProcessEnvironment(env);
  vexil.start(vxtest::binDir() + QStringLiteral("/vexil"), {});
  ASSERT_TRUE(vexil.waitForFinished(30000));
  const QByteArray listed = vexil.readAllStandardOutput();
  ASSERT_TRUE(listed.contains("libvexilcore.so")) << listed.toStdString();
  for (const char* late : {"libQt6Network.so", "vexil_network.so", "vexil_sockets.so"})
    EXPECT_FALSE(listed.contains(late)) << late << " is mapped at every start:\n" << listed.toStdString();
}
