// Every command module loads by name through the engine's dynamic linker, puts its command
// group on the command stack and takes it away again when unloaded.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "EngineTestServices.h"
#include "OdEdCommandStack.h"
#include "OdError.h"
#include "OdRxDynamicLinker.h"
#include "OdRxInit.h"
#include "OdStaticRxObject.h"
#include "TestSupport.h"

namespace {
// One module with what it should register. The module name is a stem without the version suffix,
// which the test appends; the group is compared exactly as spelled here, and the command is looked
// up within that group.
struct ModuleRow { const char16_t* module; const char16_t* group; const char16_t* command; };
constexpr ModuleRow kModules[] = {
  { u"FxGripPoints", u"FXGRIPPOINTS", u"_GRIPEDITINFO" },
  { u"FxCurves", u"FXCURVES", u"_CURVESINFO" },
  { u"TD_DynBlocks", u"DYNBLOCKS", u"_DYNBLOCKSINFO" },
  { u"FxEvalWatcher", u"FXEVALWATCHER", u"_EVALWATCHERINFO" },
  { u"FxConstraints", u"FXCONSTRAINTS", u"_CONSTRAINTSINFO" },
  { u"FxDimensionCommands", u"FXDIMENSIONCOMMANDS", u"_DIMENSIONCOMMANDSINFO" },
  { u"FxExtraCommands", u"FXEXTRACOMMANDS", u"_EXTRACOMMANDSINFO" },
  { u"Fx3DMouse", u"FX3DMOUSE", u"_3DMOUSEINFO" },
  { u"PdfModuleVI", u"PdfUnderlay", u"_PDFATTACH" },
  { u"TD_DgnUnderlay", u"DgnUnderlay", u"_DGNATTACH" },
};

class CommandModulesTest : public ::testing::TestWithParam<ModuleRow>
{
protected:
  // The modules are loaded by bare name, without a path, so the working directory moves to the
  // binaries for the length of each test. The old one is kept for TearDown to put back.
  void SetUp() override
  {
    odInitialize(&m_services);
    m_oldDir = QDir::currentPath();
    QDir::setCurrent(vxtest::binDir());
  }
  void TearDown() override
  {
    QDir::setCurrent(m_oldDir);
    odUninitialize();
  }
  // A member rather than a local of SetUp, because the engine goes on using these services until
  // odUninitialize in TearDown.
  OdStaticRxObject<EngineTestServices> m_services;
  QString m_oldDir;
};

bool hasGroup(const OdString& group)
{
  return odedRegCmds()->groupNames().contains(group);
}
} // namespace

TEST_P(CommandModulesTest, RegistersItsGroupWhileLoaded)
{
  const ModuleRow row = GetParam();
  // The stem gets the version suffix but no file extension: FxCurves becomes FxCurves_3.05_9.
  const OdString name(QString::fromUtf16(row.module) + QStringLiteral("_3.05_9")), group(row.group);
  // The group must be absent beforehand, or finding it after the load would prove nothing about
  // this module.
  ASSERT_FALSE(hasGroup(group));
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(name, false).isNull());
  EXPECT_TRUE(hasGroup(group));
  OdEdCommandPtr cmd = odedRegCmds()->lookupCmd(OdString(row.command), 0, group);
  ASSERT_FALSE(cmd.isNull());
  // The placeholder command never pretends to have done something.
  try {
    cmd->execute(nullptr);
    ADD_FAILURE() << "command ran";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eNotImplementedYet);
  }
  // The command's code lives in the module, so this reference has to go before the last unload;
  // releasing it afterwards would call into code no longer there.
  cmd.release();
  // A second load is only counted: the group is not added twice (which would throw).
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(name, false).isNull());
  // Two loads need two unloads: the first takes the count from 2 to 1 and the group stays, the
  // second takes it to 0 and the group goes.
  EXPECT_TRUE(odrxDynamicLinker()->unloadModule(name));
  EXPECT_TRUE(hasGroup(group));
  EXPECT_TRUE(odrxDynamicLinker()->unloadModule(name));
  EXPECT_FALSE(hasGroup(group));
}

INSTANTIATE_TEST_SUITE_P(All, CommandModulesTest, ::testing::ValuesIn(kModules));

TEST(CommandModules, AMissingModuleIsNullWhenSilentAndAnErrorOtherwise)
{
  OdStaticRxObject<EngineTestServices> services;
  odInitialize(&services);
  // The second argument asks for silence: with true a failed load gives a null module, with false
  // it throws an OdError.
  EXPECT_TRUE(odrxDynamicLinker()->loadModule(OdString(u"FxFurtherCommands_3.05_9.tx"), true).isNull());
  EXPECT_THROW(odrxDynamicLinker()->loadModule(OdString(u"FxNoSuchModule"), false), OdError);
  odUninitialize();
}

TEST(CommandModules, TheDrawingCommandsModuleRegistersItsCommandsByLocalAndGlobalName)
{
  OdStaticRxObject<EngineTestServices> services;
  odInitialize(&services);
  const QString oldDir = QDir::currentPath();
  QDir::setCurrent(vxtest::binDir());
  const OdString name(u"FxDrawingCommands_3.05_9"), group(u"FXDRAWINGCOMMANDS");
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(name, false).isNull());
  for (const char16_t* local : {u"LINE", u"CIRCLE", u"ERASE", u"U", u"UNDO", u"REDO", u"SETVAR", u"-LAYER", u"QSAVE",
                                u"SAVEAS", u"QUIT", u"EXIT", u"ZOOM", u"PAN"}) {
    OdEdCommandPtr byLocal = odedRegCmds()->lookupCmd(OdString(local), OdEdCommandStack::kLocal, group);
    ASSERT_FALSE(byLocal.isNull()) << QString::fromUtf16(local).toStdString();
    // The global name is the local one behind an underscore, so -LAYER is also _-LAYER, and both
    // lookups must give the same command object.
    EXPECT_EQ(odedRegCmds()->lookupCmd(OdString(u"_") + OdString(local), OdEdCommandStack::kGlobal, group), byLocal);
    // Each opens its own undo step (or none): nobody opens one around it.
    EXPECT_TRUE(byLocal->flags() & OdEdCommand::kNoUndoMarker);
  }
  // Loaded once, so a single unload removes the group. The command pointers ended with each turn
  // of the loop, so none outlives the module.
  EXPECT_TRUE(odrxDynamicLinker()->unloadModule(name));
  EXPECT_FALSE(odedRegCmds()->groupNames().contains(group));
  QDir::setCurrent(oldDir);
  odUninitialize();
}
