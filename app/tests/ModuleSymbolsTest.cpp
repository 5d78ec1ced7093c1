// The modules beside the program are loaded by name, lazily: a function one of them calls that
// no library of the program gives any more (one the build stopped exporting) would only fail
// when a drafter's command first reaches it. Each module is loaded here with every symbol
// resolved at once, in a process holding the program's libraries.
#include "CFxStartupModules.h"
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
                               "vexil_sockets.so", "vexil_print.so"})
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

// What the program maps at every start: the libraries it names, the ones they name, and the
// start-up's modules with theirs. The libraries that only some commands need (Qt Network for
// sockets, Qt Print Support for printers) are loaded when first used.
TEST(StartupLibraries, LibrariesLoadedOnlyWhenUsedAreNotMappedAtStart)
{
  QStringList files{vxtest::binDir() + QStringLiteral("/vexil")};
  files << CFxStartupModules::StartupFiles(vxtest::binDir());
  ASSERT_GT(files.size(), 1);
  for (const QString& file : files) {
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {file});
    ASSERT_TRUE(ldd.waitForFinished(30000)) << file.toStdString();
    const QByteArray listed = ldd.readAllStandardOutput();
    ASSERT_TRUE(listed.contains("libQt6Core.so")) << file.toStdString() << ":\n" << listed.toStdString();
    for (const char* late : {"libQt6Network.so", "libQt6PrintSupport.so", "vexil_network.so", "vexil_sockets.so",
                             "vexil_print.so"})
      EXPECT_FALSE(listed.contains(late)) << file.toStdString() << " maps " << late << " at every start:\n"
                                          << listed.toStdString();
  }
}
