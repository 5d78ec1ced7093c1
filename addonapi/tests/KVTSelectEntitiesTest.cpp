// Selection sets made by add-ons with the selection methods of the mode string (windows,
// crossings, polygons, fences, all with and without a filter, a pick), answered by the
// document's input engine over a drawing of two lines and a circle; the entity-name check; the
// pickfirst set given by an add-on and read back by the program.
#include "AddOnInterfaceFixture.h"
#include "CFxPickShapeBuilder.h"
#include "CFxSelectionSet.h"
#include "CFxUserIOImpl.h"
#include "FakeUserIOSite.h"
#include "OdDbBlockReference.h"

#include <array>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kOk = KVT_RESULT_OK;
constexpr int kFailed = KVT_RESULT_ERROR;

// Gives the interface the two things it needs from a document to select: a pickfirst set the tests
// can inspect directly, and fresh sets on demand.
class SelectingDocument : public DrawingOnlyDocument
{
public:
  CFxSelectionSet pickfirst;
  // The set belongs to the document; callers get its address and must not delete it.
  CFxSelectionSet* GetMainSelectionSet() override { return &pickfirst; }
  CFxSelectionSet* CreateSelectionSet(bool, bool nested) override
  {
    // Nothing in this class keeps the new set, so releasing it is up to the caller. Of the two
    // flags, the nested one is passed on and the first is ignored.
    auto* set = new CFxSelectionSet();
    set->SetNestedEntSelect(nested);
    return set;
  }
};

// Answers with whatever input engine the fixture plugs in, null until then.
class SelectingWrapper : public CKVTWrapper
{
public:
  CFxUserIO* engine = nullptr;
  CFxUserIO* GetUserIO() override { return engine; }
};

// 1: line (0,0)-(10,0); 2: line (0,5)-(4,5); 3: circle at (20,20) radius 2, each made through
// the interface and put in the view's pick index.
class SelectEntitiesTest : public ::testing::Test
{
protected:
  SelectEntitiesTest()
  {
    // The database is in place before the document is handed over, and the interface has its
    // engine and is the active one before the first `kvt_` call below makes an entity.
    document.database = EngineDatabaseScope::newDatabase();
    site.exiting = true;
    api.engine = &io;
    api.SetDocument(&document);
    CFxAPI::SetActive(&api);
    const double a[3] = { 0, 0, 0 }, b[3] = { 10, 0, 0 }, c[3] = { 0, 5, 0 }, d[3] = { 4, 5, 0 },
                 centre[3] = { 20, 20, 0 };
    // The lists use the DXF group codes: 10 and 11 are a line's ends, 10 and 40 a circle's centre
    // and radius. The final 0 ends the argument list.
    Make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"LINE", 10, a, 11, b, 0)), 0);
    Make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"LINE", 10, c, 11, d, 0)), 1);
    Make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"CIRCLE", 10, centre, 40, 2.0, 0)), 2);
    // The pick shapes are entered by hand and repeat the geometry given above, so a change to one
    // of the entities must be made in both places.
    CFxPickShape l1(ids[0]);
    l1.AddSegment({ 0, 0 }, { 10, 0 });
    site.index.Insert(l1);
    CFxPickShape l2(ids[1]);
    l2.AddSegment({ 0, 5 }, { 4, 5 });
    site.index.Insert(l2);
    CFxPickShape c3(ids[2]);
    c3.AddCircle({ 20, 20 }, 2);
    site.index.Insert(c3);
  }
  ~SelectEntitiesTest() override
  {
    // The interface is deactivated and loses its document here, while the members are still alive;
    // they are destroyed only after this body.
    CFxAPI::SetActive(nullptr);
    api.SetDocument(nullptr);
  }
  // A void helper, because the fatal assertions return from the function they stand in, which a
  // constructor does not allow. A failure therefore ends this call only, and the constructor goes
  // on.
  void Make(Chain chain, int n)
  {
    ASSERT_EQ(kvt_MakeEntity(chain.get(), names[n]), kOk);
    CFxAPI::GetObjectId(names[n], ids[n]);
  }
  // The entities of a set the interface named, by their numbers (1 to 3).
  std::vector<int> Members(const uint32_t* set)
  {
    std::vector<int> out;
    // A name that finds no set gives -1, which no expected list holds, so it cannot be mistaken
    // for an empty set.
    CFxSelectionSet* held = api.SelectionSets().Find(set);
    if (!held)
      return { -1 };
    // The position in `ids` plus one is the entity's number. An entity that is not one of the
    // three ends the search at `ids + 3` and shows up as 4.
    for (const OdDbObjectId& id : held->GetIdArray())
      out.push_back(int(std::find(ids, ids + 3, id) - ids) + 1);
    // Sorted so that the comparison does not depend on the order in which the engine found the
    // members.
    std::sort(out.begin(), out.end());
    return out;
  }
  int Errno() { return document.database->getERRNO(); }

  AddOnEngineScope engine;
  RecordingServices services;
  SelectingDocument document;
  // Declared before `io`, which takes its address when constructed.
  FakeUserIOSite site;
  CFxUserIOImpl io{ &site };
  SelectingWrapper api;
  kvt_name names[3] = {};
  OdDbObjectId ids[3];
};

// Builds a point list the way an add-on would, node by node, and returns it owned. With `flatEnd`
// a 2D point at the origin follows the 3D ones.
Chain Points(std::initializer_list<std::array<double, 3>> points, bool flatEnd = false)
{
  kvt_resbufW* list = nullptr;
  for (const auto& p : points) {
    // A local node carries just the value; the type is given to the append call, which also
    // updates the list's head.
    kvt_resbufW node{};
    std::copy(p.begin(), p.end(), node.value.point);
    CFxAPIImpl::AppendToListW(&list, KVT_RT_POINT3D, node);
  }
  if (flatEnd) {
    kvt_resbufW node{};
    CFxAPIImpl::AppendToListW(&list, KVT_RT_POINT2D, node);
  }
  return Chain(list);
}

// A filter of one group: the entity type (group 0, which a built list cannot start with).
Chain TypeFilter(const char16_t* type)
{
  kvt_resbufW* list = nullptr;
  kvt_resbufW node{};
  // The cast only satisfies the field's type. Callers pass literals, so the text must not be
  // written through this pointer.
  node.value.string = const_cast<char16_t*>(type);
  CFxAPIImpl::AppendToListW(&list, 0, node);
  return Chain(list);
}

} // namespace

TEST_F(SelectEntitiesTest, SetsAreMadeByTheMethodsOfTheModeString)
{
  const double lowLeft[3] = { -1, -1, 0 }, upRight[3] = { 11, 6, 0 }, mid[3] = { 5, 6, 0 }, onLine[3] = { 5, 0.2, 0 };
  // The slanted side is x + y = 11. The far ends of the lines add up to 10 and 9, so both lie
  // inside; the circle is well outside.
  const Chain polygon = Points({ { -1, -1, 0 }, { 12, -1, 0 }, { -1, 12, 0 } });
  const Chain crossing = Points({ { 5, -1, 0 }, { 12, -1, 0 }, { 5, 6, 0 } });
  const Chain fence = Points({ { 3, -1, 0 }, { 3, 6, 0 } });
  const Chain circles = TypeFilter(u"CIRCLE");
  // `first` is untyped because its meaning follows the mode: a point for windows and picks, a node
  // list for polygons and fences.
  struct Case
  {
    const char* mode;
    const void* first;
    const double* second;
    const kvt_resbufW* filter;
    const char* typed; // answers an interactive selection
    int result;
    std::vector<int> members;
  };
  // In the interactive rows two typed corners make a box and the empty line ends the selection.
  // The box to 30,30 encloses all three entities, so the filter alone narrows it to the circle.
  // "_L" yields 3 because the circle was made last.
  const Case cases[] = {
    { "_W", lowLeft, upRight, nullptr, "", kOk, { 1, 2 } },
    { "W", mid, lowLeft, nullptr, "", kOk, { 2 } },
    { "_C", mid, lowLeft, nullptr, "", kOk, { 1, 2 } },
    { "_WP", polygon.get(), nullptr, nullptr, "", kOk, { 1, 2 } },   // holds "W" and "P" too
    // Markers restrict and select nothing themselves: each of these is the window.
    { "_W_-L", mid, lowLeft, nullptr, "", kOk, { 2 } },
    { "_W_+L", mid, lowLeft, nullptr, "", kOk, { 2 } },
    { "_W_+A", mid, lowLeft, nullptr, "", kOk, { 2 } },
    { "_W_-A", mid, lowLeft, nullptr, "", kOk, { 2 } },
    { "_W_+P", mid, lowLeft, nullptr, "", kOk, { 2 } },
    { "_W_+M_-B", mid, lowLeft, nullptr, "", kOk, { 2 } },
    { "_W_:S", mid, lowLeft, nullptr, "", kOk, { 2 } },
    { "_F_+#", fence.get(), nullptr, nullptr, "", kOk, { 1, 2 } },
    { "_+A", onLine, nullptr, nullptr, "", kOk, { 1 } },             // no method: a pick
    { "_CP", crossing.get(), nullptr, nullptr, "", kOk, { 1 } },
    { "_F", fence.get(), nullptr, nullptr, "", kOk, { 1, 2 } },
    { "_X", nullptr, nullptr, nullptr, "", kOk, { 1, 2, 3 } },
    { "_X", nullptr, nullptr, circles.get(), "", kOk, { 3 } },        // the filter holds
    { "_A", nullptr, nullptr, circles.get(), "", kOk, { 1, 2, 3 } },  // the filter is dropped
    { "_L", nullptr, nullptr, nullptr, "", kOk, { 3 } },
    { "", onLine, nullptr, nullptr, "", kOk, { 1 } },                 // a pick at the point
    { "", nullptr, nullptr, nullptr, "-1,-1\n11,6\n\n", kOk, { 1, 2 } }, // interactive
    { "", nullptr, nullptr, circles.get(), "-1,-1\n30,30\n\n", kOk, { 3 } },
    { "_W", lowLeft, lowLeft, nullptr, "", kFailed, {} },             // an empty selection
    { "_W", lowLeft, nullptr, nullptr, "", kFailed, {} },             // a corner missing
    { "", nullptr, nullptr, nullptr, "\x1b", kFailed, {} },          // cancelled with nothing
  };
  for (const Case& c : cases) {
    // The answers have to be waiting before the call, which reads them while it runs.
    site.Type(QString::fromLatin1(c.typed));
    // A non-zero start value keeps a name the call never wrote from looking like an empty one.
    kvt_name set = { 7, 7 };
    const std::u16string mode = QString::fromLatin1(c.mode).toStdU16String();
    // Sets from earlier rows are not freed, so a failed row is compared with the count just before
    // it, not with zero.
    const int before = api.SelectionSets().Count();
    EXPECT_EQ(kvt_SelectEntitiesW(mode.c_str(), c.first, c.second, c.filter, set), c.result) << c.mode << c.typed;
    if (c.result == kOk)
      EXPECT_EQ(Members(set), c.members) << c.mode << c.typed;
    else
      EXPECT_EQ(api.SelectionSets().Count(), before) << c.mode << ": no set is left behind";
  }
}

TEST_F(SelectEntitiesTest, EightBitSelectionsConvertTheirListsAndFilters)
{
  kvt_resbufA* polygon = nullptr;
  for (const auto& p : { std::array<double, 3>{ -1, -1, 0 }, { 12, -1, 0 }, { -1, 12, 0 } }) {
    kvt_resbufA node{};
    std::copy(p.begin(), p.end(), node.value.point);
    CFxAPIImpl::AppendToListA(&polygon, KVT_RT_POINT3D, node);
  }
  // Owns the list from here on; `polygon` stays valid as a plain pointer for the call below.
  ChainA heldPolygon(polygon);
  const Chain wideLines = TypeFilter(u"LINE");
  // The filter is built wide and then converted, which leaves two separate lists with an owner
  // each.
  ChainA lines(api.ConvertToA(wideLines.get()));
  kvt_name set = {};
  // The mode is in small letters here and must select as "_WP" does in the wide table.
  ASSERT_EQ(kvt_SelectEntitiesA("_wp", polygon, nullptr, nullptr, set), kOk);
  EXPECT_EQ(Members(set), (std::vector<int>{ 1, 2 }));
  ASSERT_EQ(kvt_SelectEntitiesA("_X", nullptr, nullptr, lines.get(), set), kOk);
  EXPECT_EQ(Members(set), (std::vector<int>{ 1, 2 }));
}

TEST_F(SelectEntitiesTest, APointListWithAFlatPointMakesASingleSelection)
{
  // The list stops at the 2D point: a two-point fence, taken as one selection.
  const Chain fence = Points({ { 3, -1, 0 }, { 3, 6, 0 } }, true);
  kvt_name set = {};
  ASSERT_EQ(kvt_SelectEntitiesW(u"_F", fence.get(), nullptr, nullptr, set), kOk);
  EXPECT_EQ(Members(set), (std::vector<int>{ 1, 2 }));
}

TEST_F(SelectEntitiesTest, EntityNamesAreCheckedAgainstTheDrawing)
{
  // A layer has a valid name too, so its refusal shows that the check looks at the kind of object
  // and not just at whether the name leads somewhere.
  OdDbObjectId layer = document.database->getLayerZeroId();
  kvt_name layerName = {};
  ASSERT_EQ(CFxAPI::GetADSName(layer, layerName), kOk);
  const kvt_name foreign = { names[0][0] + 1, names[0][1] }, unknown = { 0, 0x7fffffff };
  struct Case
  {
    const char* what;
    const uint32_t* name;
    int result;
    int errnoValue;
  };
  // The two valid names come first, while the error number is still 0. The rows after them all
  // expect 2, so the table does not depend on whether a success clears the number.
  const Case cases[] = {
    { "a line", names[0], kOk, 0 },
    { "a circle", names[2], kOk, 0 },
    { "no name", nullptr, kFailed, 2 },
    { "a first word changed", foreign, kFailed, 2 },
    { "a name of nothing", unknown, kFailed, 2 },
    { "a layer, no entity", layerName, kFailed, 2 },
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kvt_IsEntityName(c.name), c.result) << c.what;
    EXPECT_EQ(Errno(), c.errnoValue) << c.what;
  }
}

TEST_F(SelectEntitiesTest, ThePickfirstSetTakesTheAddOnsSet)
{
  const double lowLeft[3] = { -1, -1, 0 }, upRight[3] = { 11, 6, 0 };
  kvt_name set = {};
  ASSERT_EQ(kvt_SelectEntitiesW(u"_W", lowLeft, upRight, nullptr, set), kOk);
  ASSERT_EQ(kvt_SetPickfirstSelection(set), kOk);
  // Compared without sorting, so the order of the members counts here as well.
  EXPECT_EQ(document.pickfirst.GetIdArray(), (std::vector<OdDbObjectId>{ ids[0], ids[1] }));
  // A name of no set, or none, empties it.
  const kvt_name stale = { 0, 12345 };
  ASSERT_EQ(kvt_SetPickfirstSelection(stale), kOk);
  EXPECT_TRUE(document.pickfirst.IsEmpty());
  // The set is given again so that there is something for the null name to empty; this also shows
  // that the add-on's own set outlived the stale call.
  ASSERT_EQ(kvt_SetPickfirstSelection(set), kOk);
  ASSERT_EQ(kvt_SetPickfirstSelection(nullptr), kOk);
  EXPECT_TRUE(document.pickfirst.IsEmpty());
  // The program reads the add-ons' sets and images through the object's members.
  EXPECT_EQ(api.GetSelectionSets(), &api.SelectionSets());
  EXPECT_EQ(api.GetSelectionSets()->Find(set), api.SelectionSets().Find(set));
  ASSERT_NE(api.GetImages(), nullptr);
  EXPECT_EQ(api.GetImages()->GetCount(), 0);
}

TEST_F(SelectEntitiesTest, NestedPicksNameTheEntityInsideItsReferences)
{
  // Block B holds a line from (0,0) to (1,0); model space references B at (100,0) scaled 2.
  const double origin[3] = { 0, 0, 0 }, end[3] = { 1, 0, 0 }, at[3] = { 100, 0, 0 };
  kvt_name made = {};
  // A block is made by a sequence: the header with its name, the contents, then the end, and only
  // afterwards the reference that names it. `made` is overwritten each time, so the block's line
  // is later recognised by its owner.
  kvt_MakeEntity(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"BLOCK", 2, u"B", 10, origin, 70, 0, 0)).get(), made);
  kvt_MakeEntity(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"LINE", 10, origin, 11, end, 0)).get(), made);
  kvt_MakeEntity(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"ENDBLK", 0)).get(), made);
  kvt_name reference = {};
  ASSERT_EQ(kvt_MakeEntity(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"INSERT", 2, u"B", 10, at, 41, 2.0, 42, 2.0,
                                               43, 2.0, 0)).get(), reference),
            kOk);
  OdDbObjectId referenceId;
  ASSERT_EQ(CFxAPI::GetObjectId(reference, referenceId), kOk);
  site.database = document.database.get();
  // The shape is built from the finished reference and filed under its id. Scaled by 2 and moved
  // to x 100, the block's line runs from 100 to 102, so the pick at 101 meets its middle.
  site.index.Insert(CFxPickShapeBuilder::FromEntity(referenceId, CFxPickShapeBuilder::LiveEntity(referenceId).get()));

  struct Case
  {
    const char* what;
    // With 1 the given point is used; with 0 the user is asked and `typed` answers.
    int flags;
    std::array<double, 3> point;
    const char* typed;
    int result;
    int entity;          // 1 to 3 the drawing's own, 4 the block's line
    int containers;      // names in the chain
    double mapsOriginX;  // where the matrix takes the origin
  };
  const Case cases[] = {
    { "a top-level line at the point", 1, { 5, 0.1, 0 }, "", kOk, 1, 0, 0 },
    { "the block's line", 1, { 101, 0, 0 }, "", kOk, 4, 1, 100 },
    { "nothing at the point", 1, { 50, 50, 0 }, "", kFailed, 0, 0, 0 },
    { "picked by the user", 0, { 0, 0, 0 }, "2,5\n", kOk, 2, 0, 0 },
    { "cancelled", 0, { 0, 0, 0 }, "\x1b", KVT_RESULT_CANCEL, 0, 0, 0 },
  };
  for (const Case& c : cases) {
    site.Type(QString::fromLatin1(c.typed));
    // The outputs start with values that are wrong for the rows, so one the call leaves untouched
    // is noticed. `containers` even starts as a non-null pointer to something that is no list, so
    // the call must set it itself, also when it fails.
    kvt_name name = { 9, 9 };
    double point[3] = { c.point[0], c.point[1], c.point[2] };
    double matrix[4][4] = {};
    kvt_resbufW* containers = reinterpret_cast<kvt_resbufW*>(&name);
    EXPECT_EQ(kvt_PickNestedEntityW(u"", name, point, c.flags, matrix, &containers), c.result) << c.what;
    Chain held(containers);
    // The scale is 2 inside the block and 1 everywhere else. The matrix started as zeros, so the
    // failed rows show that the identity is written for them too.
    EXPECT_EQ(matrix[0][0], c.result == kOk && c.entity == 4 ? 2.0 : 1.0) << c.what;
    if (c.result != kOk) {
      EXPECT_EQ(containers, nullptr) << c.what;
      continue;
    }
    OdDbObjectId picked;
    ASSERT_EQ(CFxAPI::GetObjectId(name, picked), kOk) << c.what;
    if (c.entity <= 3) {
      EXPECT_EQ(picked, ids[c.entity - 1]) << c.what;
    } else {
      // The block's line has no number among `ids`; it is known by its owner, which must be the
      // block that the reference shows.
      OdDbEntityPtr line = OdDbEntity::cast(picked.openObject());
      ASSERT_FALSE(line.isNull());
      EXPECT_EQ(line->ownerId(), OdDbBlockReference::cast(referenceId.openObject())->blockTableRecord()) << c.what;
    }
    int count = 0;
    for (const kvt_resbufW* node = containers; node; node = node->next, ++count)
      EXPECT_EQ(node->restype, KVT_RT_ENAME) << c.what;
    EXPECT_EQ(count, c.containers) << c.what;
    // The last column holds the shift. For the block's line x becomes 2x + 100, so its middle at
    // 0.5 lands on the picked 101.
    EXPECT_DOUBLE_EQ(matrix[0][3], c.mapsOriginX) << c.what;
  }

  // The picks without flags ask the user, in both forms, as flags 0 does.
  for (const bool wide : { true, false }) {
    site.Type(QStringLiteral("2,5\n"));
    kvt_name name = {};
    double point[3] = { 0, 0, 0 };
    double matrix[4][4] = {};
    // Only the list of the form being called is passed; the other stays null through that round.
    kvt_resbufW* containersW = nullptr;
    kvt_resbufA* containersA = nullptr;
    const int result = wide ? kvt_PickNestedEntityNoFlagsW(u"", name, point, matrix, &containersW)
                            : kvt_PickNestedEntityNoFlagsA("", name, point, matrix, &containersA);
    ASSERT_EQ(result, kOk) << wide;
    Chain held(containersW);
    kvt_FreeListA(containersA);
    OdDbObjectId picked;
    ASSERT_EQ(CFxAPI::GetObjectId(name, picked), kOk);
    EXPECT_EQ(picked, ids[1]) << wide;
    EXPECT_EQ(matrix[0][0], 1.0) << wide;
  }
}

// Each member tells how it came in: the method's code, the entity, and the points of that
// selection (in the user's coordinate system); one put in by its name has way 0.
TEST_F(SelectEntitiesTest, MemberDataTellsHowEachMemberCameIn)
{
  const double lowLeft[3] = { -1, -1, 0 }, upRight[3] = { 11, 6, 0 }, onLine[3] = { 5, 0.2, 0 };
  const Chain fence = Points({ { 3, -1, 0 }, { 3, 6, 0 } });
  struct Case
  {
    const char* mode;
    const void* first;
    const double* second;
    int way;
    std::vector<std::array<double, 3>> points;
  };
  // Points come back as they were given: corners in their order, fence vertices one by one, and
  // the pick at 5,0.2 without being moved onto the line. Selections made without a point have
  // none.
  const Case cases[] = {
    { "_W", lowLeft, upRight, 9, { { -1, -1, 0 }, { 11, 6, 0 } } },
    { "_C", lowLeft, upRight, 3, { { -1, -1, 0 }, { 11, 6, 0 } } },
    { "_F", fence.get(), nullptr, 6, { { 3, -1, 0 }, { 3, 6, 0 } } },
    { "", onLine, nullptr, 14, { { 5, 0.2, 0 } } },
    { "_X", nullptr, nullptr, 11, {} },
    { "_L", nullptr, nullptr, 7, {} },
  };
  for (const Case& c : cases) {
    kvt_name set = {};
    const std::u16string mode = QString::fromLatin1(c.mode).toStdU16String();
    ASSERT_EQ(kvt_SelectEntitiesW(mode.c_str(), c.first, c.second, nullptr, set), kOk) << c.mode;
    kvt_resbufW* data = nullptr;
    // Index 0 is the first member; the others of a larger set are not looked at.
    ASSERT_EQ(kvt_GetSelectionSetItemDataW(0, set, &data), kOk) << c.mode;
    Chain held(data);
    ASSERT_TRUE(data && data->restype == KVT_RT_LONG) << c.mode;
    EXPECT_EQ(data->value.int32, c.way) << c.mode;
    ASSERT_TRUE(data->next && data->next->restype == KVT_RT_ENAME) << c.mode;
    std::vector<std::array<double, 3>> points;
    // After the way and the entity name, the rest of the chain is points up to its end, so a node
    // of another type there is an error.
    for (const kvt_resbufW* node = data->next->next; node; node = node->next) {
      ASSERT_EQ(node->restype, KVT_RT_POINT3D) << c.mode;
      points.push_back({ node->value.point[0], node->value.point[1], node->value.point[2] });
    }
    EXPECT_EQ(points, c.points) << c.mode;
    kvt_FreeSelectionSet(set);
  }
  kvt_name byName = {};
  // No existing set is given, so a new one is made and named in `byName`.
  ASSERT_EQ(kvt_AddToSelectionSet(names[2], nullptr, byName), kOk);
  kvt_resbufW* data = nullptr;
  ASSERT_EQ(kvt_GetSelectionSetItemDataW(0, byName, &data), kOk);
  Chain held(data);
  EXPECT_EQ(data->value.int32, 0);
  // A member put in by name has no points, so the chain ends after the entity name.
  EXPECT_EQ(data->next->next, nullptr);
}
