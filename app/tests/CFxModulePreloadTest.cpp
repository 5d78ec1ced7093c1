// The start-up's modules mapped ahead of their load: the preload names the files the start-up
// loads, its uses of them end at Release (a library nobody else loaded leaves memory), and the
// program's own load of a preloaded library keeps it.
#include "CFxModulePreload.h"
#include "CFxStartupModules.h"
#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

// Whether the file is mapped into the process (without mapping it).
bool mapped(const QString& file)
{
  void* handle = dlopen(QFile::encodeName(file).constData(), RTLD_LAZY | RTLD_NOLOAD);
  if (handle)
    dlclose(handle);
  return handle != nullptr;
}

// A copy of a module under a new name: a library no other test of the program has mapped.
QString freshModule(const QTemporaryDir& dir, const QString& name)
{
  const QString copy = dir.filePath(name);
  return QFile::copy(vxtest::binDir() + QStringLiteral("/Fx3DMouse_3.05_9.so"), copy) ? copy : QString();
}

} // namespace

TEST(CFxModulePreload, NamesTheModulesBesideTheProgramInLoadingOrder)
{
  const QStringList files = CFxStartupModules::StartupFiles(vxtest::binDir());
  ASSERT_FALSE(files.isEmpty());
  // A name that drifted from the modules' file names would map nothing, silently.
  for (const QString& file : files)
    EXPECT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
  EXPECT_TRUE(files.first().endsWith(QStringLiteral("/FxGripPoints_3.05_9.so")));
  EXPECT_LT(files.indexOf(vxtest::binDir() + QStringLiteral("/FxConstraints_3.05_9.so")),
            files.indexOf(vxtest::binDir() + QStringLiteral("/FxDrawingCommands_3.05_9.so")));
  EXPECT_TRUE(files.last().endsWith(QStringLiteral("/TD_DgnUnderlay_3.05_9.so")));
}

TEST(CFxModulePreload, ReleaseLetsGoOfWhatOnlyThePreloadMapped)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString module = freshModule(dir, QStringLiteral("PreloadOnly.so"));
  ASSERT_FALSE(module.isEmpty());
  CFxModulePreload preload({ dir.filePath(QStringLiteral("Missing.so")), module });
  EXPECT_EQ(preload.Release(), 1); // the missing file is passed over
  EXPECT_FALSE(mapped(module));
  EXPECT_EQ(preload.Release(), 0);
}

TEST(CFxModulePreload, TheProgramsOwnLoadKeepsThePreloadedLibrary)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString module = freshModule(dir, QStringLiteral("PreloadThenLoad.so"));
  ASSERT_FALSE(module.isEmpty());
  CFxModulePreload preload({ module });
  QLibrary library(module);
  ASSERT_TRUE(library.load()) << library.errorString().toStdString();
  EXPECT_EQ(preload.Release(), 1);
  EXPECT_TRUE(mapped(module));
  EXPECT_NE(library.resolve("odrxCreateModuleObject"), nullptr);
  ASSERT_TRUE(library.unload());
  EXPECT_FALSE(mapped(module));
}
