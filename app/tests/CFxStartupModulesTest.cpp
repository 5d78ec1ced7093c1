// The start-up's module stages over the engine's real linker: a counted module that does not
// load sets the failure flag, a module that is not counted fails silently, the further-commands
// module is tried only when its file exists, and the shutdown unloads what it owns.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "EngineTestServices.h"
#include "CFxStartupModules.h"
#include "OdEdCommandStack.h"
#include "OdRxDynamicLinker.h"
#include "OdRxInit.h"
#include "OdStaticRxObject.h"
#include "TestSupport.h"

namespace {
const char* const kAll[] = { "FxGripPoints", "FxProperties", "FxCurves", "TD_DynBlocks",
                             "FxEvalWatcher", "FxConstraints", "FxDrawingCommands",
                             "FxDimensionCommands", "FxExtraCommands", "Fx3DMouse" };

// A folder holding copies of the modules except one, made the current folder (the linker
// looks there after the program's folder) with the engine initialised.
class ModuleFolder
{
public:
  explicit ModuleFolder(const QString& missing)
  {
    for (const char* m : kAll) {
      const QString file = QString::fromLatin1(m) + QStringLiteral("_3.05_9.so");
      if (QString::fromLatin1(m) != missing)
        QFile::copy(vxtest::binDir() + u'/' + file, m_dir.filePath(file));
    }
    m_old = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
    odInitialize(&m_services);
  }
  ~ModuleFolder()
  {
    odrxDynamicLinker()->unloadAll();
    odUninitialize();
    QDir::setCurrent(m_old);
  }

private:
  QTemporaryDir m_dir;
  QString m_old;
  OdStaticRxObject<EngineTestServices> m_services;
};

bool runStartupStages()
{
  CFxStartupModules modules;
  modules.Load(CFxStartupModules::kBaseCommands);
  modules.Load(CFxStartupModules::kConstraints);
  modules.Load(CFxStartupModules::kFurtherCommands);
  modules.Load(CFxStartupModules::kDrawingCommands);
  return modules.Failed();
}
} // namespace

TEST(CFxStartupModules, CountedModulesDecideTheFailure)
{
  struct Case { const char* missing; bool failed; };
  const Case cases[] = {
    { "", false },
    { "FxGripPoints", true },
    { "FxEvalWatcher", true },
    { "FxDrawingCommands", true },
    { "FxDimensionCommands", true },
    { "FxConstraints", false },
    { "FxExtraCommands", false },
    { "Fx3DMouse", false },
  };
  for (const Case& c : cases) {
    ModuleFolder folder(QString::fromLatin1(c.missing));
    EXPECT_EQ(runStartupStages(), c.failed) << "missing: " << c.missing;
  }
}

TEST(CFxStartupModules, ShutdownUnloadsItsModulesAndLeavesTheMouseModule)
{
  ModuleFolder folder{QString()};
  CFxStartupModules modules;
  modules.Load(CFxStartupModules::kBaseCommands);
  modules.Load(CFxStartupModules::kConstraints);
  modules.Load(CFxStartupModules::kFurtherCommands); // no file: nothing tried
  modules.Load(CFxStartupModules::kDrawingCommands);
  EXPECT_EQ(odrxDynamicLinker()->getModuleCount(), 10u);
  EXPECT_TRUE(odedRegCmds()->groupNames().contains(OdString(u"FXDRAWINGCOMMANDS")));
  // Ten unload requests, the further-commands module's included although it never loaded.
  EXPECT_EQ(modules.UnloadAll(), 10);
  const OdStringArray left = odrxDynamicLinker()->loadedModuleNames();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0], OdString(u"Fx3DMouse_3.05_9"));
  EXPECT_FALSE(odedRegCmds()->groupNames().contains(OdString(u"FXDRAWINGCOMMANDS")));
}

TEST(CFxStartupModules, WithoutTheEngineEveryCountedModuleFails)
{
  ASSERT_FALSE(odIsInitialized());
  CFxStartupModules modules;
  modules.Load(CFxStartupModules::kConstraints);
  EXPECT_FALSE(modules.Failed());
  modules.Load(CFxStartupModules::kBaseCommands);
  EXPECT_TRUE(modules.Failed());
  EXPECT_EQ(modules.UnloadAll(), 0);
}
