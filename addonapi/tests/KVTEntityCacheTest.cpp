// The entity data cache: chains kept with their objects and pinned, dropped when the object
// changes, and dropped along every object that references a dropped one.
#include "AddOnInterfaceFixture.h"
#include "CFxKVTCache.h"
#include "KVTChains.h"
#include "KVTMemory.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLine.h"

#include <memory>
#include <vector>

namespace {

class EntityCacheTest : public AddOnInterfaceTest
{
protected:
  OdDbObjectId appendLine()
  {
    OdDbLinePtr line = OdDbLine::createObject();
    OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(document.database->getModelSpaceId().openObject(OdDb::kForWrite));
    line->setDatabaseDefaults(document.database.get());
    return ms->appendOdDbEntity(line.get());
  }
  static kvt_resbufW* chain()
  {
    const double point[3] = {1, 2, 3};
    return kvt_BuildList(KVT_RT_ENTITY_TYPE, u"LINE", 10, point, 0);
  }
};

} // namespace

TEST_F(EntityCacheTest, AStoredChainIsPinnedUntilTheItemDropsIt)
{
  const OdDbObjectId id = appendLine();
  OdDbObjectPtr line = id.openObject();
  CFxKVTCache* item = CFxKVTCache::ForObject(line.get());
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(CFxKVTCache::ForObject(line.get()), item) << "one item per object";

  const std::size_t before = KVTMemory::LiveCount();
  kvt_resbufW* stored = chain();
  ASSERT_TRUE(item->StoreChain(line.get(), stored, &api));
  EXPECT_EQ(KVTMemory::PinCount(stored), 1u);
  EXPECT_EQ(KVTMemory::PinCount(stored->next), 1u);
  // An add-on that frees a chain it linked the nodes into frees none of them.
  kvt_FreeListW(stored);
  EXPECT_EQ(item->PlainChain(), stored);
  kvt_resbufW* copy = item->CopyChain();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, stored);
  EXPECT_EQ(copy->next->value.point[2], 3.0);
  kvt_FreeListW(copy);

  item->Invalidate();
  EXPECT_EQ(item->PlainChain(), nullptr);
  EXPECT_EQ(item->CopyChain(), nullptr);
  EXPECT_EQ(KVTMemory::LiveCount(), before) << "the dropped chain was freed";
}

TEST_F(EntityCacheTest, WithoutAnInterfaceObjectNothingIsKept)
{
  OdDbObjectPtr line = appendLine().openObject();
  CFxKVTCache* item = CFxKVTCache::ForObject(line.get());
  kvt_resbufW* given = chain();
  EXPECT_TRUE(item->StoreChain(line.get(), given, nullptr));
  EXPECT_EQ(item->PlainChain(), nullptr);
  EXPECT_EQ(KVTMemory::PinCount(given), 0u);
  kvt_FreeListW(given);

  // An object that cannot be followed keeps nothing: the chain stays the caller's.
  kvt_resbufW* refused = chain();
  EXPECT_FALSE(item->StoreChain(nullptr, refused, &api));
  EXPECT_EQ(KVTMemory::PinCount(refused), 0u);
  kvt_FreeListW(refused);
}

TEST_F(EntityCacheTest, ChangingAnObjectDropsItsChain)
{
  const OdDbObjectId id = appendLine();
  {
    OdDbObjectPtr line = id.openObject();
    ASSERT_TRUE(CFxKVTCache::ForObject(line.get())->StoreChain(line.get(), chain(), &api));
  }
  {
    OdDbLinePtr line = OdDbLine::cast(id.openObject(OdDb::kForWrite));
    line->setEndPoint(OdGePoint3d(9, 9, 9));
  }
  OdDbObjectPtr line = id.openObject();
  EXPECT_EQ(CFxKVTCache::ForObject(line.get())->PlainChain(), nullptr);
}

TEST_F(EntityCacheTest, DroppingAReferencedObjectsChainDropsItsReferrers)
{
  const OdDbObjectId id = appendLine();
  OdDbObjectPtr line = id.openObject();
  CFxKVTCache* lineItem = CFxKVTCache::ForObject(line.get());
  ASSERT_TRUE(lineItem->StoreChain(line.get(), chain(), &api));
  // The line references its layer (and its owner): their items know it depends on them.
  OdDbObjectPtr layer = document.database->getLayerZeroId().openObject();
  CFxKVTCache* layerItem = CFxKVTCache::ForObject(layer.get());
  EXPECT_TRUE(layerItem->Dependents().count(lineItem));
  EXPECT_TRUE(lineItem->Dependencies().count(layerItem));

  layerItem->Invalidate();
  EXPECT_EQ(lineItem->PlainChain(), nullptr) << "the line's chain names the layer";
  EXPECT_TRUE(layerItem->Dependents().empty());
  EXPECT_FALSE(lineItem->Dependencies().count(layerItem));
}

TEST_F(EntityCacheTest, AnItemThatGoesLeavesNoOnePointingAtIt)
{
  OdDbObjectPtr line = appendLine().openObject();
  CFxKVTCache* lineItem = CFxKVTCache::ForObject(line.get());
  ASSERT_TRUE(lineItem->StoreChain(line.get(), chain(), &api));
  OdDbObjectPtr layer = document.database->getLayerZeroId().openObject();
  CFxKVTCache* layerItem = CFxKVTCache::ForObject(layer.get());
  ASSERT_TRUE(layerItem->Dependents().count(lineItem));
  // The line's object goes from the cache; the layer keeps no pointer to its item.
  CFxObjectCache::Get(line.get())->goodbye(line.get());
  EXPECT_FALSE(layerItem->Dependents().count(lineItem));
}

TEST_F(EntityCacheTest, NoMoreThanTheLimitOfItemsLive)
{
  std::vector<std::unique_ptr<CFxKVTCache>> items;
  while (CFxKVTCache* made = CFxKVTCache::Create())
    items.emplace_back(made);
  EXPECT_EQ(CFxKVTCache::LiveCount(), CFxKVTCache::kMaxItems);
  const OdDbObjectId lineId = appendLine();
  // An add-on still reads the entity's data, filed out, and nothing is attached to the line.
  kvt_name name = {0, 0};
  ASSERT_EQ(CFxAPI::GetADSName(lineId, name), KVT_RESULT_OK);
  kvt_resbufW* data = kvt_GetEntityDataW(name, 0);
  ASSERT_NE(data, nullptr);
  ASSERT_NE(data->next, nullptr);
  EXPECT_EQ(data->next->restype, 0);
  EXPECT_EQ(KVTChain::Text(data->next), QStringLiteral("LINE"));
  kvt_FreeListW(data);
  OdDbObjectPtr line = lineId.openObject();
  EXPECT_EQ(CFxObjectCache::Get(line.get(), false), nullptr);
  EXPECT_EQ(CFxKVTCache::ForObject(line.get()), nullptr) << "the object is filed out each time instead";
  items.pop_back();
  EXPECT_NE(CFxKVTCache::ForObject(line.get()), nullptr);
}
