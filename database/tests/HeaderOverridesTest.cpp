// The database's overrides of the engine's header accessors (current layer, tile mode) and
// the undo controller as the engine sees it.
#include "DatabaseTestEnvironment.h"

#include "CFxUndoControllerImpl.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLayerTable.h"
#include "OdDbLayout.h"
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

// A drawing without a current layer, given an id that does not open, takes the first layer that
// is not frozen; with every layer frozen, the first one, thawed.
TEST(HeaderOverrides, ADrawingWithoutACurrentLayerChoosesOne)
{
  CFxDatabaseImplPtr db = newDatabase();
  const OdDbObjectId zero = db->getCLAYER();
  OdDbLayerTableRecord::cast(zero.openObject(OdDb::kForWrite))->setIsFrozen(true);
  const OdDbObjectId cold = addLayer(*db, "COLD", true);
  const OdDbObjectId warm = addLayer(*db, "WARM", false);

  odDbSetCLAYER(db.get(), OdDbObjectId());
  db->setCLAYER(OdDbObjectId());
  EXPECT_EQ(db->getCLAYER(), warm);

  OdDbLayerTableRecord::cast(warm.openObject(OdDb::kForWrite))->setIsFrozen(true);
  odDbSetCLAYER(db.get(), OdDbObjectId());
  db->setCLAYER(OdDbObjectId());
  EXPECT_EQ(db->getCLAYER(), zero);
  EXPECT_FALSE(isFrozen(zero));
  EXPECT_TRUE(isFrozen(cold));
  EXPECT_TRUE(isFrozen(warm));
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

// The paper limits are those of the sheet layout's paper, the printable area starting at (0,0);
// a sheet with no paper keeps the stored limits.
TEST(HeaderOverrides, PaperLimitsFollowTheSheetsPaper)
{
  CFxDatabaseImplPtr db = newDatabase();
  const OdGePoint2d storedLow = db->OdDbDatabase::getPLIMMIN(), storedHigh = db->OdDbDatabase::getPLIMMAX();
  OdDbBlockTableRecordPtr sheet = OdDbBlockTableRecord::cast(db->getPaperSpaceId().openObject());
  ASSERT_FALSE(sheet.isNull());
  OdDbLayoutPtr layout = OdDbLayout::cast(sheet->getLayoutId().openObject(OdDb::kForWrite));
  ASSERT_FALSE(layout.isNull());
  double width = 0, height = 0;
  layout->getPlotPaperSize(width, height);
  if (!(width > 0 && height > 0)) {
    EXPECT_EQ(db->getPLIMMIN(), storedLow);
    EXPECT_EQ(db->getPLIMMAX(), storedHigh);
  }

  layout->setPaper(OdString(u"ISO_A4_(297.00_x_210.00_MM)"), 297, 210);
  layout->setPlotPaperMargins(5, 6, 7, 8);
  EXPECT_EQ(db->getPLIMMIN(), OdGePoint2d(-5, -6));
  EXPECT_EQ(db->getPLIMMAX(), OdGePoint2d(292, 204));
  // A quarter turn reads the sheet the other way round, its margins turned with it.
  layout->setPlotRotation(OdDbPlotSettings::k90degrees);
  EXPECT_EQ(db->getPLIMMIN(), OdGePoint2d(-6, -7));
  EXPECT_EQ(db->getPLIMMAX(), OdGePoint2d(204, 290));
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
