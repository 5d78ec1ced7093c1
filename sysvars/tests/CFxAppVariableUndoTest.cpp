// Undo and redo of application-level variables held by the host services: the replay goes
// through the variables' own setters, the setters that record under another variable's
// identifier, and UOSNAP's records for the three OSNAP flags.
#include "CFxAppVariableUndo.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxResBufVariant.h"
#include "OdDbMemoryFiler.h"
#include "OdRxObjectImpl.h"
#include "OdStaticRxObject.h"
#include "SysVarTestEngine.h"
#include "CFxSystemServicesFake.h"

#include <gtest/gtest.h>

using vxsysvartest::Environment;

namespace
{
// Replay is handed an identifier and a filer but no host, so SetUp publishes the host through the
// system services before any undo can run.
struct AppUndoTest : ::testing::Test
{
  Environment env;
  CFxSystemServicesFake services;
  OdSmartPtr<CFxHostAppServicesImpl> host;

  void SetUp() override
  {
    host = OdRxObjectImpl<CFxHostAppServicesImpl>::createObject();
    services.hostServices = host.get();
    SetFxSystemServices(&services);
    env.db->dispatch = [](int id, OdDbDwgFiler* filer) { CFxAppVariableUndo::replay(id, filer); };
  }
  // This runs before the fixture's members are destroyed, so the global pointer never outlives the
  // services object.
  void TearDown() override { SetFxSystemServices(nullptr); }

  QList<int> recordIds()
  {
    QList<int> ids;
    for (const auto& r : env.openStepRecords())
      ids << r.id;
    return ids;
  }
};
} // namespace

TEST_F(AppUndoTest, EveryApplicationVariableHasAnEntry)
{
  int entries = 0;
  // The scan is wider than the application runs, so a stray entry outside them would raise the
  // count. The runs give 50 (4505..4554) plus 320 (4131..4452 is 322 numbers, less 4393 and 4419).
  for (int id = 4096; id <= 4600; ++id)
    if (CFxAppVariableUndo::hasEntry(id))
      ++entries;
  EXPECT_EQ(entries, 370);
  EXPECT_FALSE(CFxAppVariableUndo::hasEntry(4393));
  EXPECT_FALSE(CFxAppVariableUndo::hasEntry(4419));
  EXPECT_FALSE(CFxAppVariableUndo::hasEntry(4453));
  OdStaticRxObject<OdDbMemoryFiler> filer;
  EXPECT_FALSE(CFxAppVariableUndo::replay(4503, &filer));
}

TEST_F(AppUndoTest, UndoAndRedoThroughTheHostServicesSetters)
{
  // Starting values are set before the step opens, which keeps their records out of the list
  // checked below.
  host->setPICKBOX(3);
  host->setAUTONEWNAME(OdString(u"A_"));
  env.db->startUndoRecord();
  host->setPICKBOX(7);
  host->setAUTONEWNAME(OdString(u"B_"));
  EXPECT_EQ(recordIds(), QList<int>({4514, 4142}));

  env.db->undo();
  EXPECT_EQ(host->getPICKBOX(), 3);
  EXPECT_EQ(host->getAUTONEWNAME(), OdString(u"A_"));
  env.db->redo();
  EXPECT_EQ(host->getPICKBOX(), 7);
  EXPECT_EQ(host->getAUTONEWNAME(), OdString(u"B_"));
}

TEST_F(AppUndoTest, SelectBoxRecordsUnderPickBox)
{
  host->setPICKBOX(3);
  env.db->startUndoRecord();
  host->setSELECTBOX(9);
  EXPECT_EQ(recordIds(), QList<int>({4514}));
  // The record holds the old value under 4514, so undo restores 3 through PICKBOX's setter.
  env.db->undo();
  EXPECT_EQ(host->getPICKBOX(), 3);
}

TEST_F(AppUndoTest, UosnapRecordsItselfAndTheFlagsThatChange)
{
  // setUOSNAP can change the flags, so it goes first and the flags are then put into a known mix.
  host->setUOSNAP(0);
  host->setPDFOSNAP(false);
  host->setDWFOSNAP(true);
  host->setDGNOSNAP(false);
  env.db->startUndoRecord();
  host->setUOSNAP(1);
  const QList<int> ids = recordIds();
  EXPECT_TRUE(ids.contains(4388));
  EXPECT_TRUE(ids.contains(4551));   // PDFOSNAP false -> true
  EXPECT_FALSE(ids.contains(4545));  // DWFOSNAP already true
  EXPECT_TRUE(ids.contains(4546));   // DGNOSNAP false -> true
  env.db->undo();
  EXPECT_FALSE(host->getPDFOSNAP());
  // DWFOSNAP has no record in this step and must stay true: replaying UOSNAP back to 0 must not
  // pull the flags with it.
  EXPECT_TRUE(host->getDWFOSNAP());
  EXPECT_FALSE(host->getDGNOSNAP());
}
