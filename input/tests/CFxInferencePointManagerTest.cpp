// Inference points: point entities of their own layer and application that a temporary tracking
// point leaves in a registered drawing, hidden, shown, offered to tracking and removed.
#include <gtest/gtest.h>

#include "CFxDisplayDeviceImpl.h"
#include "CFxHitTestInfoImpl.h"
#include "CFxInferencePointManagerImpl.h"
#include "CFxInputPointManagerImpl.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbDictionary.h"
#include "OdDbLayerTable.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbPoint.h"
#include "OdDbRegAppTable.h"
#include "OdResBuf.h"

namespace {

// A fresh metric drawing for each test. Its helpers read the database anew on every call, so what
// they return reflects the state after the latest manager call.
struct Drawing
{
  Drawing() { db->initialize(OdDb::kMetric); }
  // Erased ids are skipped, so the count drops once points are erased, even where the block record
  // still lists their ids.
  std::vector<OdDbObjectId> Entities() const
  {
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
    std::vector<OdDbObjectId> live;
    for (const OdDbObjectId& id : space->entityIds())
      if (!id.isErased())
        live.push_back(id);
    return live;
  }
  // Null when the layer table has no entry of that name, which is how the tests tell that no layer
  // was made.
  OdDbLayerTableRecordPtr Layer() const
  {
    OdDbLayerTablePtr layers = OdDbLayerTable::cast(db->getLayerTableId().openObject());
    return OdDbLayerTableRecord::cast(layers->getAt(CFxInferencePointManager::FX_POINTS_LAYER).openObject());
  }
  // Created by the member initialiser, which runs before the constructor body that calls
  // initialize on it.
  OdDbDatabasePtr db = OdDbDatabase::createObject();
};

}  // namespace

// Three points are added, but only the two added while the drawing is registered become entities:
// the counts go 0, 1, 2 and stay at 2 after unregistering.
TEST(CFxInferencePointManager, PointsOfTheirOwnLayerAndApplicationInRegisteredDrawingsOnly)
{
  CFxInferencePointManagerImpl manager;
  Drawing d;
  manager.AddInferencePoint(d.db.get(), OdGePoint3d(1, 2, 0));
  EXPECT_TRUE(d.Entities().empty()) << "a drawing never registered is left alone";
  EXPECT_TRUE(d.Layer().isNull());

  manager.RegisterDatabase(d.db.get());
  manager.AddInferencePoint(d.db.get(), OdGePoint3d(1, 2, 0));
  // Asserted, not just expected, because front() below must not be called on an empty vector.
  ASSERT_EQ(d.Entities().size(), 1u);
  OdDbPointPtr point = OdDbPoint::cast(d.Entities().front().openObject());
  ASSERT_FALSE(point.isNull());
  EXPECT_TRUE(point->position().isEqualTo(OdGePoint3d(1, 2, 0)));
  OdDbLayerTableRecordPtr layer = d.Layer();
  ASSERT_FALSE(layer.isNull());
  EXPECT_EQ(point->layerId(), layer->objectId());
  EXPECT_TRUE(layer->isLocked());
  // Asking by application name gives only that application's chain, which opens with the name
  // itself.
  OdResBufPtr xdata = point->xData(CFxInferencePointManager::FX_POINTS_XDATA_APP);
  ASSERT_FALSE(xdata.isNull());
  EXPECT_EQ(xdata->restype(), OdResBuf::kDxfRegAppName);
  // Extended data belongs to an application name that the drawing has to list in its own table, so
  // adding a point must register it there.
  OdDbRegAppTablePtr apps = OdDbRegAppTable::cast(d.db->getRegAppTableId().openObject());
  EXPECT_FALSE(apps->getAt(CFxInferencePointManager::FX_POINTS_XDATA_APP).isNull());

  // The second point reuses the layer and locks it again.
  OdDbLayerTableRecord::cast(layer->objectId().openObject(OdDb::kForWrite))->setIsLocked(false);
  manager.AddInferencePoint(d.db.get(), OdGePoint3d(5, 5, 0));
  EXPECT_EQ(d.Entities().size(), 2u);
  // The lock was taken off by hand just before, so only the second add can have set it again.
  EXPECT_TRUE(d.Layer()->isLocked());
  EXPECT_EQ(d.Layer()->objectId(), layer->objectId());

  // Registered again, a drawing keeps its points; unregistered, it is left alone.
  manager.RegisterDatabase(d.db.get());
  // FindDatabase points this at the manager's id list for the drawing. It is read only after a
  // call that returned true.
  std::vector<OdDbObjectId>* ids = nullptr;
  ASSERT_TRUE(manager.FindDatabase(d.db.get(), ids));
  EXPECT_EQ(ids->size(), 2u);
  manager.UnregisterDatabase(d.db.get());
  EXPECT_FALSE(manager.FindDatabase(d.db.get(), ids));
  manager.RemoveInferencePoints(d.db.get());
  // Unregistering does not erase the points, and a later removal no longer reaches them.
  EXPECT_EQ(d.Entities().size(), 2u);
}

TEST(CFxInferencePointManager, HiddenPointsAreNotOfferedAndRemovalTakesPointsAndDictionary)
{
  CFxInferencePointManagerImpl manager;
  Drawing d;
  manager.RegisterDatabase(d.db.get());
  manager.AddInferencePoint(d.db.get(), OdGePoint3d(1, 2, 0));
  manager.AddInferencePoint(d.db.get(), OdGePoint3d(3, 4, 0));
  // Offered points go in through this manager's hit test info and are read back from
  // GetOtrackBasePoints.
  CFxInputPointManagerImpl input;
  CFxView* noView = nullptr;
  // Without a view there is no coordinate system: nothing is offered.
  manager.OfferInferencePoints(d.db.get(), noView, &input.GetHitTestInfoImpl());
  EXPECT_TRUE(input.GetOtrackBasePoints().empty());

  // Through a view a shown point is offered to tracking, a hidden one is not.
  CFxDisplayDeviceImpl device(d.db.get());
  device.onSize(QPoint(0, 200), QPoint(200, 0));
  device.InitializeLayout(d.db->findLayoutNamed(OdString(u"Model")));
  // The first entity is the point at (1,2), so only (3,4) is left to offer. The temporary pointer
  // closes the entity at the end of the statement, before the offer reads it.
  OdDbPoint::cast(d.Entities().front().openObject(OdDb::kForWrite))->setVisibility(OdDb::kInvisible);
  manager.OfferInferencePoints(d.db.get(), device.GetActiveView(), &input.GetHitTestInfoImpl());
  // The list was empty after the call without a view, so this one point comes from the call above.
  ASSERT_EQ(input.GetOtrackBasePoints().size(), 1u);
  EXPECT_TRUE(input.GetOtrackBasePoints().front().point.isEqualTo(OdGePoint3d(3, 4, 0)));

  manager.HideInferencePoints(d.db.get());
  for (const OdDbObjectId& id : d.Entities())
    EXPECT_EQ(OdDbPoint::cast(id.openObject())->visibility(), OdDb::kInvisible);

  // A dictionary of theirs in the named-object dictionary goes with them.
  OdDbDictionaryPtr named = OdDbDictionary::cast(d.db->getNamedObjectsDictionaryId().openObject(OdDb::kForWrite));
  OdDbDictionaryPtr theirs = OdDbDictionary::createObject();
  // The test stores the dictionary itself under the manager's key, so its absence later is the
  // work of RemoveInferencePoints.
  named->setAt(CFxInferencePointManager::FX_INFERENCE_POINTS, theirs);
  manager.RemoveInferencePoints(d.db.get());
  EXPECT_TRUE(d.Entities().empty());
  std::vector<OdDbObjectId>* ids = nullptr;
  // Removal empties the list but keeps the drawing registered, unlike UnregisterDatabase, after
  // which the lookup fails.
  ASSERT_TRUE(manager.FindDatabase(d.db.get(), ids));
  EXPECT_TRUE(ids->empty());
  EXPECT_TRUE(OdDbDictionary::cast(d.db->getNamedObjectsDictionaryId().openObject())
                  ->getAt(CFxInferencePointManager::FX_INFERENCE_POINTS).isNull());
  EXPECT_FALSE(d.Layer().isNull()) << "the layer stays";
}
