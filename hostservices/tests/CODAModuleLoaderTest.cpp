// Module loading: the versioned absolute name, one engine load per name, failed loads
// remembered, exceptions leaving nothing cached, and unloading leaving no stale entry.
#include "CODAModuleLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace
{
QString programDir()
{
  return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

OdRxModule* fakeModule(int n)
{
  return reinterpret_cast<OdRxModule*>(static_cast<std::uintptr_t>(0x1000 + 16 * n));
}

struct FakeEngine
{
  std::vector<QString> loads;
  std::vector<OdRxModule*> unloads;
  OdRxModule* answer = fakeModule(1);
  CODAModuleLoader::EngineLoad loader()
  {
    return [this](const OdString& name, bool) {
      loads.push_back(name.qstr());
      return answer;
    };
  }
  CODAModuleLoader::EngineUnload unloader()
  {
    return [this](OdRxModule* m) { unloads.push_back(m); };
  }
};
} // namespace

TEST(CODAModuleLoader, VersionedNames)
{
  const QString dir = programDir();
  const struct { QString in; QString out; } cases[] = {
    {"TD_DynBlocks.tx", dir + "/TD_DynBlocks_3.05_9.tx"},
    {"/opt/P/Mod/PdfModuleVI.tx", "/opt/P/Mod/PdfModuleVI_3.05_9.tx"},
    {"a.b.tx", dir + "/a.b_3.05_9.tx"},
    {"/opt/P/TD_DynBlocks_3.05_9.tx", "/opt/P/TD_DynBlocks_3.05_9.tx"},
    {"TD_DynBlocks_3.05_9.tx", dir + "/TD_DynBlocks_3.05_9.tx"},
    // No extension: no trailing dot.
    {"X", dir + "/X_3.05_9"},
    // Already versioned without an extension: the last dot is not an extension's.
    {"X_3.05_9", dir + "/X_3.05_9"},
    {"sub/Mod.tx", dir + "/sub/Mod_3.05_9.tx"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CODAModuleLoader::versionedModuleName(OdString(c.in)).qstr(), c.out) << c.in.toStdString();
}

// A user's module named by the absolute path of its file (as the support search finds it)
// loads from that file unless a versioned file lies beside it; other names are versioned.
TEST(CODAModuleLoader, ExistingFileLoadsFromItsPathUnlessAVersionedFileIsBesideIt)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const char* name : {"Mine.tx", "Both.tx", "Both_3.05_9.tx"}) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  const struct { QString in; QString out; } cases[] = {
    {dir.filePath("Mine.tx"), dir.filePath("Mine.tx")},
    {dir.filePath("Both.tx"), dir.filePath("Both_3.05_9.tx")},
    {dir.filePath("Missing.tx"), dir.filePath("Missing_3.05_9.tx")},
    {"Mine.tx", programDir() + "/Mine_3.05_9.tx"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CODAModuleLoader::moduleFileName(OdString(c.in)).qstr(), QDir::toNativeSeparators(c.out)) << c.in.toStdString();

  CODAModuleLoader loader;
  FakeEngine engine;
  loader.load(OdString(dir.filePath("Mine.tx")), true, engine.loader());
  ASSERT_EQ(engine.loads.size(), 1u);
  EXPECT_EQ(engine.loads[0], dir.filePath("Mine.tx"));
  loader.unload(fakeModule(1), OdString(dir.filePath("Mine.tx")), engine.unloader());
  EXPECT_EQ(loader.cacheSize(), 0u);
}

TEST(CODAModuleLoader, EachNameIsLoadedOnce)
{
  CODAModuleLoader loader;
  FakeEngine engine;
  OdRxModule* first = loader.load(OdString(u"TD_DynBlocks.tx"), false, engine.loader());
  OdRxModule* second = loader.load(OdString(u"TD_DynBlocks.tx"), true, engine.loader());
  EXPECT_EQ(first, fakeModule(1));
  EXPECT_EQ(second, first);
  ASSERT_EQ(engine.loads.size(), 1u);
  EXPECT_EQ(engine.loads[0], programDir() + "/TD_DynBlocks_3.05_9.tx");
}

TEST(CODAModuleLoader, AFailedLoadIsRemembered)
{
  CODAModuleLoader loader;
  FakeEngine engine;
  engine.answer = nullptr;
  EXPECT_EQ(loader.load(OdString(u"Missing.tx"), false, engine.loader()), nullptr);
  EXPECT_EQ(loader.load(OdString(u"Missing.tx"), false, engine.loader()), nullptr);
  EXPECT_EQ(engine.loads.size(), 1u);
}

TEST(CODAModuleLoader, NamesDifferingInCaseAreTwoEntries)
{
  CODAModuleLoader loader;
  FakeEngine engine;
  loader.load(OdString(u"/opt/P/A_3.05_9.tx"), false, engine.loader());
  loader.load(OdString(u"/opt/p/a_3.05_9.tx"), false, engine.loader());
  EXPECT_EQ(engine.loads.size(), 2u);
  EXPECT_EQ(loader.cacheSize(), 2u);
}

TEST(CODAModuleLoader, AnEngineExceptionCachesNothing)
{
  CODAModuleLoader loader;
  auto throwing = [](const OdString&, bool) -> OdRxModule* { throw std::runtime_error("load"); };
  EXPECT_THROW(loader.load(OdString(u"Bad.tx"), false, throwing), std::runtime_error);
  EXPECT_EQ(loader.cacheSize(), 0u);
}

TEST(CODAModuleLoader, UnloadLeavesNoEntryForTheModule)
{
  CODAModuleLoader loader;
  FakeEngine engine;
  OdRxModule* m = loader.load(OdString(u"Mod.tx"), false, engine.loader());
  // The module reports a name that does not map to the key it was loaded under.
  loader.unload(m, OdString(u"SomethingElse"), engine.unloader());
  EXPECT_EQ(loader.cacheSize(), 0u);
  ASSERT_EQ(engine.unloads.size(), 1u);
  EXPECT_EQ(engine.unloads[0], m);
  // A later load asks the engine again instead of handing out the unloaded module.
  loader.load(OdString(u"Mod.tx"), false, engine.loader());
  EXPECT_EQ(engine.loads.size(), 2u);
}

TEST(CODAModuleLoader, UnloadOfAnUnknownModuleStillAsksTheEngine)
{
  CODAModuleLoader loader;
  FakeEngine engine;
  loader.unload(fakeModule(7), OdString(u"Never.tx"), engine.unloader());
  EXPECT_EQ(engine.unloads.size(), 1u);
}
