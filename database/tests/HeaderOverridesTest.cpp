// The database's overrides of the engine's header accessors (current layer, tile mode) and
// the undo controller as the engine sees it.
#include "DatabaseTestEnvironment.h"

#include "CFxUndoControllerImpl.h"
#include "OdDbLayerTable.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbUndoController.h"
#include "OdError.h"
#include "OdMemoryStream.h"
#include "OdResBuf.h"
#include "OdRxClass.h"

#include <QTemporaryDir>

namespace {

OdDbObjectId addLayer(CFxDatabaseImpl& db, const char* name, bool frozen)
{
  OdDbLayerTablePtr table = OdDbLayerTable::cast(db.getLayerTableId().openObject(OdDb::kForWrite));
  OdDbLayerTableRecordPtr rec = OdDbLayerTableRecord::createObject();
  rec->setName(OdString(name));
  rec->setIsFrozen(frozen);
  return table->add(rec.get());
}

bool isFrozen(const OdDbObjectId& id)
{
  return OdDbLayerTableRecord::cast(id.openObject())->isFrozen();
}

} // namespace

TEST(HeaderOverrides, FrozenLayerBecomesCurrentOnlyWithoutAnActiveDocument)
{
  CFxDatabaseImplPtr db = newDatabase();
  const OdDbObjectId zero = db->getCLAYER();
  const OdDbObjectId thawed = addLayer(*db, "THAWED", false);
  const OdDbObjectId frozen = addLayer(*db, "FROZEN", true);

  db->setCLAYER(thawed);
  EXPECT_EQ(db->getCLAYER(), thawed);

  {
    ActiveDatabase active(db.get());
    fakeServices().printed.clear();
    db->setCLAYER(frozen);
    EXPECT_EQ(db->getCLAYER(), thawed);
    EXPECT_EQ(fakeServices().printed, QStringList{"\nCannot set CLAYER to that value."});
    EXPECT_TRUE(isFrozen(frozen));
    // So when set by name (SETVAR, CLAYER typed, an add-on's setvar).
    db->setSysVar(OdString(u"CLAYER"), OdResBuf::newRb(OdResBuf::kRtString, OdString(u"FROZEN")).get());
    EXPECT_EQ(db->getCLAYER(), thawed) << "a frozen layer became current by name";
    db->setSysVar(OdString(u"CLAYER"), OdResBuf::newRb(OdResBuf::kRtString, OdString(u"0")).get());
    EXPECT_EQ(db->getCLAYER(), zero);
    db->setCLAYER(thawed);
  }
  db->setCLAYER(frozen);   // no document active: it becomes current as it is
  EXPECT_EQ(db->getCLAYER(), frozen);
  EXPECT_TRUE(isFrozen(frozen));
  EXPECT_THROW(db->setCLAYER(db->getModelSpaceId()), OdError_NotThatKindOfClass);
}

TEST(HeaderOverrides, TileModeActivatesTheLayout)
{
  CFxDatabaseImplPtr db = newDatabase();
  ASSERT_TRUE(db->getTILEMODE());
  db->setTILEMODE(true);
  EXPECT_TRUE(db->getTILEMODE());
  db->setTILEMODE(false);
  EXPECT_FALSE(db->getTILEMODE());
  EXPECT_FALSE(db->IsModelLayoutActive());
  db->setTILEMODE(true);
  EXPECT_TRUE(db->getTILEMODE());
}

TEST(UndoController, EngineInterface)
{
  QTemporaryDir dir;
  OdDbUndoControllerPtr c = CFxUndoControllerImpl::createObject(80, dir.path());
  EXPECT_FALSE(c->hasData());
  for (int t = 1; t <= 4; ++t) {
    OdMemoryStreamPtr in = OdMemoryStream::createNew(QByteArray(20, char('a' + t)));
    c->pushData(in.get(), 10, OdUInt8(t));   // the first 10 bytes of the stream
  }
  // Types newest first, spilled records included.
  QList<int> types;
  OdRxIteratorPtr it = c->newIterator();
  for (; !it->done(); it->next())
    types << OdDbUndoControllerRecord::cast(it->object())->type();
  EXPECT_EQ(types, (QList<int>{4, 3, 2, 1}));
  EXPECT_THROW(it->object(), OdError);

  for (int t = 4; t >= 1; --t) {
    OdMemoryStreamPtr out = OdMemoryStream::createNew();
    EXPECT_EQ(c->popData(out.get()), t);
    EXPECT_EQ(out->data(), QByteArray(10, char('a' + t)));
  }
  OdMemoryStreamPtr out = OdMemoryStream::createNew();
  try {
    c->popData(out.get());
    FAIL() << "popping an empty controller must raise";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), OdResult(46));
  }
  c->clearData();
  EXPECT_FALSE(c->hasData());
}

TEST(UndoController, RegisteredClassMakesControllers)
{
  OdRxObjectPtr obj = CFxUndoControllerImpl::desc()->create();
  EXPECT_FALSE(OdDbUndoController::cast(obj).isNull());
  EXPECT_THROW(CFxUndoControllerImpl::rxInit(), OdError);
}
