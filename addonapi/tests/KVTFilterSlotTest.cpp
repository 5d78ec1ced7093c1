// The entity-matches-filter operation on real entities of a drawing (their filed data and
// extended data), its error numbers, and the one filter language: the render library's
// selection filter accepts exactly the entities the operation matches.
#include "AddOnInterfaceFixture.h"

#include "CFxSelectionFilter.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbLine.h"

#include <kvt.h>

#include <functional>
#include <vector>

namespace {

// Asks whether one line and one circle in model space pass a filter chain, and checks both the
// answer and the error number the drawing's database holds afterwards. A single table of filters
// drives two tests: one calls the exported operation, the other converts the same chains and asks
// the selection filter, so neither can drift from the shared expectations unnoticed. The last test
// passes an unknown name and malformed chains, then a good one again.
constexpr int kOk = KVT_RESULT_OK;

class FilterSlotTest : public AddOnInterfaceTest
{
protected:
  FilterSlotTest()
  {
    OdDbObjectId layerTable, walls, alpha;
    api.TableUtils().GetTableId(OdString(u"LAYER"), layerTable);
    api.TableUtils().CreateRecord(layerTable, OdString(u"LAYER"), OdString(u"WALLS"), walls);
    // Extended data refers to its application by name, so ALPHA is registered in the drawing
    // before the line's data uses it.
    api.TableUtils().CreateRecord(db()->getRegAppTableId(), OdString(u"APPID"), OdString(u"ALPHA"), alpha);

    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db()->getModelSpaceId().openObject(OdDb::kForWrite));
    OdDbLinePtr l = OdDbLine::createObject();
    l->setEndPoint(OdGePoint3d(3, 4, 0));
    lineId = space->appendOdDbEntity(l.get());
    l->setLayer(walls);
    OdResBufPtr xdata = OdResBuf::newRb(1001, OdString(u"ALPHA"));
    xdata->setNext(OdResBuf::newRb(1000, OdString(u"tagged")));
    l->setXData(xdata.get());
    // The circle gets no layer and no extended data: it stays on layer 0, which the "layer 0" case
    // relies on.
    OdDbCirclePtr c = OdDbCircle::createObject();
    c->setRadius(2);
    circleId = space->appendOdDbEntity(c.get());
    CFxAPI::GetADSName(lineId, line);
    CFxAPI::GetADSName(circleId, circle);
  }
  OdDbDatabase* db() { return document.database.get(); }
  int errnoValue() { return document.database->getERRNO(); }

  OdDbObjectId lineId, circleId;
  kvt_name line = {0, 0}, circle = {0, 0};
};

struct Case
{
  const char* what;
  // A maker, not a finished chain, so that each test builds its own copy and hands it to its own
  // Chain.
  std::function<kvt_resbufW*()> filter;
  bool line;
  bool circle;
};

std::vector<Case> Cases()
{
  // The trailing 0 ends each argument list. A -4 comparison applies to the group after it: ">"
  // with 40 and 1.0 accepts the circle's radius 2, while the line has no radius. In "either" the
  // circle passes by its type and the line by its layer.
  return {
    {"type", [] { return kvt_BuildList(KVT_RT_ENTITY_TYPE, u"LINE", 0); }, true, false},
    {"layer without case", [] { return kvt_BuildList(8, u"walls", 0); }, true, false},
    {"layer 0", [] { return kvt_BuildList(8, u"0", 0); }, false, true},
    {"application pattern", [] { return kvt_BuildList(-3, 1001, u"ALP*", 0); }, true, false},
    {"not a line", [] { return kvt_BuildList(-4, u"<NOT", KVT_RT_ENTITY_TYPE, u"LINE", -4, u"NOT>", 0); }, false, true},
    {"either", [] { return kvt_BuildList(-4, u"<OR", KVT_RT_ENTITY_TYPE, u"CIRCLE", 8, u"WALLS", -4, u"OR>", 0); }, true, true},
    {"radius above 1", [] { return kvt_BuildList(-4, u">", 40, 1.0, 0); }, false, true},
    {"colour by layer", [] { return kvt_BuildList(62, 256, 0); }, true, true},
  };
}

} // namespace

TEST_F(FilterSlotTest, EntitiesMatchByTheirDataAndExtendedData)
{
  for (const Case& c : Cases()) {
    Chain filter(c.filter());
    ASSERT_TRUE(filter) << c.what;
    EXPECT_EQ(kvt_EntityMatchesFilter(line, filter.get()), c.line ? 1 : 0) << c.what;
    EXPECT_EQ(kvt_EntityMatchesFilter(circle, filter.get()), c.circle ? 1 : 0) << c.what;
    // The answer 0 means no match as well as failure; only the error number separates them, so a
    // plain mismatch must leave it at 0.
    EXPECT_EQ(errnoValue(), 0) << c.what;
  }
  EXPECT_EQ(kvt_EntityMatchesFilter(line, nullptr), 1) << "no filter takes everything";
}

TEST_F(FilterSlotTest, TheSelectionSetsFilterAgreesWithTheOperation)
{
  for (const Case& c : Cases()) {
    Chain filter(c.filter());
    OdResBufPtr engineChain;
    ASSERT_EQ(KVTChain::ToEngine(filter.get(), engineChain, db()), kOk) << c.what;
    const CFxSelectionFilter selection(engineChain.get());
    EXPECT_EQ(selection.Accepts(lineId), c.line) << c.what;
    EXPECT_EQ(selection.Accepts(circleId), c.circle) << c.what;
  }
}

TEST_F(FilterSlotTest, FailuresSetTheirErrorNumbers)
{
  Chain good(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"LINE", 0));
  const kvt_name unknown = {0x7ffffff0, 1};
  EXPECT_EQ(kvt_EntityMatchesFilter(unknown, good.get()), 0);
  EXPECT_EQ(errnoValue(), 2);

  Chain open(kvt_BuildList(-4, u"<OR", KVT_RT_ENTITY_TYPE, u"LINE", 0));
  EXPECT_EQ(kvt_EntityMatchesFilter(line, open.get()), 0);
  EXPECT_EQ(errnoValue(), 36);

  Chain badCode(KVTChain::NewW(1200));
  EXPECT_EQ(kvt_EntityMatchesFilter(line, badCode.get()), 0);
  EXPECT_EQ(errnoValue(), 43);

  // Nesting past the limit: ERRNO 42, and no deep recursion of the caller's making.
  kvt_resbufW* deep = nullptr;
  // Each node goes in front of the last, leaving 5000 opened groups and none closed. The expected
  // number is 42, not the 36 of an unclosed group, so the depth limit has to be met first.
  for (int i = 0; i < 5000; ++i) {
    kvt_resbufW* node = kvt_BuildList(-4, u"<AND", 0);
    node->next = deep;
    deep = node;
  }
  Chain nested(deep);
  EXPECT_EQ(kvt_EntityMatchesFilter(line, nested.get()), 0);
  EXPECT_EQ(errnoValue(), 42);

  EXPECT_EQ(kvt_EntityMatchesFilter(line, good.get()), 1);
  EXPECT_EQ(errnoValue(), 0) << "each call starts afresh";

  // A filter that loops is no filter to walk.
  kvt_resbufW a{};
  // This node is on the stack and points to itself, so no Chain may own it.
  a.restype = 62;
  a.value.int16 = 1;
  a.next = &a;
  EXPECT_EQ(kvt_EntityMatchesFilter(line, &a), 0);
}
