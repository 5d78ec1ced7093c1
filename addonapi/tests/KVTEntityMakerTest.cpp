// The entity maker: chains as an add-on hands them to the make-entity operation, one item a
// call, turned into entities, polylines with their vertices, inserts with their attributes and
// block definitions; every item that does not fit is refused and leaves the maker idle.
#include "OdDbDimension.h"
#include "AddOnInterfaceFixture.h"
#include "CFxEntityMaker.h"
#include "KVTChains.h"

#include "OdDb2dPolyline.h"
#include "OdDb3dPolyline.h"
#include "OdDbAttribute.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTable.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbLine.h"
#include "OdDbMInsertBlock.h"
#include "OdDbPolyFaceMesh.h"
#include "OdDbPolygonMesh.h"

#include <limits>
#include <memory>

namespace {

// ENDBLK answers with a code of its own when it completes a block, so a caller that tests for kOk
// alone would take a finished block for a failure.
constexpr int kOk = 5100;
constexpr int kFailed = -5001;
constexpr int kBlockDone = -5005;


// Points go into the chains as pointers to three doubles, under group 10 for a start, centre or
// position and group 11 for an end point.
const double kOrigin[3] = {0, 0, 0};
const double kA[3] = {1, 2, 0};
const double kB[3] = {4, 6, 0};

// Plays the add-on's part: each test feeds the maker one chain after another through make() and
// then reads the result back from the drawing. The maker keeps what is open between calls, so the
// order of the make() calls is part of every test, and a refused item throws away the polyline,
// insert or block it interrupts.
class EntityMakerTest : public AddOnInterfaceTest
{
protected:
  CFxEntityMaker& maker() { return api.EntityMaker(); }
  OdDbDatabase* db() { return document.database.get(); }

  // One make-entity call: classify, then add (a table record never reaches the maker).
  int make(const Chain& chain)
  {
    std::uint32_t kind = 0;
    // Cleared first, so a null last id after the call means that this call made nothing, and never
    // shows what an earlier one made.
    maker().SetLastId(OdDbObjectId());
    // Add is given only the kind and no chain, so the chain has to be the maker's current list
    // before Add runs.
    maker().SetCurrentList(chain.get());
    int result = maker().Classify(chain.get(), &kind);
    // A chain refused by Classify never reaches Add. Either refusal comes back as the result, so a
    // test that needs Add itself to refuse has to call it directly.
    if (result == kOk)
      result = maker().Add(&kind);
    // Dropped after a refusal as well. Callers mostly pass a temporary chain that is released when
    // their statement ends, and the maker would otherwise keep a pointer to freed nodes.
    maker().SetCurrentList(nullptr);
    return result;
  }
  // Gives the ids in the order in which the block holds them, which lets tests check the arrival
  // order by position. The id must name a block table record, since the cast is used without a
  // check.
  std::vector<OdDbObjectId> inSpace(const OdDbObjectId& block)
  {
    std::vector<OdDbObjectId> ids;
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(block.openObject());
    for (auto it = record->newIterator(); !it->done(); it->step())
      ids.push_back(it->objectId());
    return ids;
  }
  // Tests take its size before and after a call to see whether anything reached the drawing.
  std::vector<OdDbObjectId> model() { return inSpace(db()->getModelSpaceId()); }

  static Chain line(const double* from = kA, const double* to = kB)
  {
    // The type name comes first, the group code and value pairs follow, and the closing 0 ends the
    // list.
    return Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"LINE", 10, from, 11, to, 0));
  }
  static Chain named(const char16_t* type) { return Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, type, 0)); }
  // A block "DOOR" with one line, from its base point (5, 5).
  void defineDoor()
  {
    // The base point lies away from the line's ends (1, 2) and (4, 6), so an origin of (5, 5) can
    // only have come from the BLOCK item.
    const double base[3] = {5, 5, 0};
    // A failed ASSERT leaves only this helper; the calling test runs on, without a finished DOOR.
    ASSERT_EQ(make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"BLOCK", 2, u"DOOR", 10, base, 70, 0, 0))), kOk);
    ASSERT_EQ(make(line()), kOk);
    ASSERT_EQ(make(named(u"ENDBLK")), kBlockDone);
  }
};

} // namespace

// The upper, lower and mixed case names show that case plays no part. Kinds 4 to 7 are pieces that
// need something open, while 8, 9 and 10 open a polyline, an insert or a block.
TEST_F(EntityMakerTest, TypeNamesAreClassifiedWithoutRegardToCase)
{
  struct Case { const char16_t* name; std::uint32_t kind; };
  const Case cases[] = {
    {u"LINE", 1}, {u"xline", 1}, {u"LAYER", 2}, {u"ltype", 2}, {u"Dimension", 3}, {u"VERTEX", 4},
    {u"attrib", 5}, {u"SEQEND", 6}, {u"ENDBLK", 7}, {u"POLYLINE", 8}, {u"insert", 9}, {u"BLOCK", 10},
  };
  for (const Case& c : cases) {
    // 99 is no kind in the table, so a call that left the output unwritten would show up in the
    // comparison.
    std::uint32_t kind = 99;
    Chain chain = named(c.name);
    EXPECT_EQ(maker().Classify(chain.get(), &kind), kOk);
    EXPECT_EQ(kind, c.kind) << QString::fromUtf16(c.name).toStdString();
  }
}

// Both entry points are tried with a looped chain, because a walk that looks only for a null next
// pointer would never end on one.
TEST_F(EntityMakerTest, ChainsWithoutATypeNameOrWithALoopAreRefused)
{
  std::uint32_t kind = 99;
  EXPECT_EQ(maker().Classify(nullptr, &kind), kFailed);
  // The kind is reset even when the chain is refused, so the 99 from above must not survive.
  EXPECT_EQ(kind, 0u);
  Chain noType(kvt_BuildList(10, kA, 0));
  EXPECT_EQ(maker().Classify(noType.get(), &kind), kFailed);
  // A node straight from the allocator, with no type name put into it.
  Chain nullName(kvt_NewResBufW(0));
  EXPECT_EQ(maker().Classify(nullName.get(), &kind), kFailed);

  Chain looped = line();
  kvt_resbufW* last = looped.get();
  while (last->next)
    last = last->next;
  // The last node now points back to the first one.
  last->next = looped.get();
  EXPECT_EQ(maker().Classify(looped.get(), &kind), kFailed);
  // The kind is set by hand to that of a LINE, which skips Classify and leaves it to Add to notice
  // the loop.
  kind = 1;
  maker().SetCurrentList(looped.get());
  EXPECT_EQ(maker().Add(&kind), kFailed);
  maker().SetCurrentList(nullptr);
  // The loop must be opened again before the chain goes out of scope: releasing a list that runs
  // back into itself would visit freed nodes.
  last->next = nullptr;
  // State 1 is the idle state: nothing is open and the next item starts afresh.
  EXPECT_EQ(maker().State(), 1u);
  EXPECT_TRUE(model().empty());
}

// Model space is the current space of the fixture's drawing, so the entities are looked for there.
TEST_F(EntityMakerTest, OrdinaryEntitiesAreMadeInTheCurrentSpaceWithTheirValues)
{
  ASSERT_EQ(make(line()), kOk);
  OdDbLinePtr made = OdDbLine::cast(maker().GetLastId().openObject());
  ASSERT_FALSE(made.isNull());
  EXPECT_TRUE(made->startPoint().isEqualTo(OdGePoint3d(1, 2, 0)));
  EXPECT_TRUE(made->endPoint().isEqualTo(OdGePoint3d(4, 6, 0)));
  EXPECT_EQ(made->ownerId(), db()->getModelSpaceId());

  // A second name for the same class: 3dline, in lower case here, also gives an OdDbLine.
  ASSERT_EQ(make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"3dline", 10, kA, 11, kB, 0))), kOk);
  EXPECT_FALSE(OdDbLine::cast(maker().GetLastId().openObject()).isNull());

  ASSERT_EQ(make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"circle", 10, kB, 40, 2.5, 0))), kOk);
  OdDbCirclePtr circle = OdDbCircle::cast(maker().GetLastId().openObject());
  ASSERT_FALSE(circle.isNull());
  EXPECT_DOUBLE_EQ(circle->radius(), 2.5);
  // The LINE, the 3dline and the circle. The same count after the dictionary shows that it went
  // into no space.
  EXPECT_EQ(model().size(), 3u);

  // An object that is no entity goes into the drawing without an owner, not into a space.
  ASSERT_EQ(make(named(u"DICTIONARY")), kOk);
  OdDbObjectPtr dictionary = maker().GetLastId().openObject();
  ASSERT_FALSE(dictionary.isNull());
  EXPECT_EQ(dictionary->isA()->dxfName().qstr(), "DICTIONARY");
  EXPECT_TRUE(dictionary->ownerId().isNull());
  EXPECT_EQ(model().size(), 3u);
}

// An infinite or undefined number is no value of a drawing, nor a radius that is not positive:
// the entity is not made, and an entity changed with one keeps what it had.
TEST_F(EntityMakerTest, NumbersThatAreNotFiniteAreRefusedAndNothingIsMadeOrChanged)
{
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Here the first coordinate is the bad one and in the next point the third, so a check of only
  // some coordinates would let one of the two through.
  const double far[3] = {inf, 0, 0};
  const double undefinedZ[3] = {1, 2, nan};
  struct Case
  {
    const char* what;
    Chain chain;
  };
  // The first four cases hold numbers that are not finite. The last three are finite and are
  // refused for the radius alone: -1, 0 and -2.
  const Case cases[] = {
    {"an infinite radius", Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"CIRCLE", 10, kA, 40, inf, 0))},
    {"an undefined radius", Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"CIRCLE", 10, kA, 40, nan, 0))},
    {"an infinite start point", line(far, kB)},
    {"an undefined height of the end point", line(kA, undefinedZ)},
    // Numbers the entity's own rules refuse.
    {"a negative radius", Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"CIRCLE", 10, kA, 40, -1.0, 0))},
    {"a radius of nothing", Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"CIRCLE", 10, kA, 40, 0.0, 0))},
    {"an arc of negative radius", Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"ARC", 10, kA, 40, -2.0, 50, 0.0, 51, 90.0, 0))},
  };
  // No case may leave anything behind, so one look at model space after the loop covers them all.
  for (const Case& c : cases)
    EXPECT_EQ(make(c.chain), kFailed) << c.what;
  EXPECT_TRUE(model().empty());

  ASSERT_EQ(make(line()), kOk);
  kvt_name name = {0, 0};
  // A change names its entity by the add-on name under group -1, so the id is first turned into
  // one.
  ASSERT_EQ(CFxAPI::GetADSName(maker().GetLastId(), name), kOk);
  const double moved[3] = {nan, 0, 0};
  // The temporary chain lives until the end of the full expression, which is long enough for the
  // call to read it.
  EXPECT_EQ(kvt_ModifyEntityW(Chain(kvt_BuildList(-1, name, 10, moved, 0)).get()), kFailed);
  // The start point is still the (1, 2, 0) it was made with; the refused (nan, 0, 0) changed none
  // of its coordinates.
  EXPECT_TRUE(OdDbLine::cast(maker().GetLastId().openObject())->startPoint().isEqualTo(OdGePoint3d(1, 2, 0)));

  ASSERT_EQ(make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"CIRCLE", 10, kA, 40, 3.0, 0))), kOk);
  ASSERT_EQ(CFxAPI::GetADSName(maker().GetLastId(), name), kOk);
  // The radius was made as 3.0 and the refused -1.0 must not replace it. The number is finite, so
  // here it is the circle's own rule that refuses.
  EXPECT_EQ(kvt_ModifyEntityW(Chain(kvt_BuildList(-1, name, 40, -1.0, 0)).get()), kFailed);
  EXPECT_DOUBLE_EQ(OdDbCircle::cast(maker().GetLastId().openObject())->radius(), 3.0);
}

TEST_F(EntityMakerTest, ATypeNameThatNamesNoClassIsRefusedAndNothingIsMade)
{
  EXPECT_EQ(make(named(u"NOSUCHTHING")), kFailed);
  // Asked twice on purpose: having met the unknown name once must not change the answer.
  EXPECT_EQ(make(named(u"NOSUCHTHING")), kFailed);
  // make() cleared the last id beforehand, and a refused item does not set it.
  EXPECT_TRUE(maker().GetLastId().isNull());
  EXPECT_EQ(maker().State(), 1u);
  EXPECT_TRUE(model().empty());
}

// The polyline and its vertices stay with the maker until SEQEND, so each step answers kOk while
// model space still looks untouched.
TEST_F(EntityMakerTest, APolylineEntersTheDrawingAtItsSequenceEndWithItsVertices)
{
  // Group 70 picks the class: 0 gives a 2D polyline, and 8 a 3D one, whose vertices carry 32 in
  // their own flags.
  struct Case { int flags; int vertexFlags; bool threeD; };
  for (const Case c : {Case{0, 0, false}, Case{8, 32, true}}) {
    SCOPED_TRACE(c.flags);
    // Taken anew on each pass, because the second case starts with the first case's polyline
    // already in model space.
    const size_t before = model().size();
    ASSERT_EQ(make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"POLYLINE", 66, 1, 10, kOrigin, 70, c.flags, 0))), kOk);
    ASSERT_EQ(make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"VERTEX", 10, kA, 70, c.vertexFlags, 0))), kOk);
    ASSERT_EQ(make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"VERTEX", 10, kB, 70, c.vertexFlags, 0))), kOk);
    EXPECT_EQ(model().size(), before) << "the polyline is in the drawing before its end";
    ASSERT_EQ(make(named(u"SEQEND")), kOk);
    // Masked, because only the bits that tell what is open matter here.
    EXPECT_EQ(maker().State() & CFxEntityMaker::ContextMask, 0u);
    ASSERT_EQ(model().size(), before + 1);
    // After SEQEND the last id is that of the polyline, not of a vertex or of the sequence end.
    const OdDbObjectId id = maker().GetLastId();
    std::vector<OdGePoint3d> points;
    if (c.threeD) {
      OdDb3dPolylinePtr p = OdDb3dPolyline::cast(id.openObject());
      ASSERT_FALSE(p.isNull());
      points = p->vertexPositions();
    } else {
      OdDb2dPolylinePtr p = OdDb2dPolyline::cast(id.openObject());
      ASSERT_FALSE(p.isNull());
      points = p->vertexPositions();
    }
    ASSERT_EQ(points.size(), 2u);
    EXPECT_TRUE(points[0].isEqualTo(OdGePoint3d(1, 2, 0)));
    EXPECT_TRUE(points[1].isEqualTo(OdGePoint3d(4, 6, 0)));
  }
}

// A polyface mesh of three vertices and one face, made in the drawing and in a block alike; a
// polygon mesh of 2 by 2 vertices.
TEST_F(EntityMakerTest, MeshesAreMadeWithTheirVerticesAndFaces)
{
  const double c[3] = {1, 5, 2};
  const auto polyface = [&]() {
    // Groups 71 and 72 announce three vertices and one face, which have to agree with the items
    // that follow.
    ASSERT_EQ(make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"POLYLINE", 66, 1, 70, 64, 71, 3, 72, 1, 0))), kOk);
    // Flags 192, that is 128 + 64, mark a vertex that gives a position; a face record carries 128
    // alone.
    for (const double* p : {kA, kB, c})
      ASSERT_EQ(make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"VERTEX", 10, p, 70, 192, 0))), kOk);
    // The face lists its corners by vertex number, counted from 1. The minus sign of -3 hides the
    // edge that starts at the third vertex and still refers to that vertex.
    ASSERT_EQ(make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"VERTEX", 10, kOrigin, 70, 128, 71, 1, 72, 2, 73, -3, 0))),
              kOk);
  };
  const auto expectFaces = [&](const OdDbObjectId& id) {
    OdDbPolyFaceMeshPtr mesh = OdDbPolyFaceMesh::cast(id.openObject());
    ASSERT_FALSE(mesh.isNull());
    EXPECT_EQ(mesh->numVertices(), 3);
    EXPECT_EQ(mesh->numFaces(), 1);
    // Index 2 is the third vertex fed in, so the mesh keeps the order of arrival.
    EXPECT_TRUE(mesh->vertexPositions()[2].isEqualTo(OdGePoint3d(1, 5, 2)));
    // Corners 1, 2 and -3 give three edges, of which the last is hidden, and two remain.
    EXPECT_EQ(mesh->visibleEdges().size(), 2u) << "the edge from a negative number is hidden";
  };
  polyface();
  ASSERT_EQ(make(named(u"SEQEND")), kOk);
  expectFaces(maker().GetLastId());

  ASSERT_EQ(make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"BLOCK", 2, u"MESHES", 10, kOrigin, 70, 0, 0))), kOk);
  polyface();
  ASSERT_EQ(make(named(u"SEQEND")), kOk);
  ASSERT_EQ(make(named(u"ENDBLK")), kBlockDone);
  OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db()->getBlockTableId().openObject());
  const std::vector<OdDbObjectId> contents = inSpace(blocks->getAt(OdString(u"MESHES")));
  // The mesh counts as one entry; its vertices and its face belong to it and not to the block.
  ASSERT_EQ(contents.size(), 1u);
  expectFaces(contents[0]);

  // 16 | 1 is a polygon mesh closed in the M direction only. Groups 71 and 72 give 2 by 2, so
  // exactly four vertices have to follow.
  ASSERT_EQ(make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"POLYLINE", 70, 16 | 1, 71, 2, 72, 2, 0))), kOk);
  for (const double* p : {kOrigin, kA, kB, c})
    ASSERT_EQ(make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"VERTEX", 10, p, 70, 64, 0))), kOk);
  ASSERT_EQ(make(named(u"SEQEND")), kOk);
  OdDbPolygonMeshPtr grid = OdDbPolygonMesh::cast(maker().GetLastId().openObject());
  ASSERT_FALSE(grid.isNull());
  EXPECT_EQ(grid->mSize(), 2);
  EXPECT_EQ(grid->nSize(), 2);
  EXPECT_TRUE(grid->isMClosed());
  EXPECT_FALSE(grid->isNClosed());
  ASSERT_EQ(grid->vertexPositions().size(), 4u);
  // The fourth vertex fed in is c, at (1, 5, 2), which again shows that the order is kept.
  EXPECT_TRUE(grid->vertexPositions()[3].isEqualTo(OdGePoint3d(1, 5, 2)));
}

// Every refusal here has to bring the maker back to state 1; otherwise the next item would be
// judged against something left open.
TEST_F(EntityMakerTest, ItemsOutOfPlaceAreRefusedAndLeaveTheMakerIdle)
{
  // An entity in the middle of a polyline: refused, nothing of the polyline in the drawing.
  ASSERT_EQ(make(named(u"POLYLINE")), kOk);
  ASSERT_EQ(make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"VERTEX", 10, kA, 0))), kOk);
  // The line is refused along with the polyline it interrupts, and the vertex already accepted is
  // lost with it.
  EXPECT_EQ(make(line()), kFailed);
  EXPECT_EQ(maker().State(), 1u);
  EXPECT_TRUE(model().empty());
  EXPECT_EQ(make(line()), kOk) << "the next entity is made normally";
  EXPECT_EQ(model().size(), 1u);

  // A polyline without vertices, and pieces with nothing open.
  ASSERT_EQ(make(named(u"POLYLINE")), kOk);
  // An end without a single vertex is refused, and it closes the polyline too, so the loop below
  // starts with nothing open.
  EXPECT_EQ(make(named(u"SEQEND")), kFailed);
  for (const char16_t* piece : {u"VERTEX", u"ATTRIB", u"SEQEND", u"ENDBLK"}) {
    EXPECT_EQ(make(named(piece)), kFailed) << QString::fromUtf16(piece).toStdString();
    EXPECT_EQ(maker().State(), 1u);
  }
  // Two polylines and two blocks do not nest.
  ASSERT_EQ(make(named(u"POLYLINE")), kOk);
  // The second POLYLINE is refused and the first is dropped with it, which is why the BLOCK that
  // follows is accepted.
  EXPECT_EQ(make(named(u"POLYLINE")), kFailed);
  ASSERT_EQ(make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"BLOCK", 2, u"B1", 0))), kOk);
  EXPECT_EQ(make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"BLOCK", 2, u"B2", 0))), kFailed);
  EXPECT_EQ(maker().State(), 1u);
}

// The contents are held back until ENDBLK, and a second definition of the same name replaces the
// old contents instead of adding to them.
TEST_F(EntityMakerTest, ABlockDefinitionIsBuiltAtItsEndAndRedefinedWhole)
{
  defineDoor();
  OdDbBlockTablePtr table = OdDbBlockTable::cast(db()->getBlockTableId().openObject());
  // Kept across the redefinition below: the record stays the same object, so references to the
  // block by id remain good.
  const OdDbObjectId door = table->getAt(OdString(u"DOOR"));
  ASSERT_FALSE(door.isNull());
  // Once a block is finished, the last id is that of its record and not of the line made inside
  // it.
  EXPECT_EQ(maker().GetLastId(), door);
  EXPECT_EQ(maker().State(), 1u);
  EXPECT_TRUE(OdDbBlockTableRecord::cast(door.openObject())->origin().isEqualTo(OdGePoint3d(5, 5, 0)));
  ASSERT_EQ(inSpace(door).size(), 1u);
  EXPECT_TRUE(model().empty()) << "the block's contents went to the model";

  // Again, with a circle and a polyline in place of the line.
  ASSERT_EQ(make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"BLOCK", 2, u"DOOR", 10, kOrigin, 0))), kOk);
  ASSERT_EQ(make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"CIRCLE", 10, kA, 40, 1.0, 0))), kOk);
  // A polyline may be open inside a block: SEQEND closes only the polyline, and the block stays
  // open until ENDBLK.
  ASSERT_EQ(make(named(u"POLYLINE")), kOk);
  ASSERT_EQ(make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"VERTEX", 10, kA, 0))), kOk);
  ASSERT_EQ(make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"VERTEX", 10, kB, 0))), kOk);
  ASSERT_EQ(make(named(u"SEQEND")), kOk);
  ASSERT_EQ(make(named(u"ENDBLK")), kBlockDone);
  const std::vector<OdDbObjectId> contents = inSpace(door);
  // The circle and the polyline. With the old line still there it would be three.
  ASSERT_EQ(contents.size(), 2u);
  EXPECT_FALSE(OdDbCircle::cast(contents[0].openObject()).isNull());
  EXPECT_FALSE(OdDb2dPolyline::cast(contents[1].openObject()).isNull());

  // A block without a name is refused; a layout's block is never redefined.
  EXPECT_EQ(make(named(u"BLOCK")), kFailed);
  // The name is accepted when the block opens; the refusal comes at ENDBLK, where the existing
  // record would have to be replaced.
  ASSERT_EQ(make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"BLOCK", 2, u"*Model_Space", 0))), kOk);
  EXPECT_EQ(make(named(u"ENDBLK")), kFailed);
}

// Polylines, inserts and plain entities are finished in different ways inside a block, yet they
// must come out in the order in which they were started.
TEST_F(EntityMakerTest, ABlockHoldsItsPiecesInArrivalOrder)
{
  defineDoor();
  ASSERT_EQ(make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"BLOCK", 2, u"FRAME", 10, kOrigin, 0))), kOk);
  ASSERT_EQ(make(named(u"POLYLINE")), kOk);
  ASSERT_EQ(make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"VERTEX", 10, kA, 0))), kOk);
  ASSERT_EQ(make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"VERTEX", 10, kB, 0))), kOk);
  ASSERT_EQ(make(named(u"SEQEND")), kOk);
  ASSERT_EQ(make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"INSERT", 66, 1, 2, u"DOOR", 10, kB, 0))), kOk);
  ASSERT_EQ(make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"ATTRIB", 10, kB, 40, 1.0, 1, u"LEFT", 2, u"HINGE", 0))), kOk);
  // No SEQEND was sent for the insert, so it is the line that closes it; the line is then made in
  // the block as well.
  ASSERT_EQ(make(line()), kOk);
  ASSERT_EQ(make(named(u"ENDBLK")), kBlockDone);
  const OdDbObjectId frame = OdDbBlockTable::cast(db()->getBlockTableId().openObject())->getAt(OdString(u"FRAME"));
  const std::vector<OdDbObjectId> contents = inSpace(frame);
  // The polyline, the insert and the line: vertices and attributes count under their owners.
  ASSERT_EQ(contents.size(), 3u);
  OdDb2dPolylinePtr polyline = OdDb2dPolyline::cast(contents[0].openObject());
  ASSERT_FALSE(polyline.isNull());
  EXPECT_EQ(polyline->vertexIds().size(), 2u);
  OdDbBlockReferencePtr insert = OdDbBlockReference::cast(contents[1].openObject());
  ASSERT_FALSE(insert.isNull());
  // The attribute was attached although a line, and not a SEQEND, closed the insert.
  EXPECT_EQ(insert->attributeIds().size(), 1u);
  EXPECT_FALSE(OdDbLine::cast(contents[2].openObject()).isNull());
  EXPECT_TRUE(model().empty());
}

TEST_F(EntityMakerTest, ABlockWhoseEndIsRefusedLeavesTheDrawingAsItWas)
{
  defineDoor();
  // Put into the ENDBLK item itself, this number makes the end fail after the block's contents
  // have already been accepted.
  const double nowhere = std::numeric_limits<double>::quiet_NaN();
  OdDbBlockTablePtr table = OdDbBlockTable::cast(db()->getBlockTableId().openObject());
  const OdDbObjectId door = table->getAt(OdString(u"DOOR"));
  const std::vector<OdDbObjectId> before = inSpace(door);
  // DOOR exists, so its case is a redefinition; FRESH does not, so its case must leave no new
  // record.
  for (const char16_t* name : {u"DOOR", u"FRESH"}) {
    ASSERT_EQ(make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"BLOCK", 2, name, 10, kOrigin, 0))), kOk);
    ASSERT_EQ(make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"CIRCLE", 10, kA, 40, 1.0, 0))), kOk);
    EXPECT_EQ(make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"ENDBLK", 40, nowhere, 0))), kFailed);
  }
  // Ids are compared, so the old line itself has to be there; an equal copy would not pass.
  EXPECT_EQ(inSpace(door), before) << "a redefinition refused at its end keeps the old contents only";
  table = OdDbBlockTable::cast(db()->getBlockTableId().openObject());
  EXPECT_TRUE(table->getAt(OdString(u"FRESH")).isNull());
  EXPECT_TRUE(model().empty());

  // Names no block may have are refused at once; an anonymous block's name is not.
  for (const char16_t* bad : {u"A<B", u" LEAD", u"PIPE|X", u"*"}) {
    // Refused at the BLOCK item, before any contents are taken.
    EXPECT_EQ(make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"BLOCK", 2, bad, 0))), kFailed)
      << QString::fromUtf16(bad).toStdString();
  }
  EXPECT_EQ(make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"BLOCK", 2, u"*U", 70, 1, 0))), kOk);
}

// Unlike a polyline, an insert is in the drawing from its first item on, and what waits for SEQEND
// is only its attributes.
TEST_F(EntityMakerTest, AnInsertIsMadeAtOnceAndTakesItsAttributesAtItsEnd)
{
  defineDoor();
  ASSERT_EQ(make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"INSERT", 66, 1, 2, u"DOOR", 10, kB, 0))), kOk);
  // Saved because the ATTRIB and SEQEND calls each clear the last id through make().
  const OdDbObjectId insertId = maker().GetLastId();
  OdDbBlockReferencePtr insert = OdDbBlockReference::cast(insertId.openObject());
  ASSERT_FALSE(insert.isNull());
  EXPECT_EQ(model(), std::vector<OdDbObjectId>{insertId}) << "the insert is in the drawing at once";
  EXPECT_TRUE(insert->position().isEqualTo(OdGePoint3d(4, 6, 0)));

  ASSERT_EQ(make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"ATTRIB", 10, kB, 40, 1.0, 1, u"LEFT", 2, u"HINGE", 0))), kOk);
  // Colour 3 is sent with SEQEND in order to see which object takes it up.
  ASSERT_EQ(make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"SEQEND", 62, 3, 0))), kOk);
  // Closing the insert makes it the last entity again, so an add-on that asks after SEQEND gets
  // the insert itself.
  EXPECT_EQ(maker().GetLastId(), insertId);
  insert = OdDbBlockReference::cast(insertId.openObject());
  ASSERT_EQ(insert->attributeIds().size(), 1u);
  std::vector<OdDbObjectId> parts;
  insert->subEntityIds(parts);
  // One attribute and, after it, the sequence end.
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(OdDbEntity::cast(parts[1].openObject())->colorIndex(), 3) << "the SEQEND item's data is its sequence end's";
  OdDbAttributePtr attribute = OdDbAttribute::cast(insert->attributeIds()[0].openObject());
  ASSERT_FALSE(attribute.isNull());
  EXPECT_EQ(attribute->textString().qstr(), "LEFT");
  EXPECT_EQ(attribute->tag().qstr(), "HINGE");
}

// A line in the middle of a polyline is refused, but after an insert it is accepted: the insert is
// already complete in the drawing and can simply be closed.
TEST_F(EntityMakerTest, AnotherItemClosesAnOpenInsertAndIsMadeAsWell)
{
  defineDoor();
  ASSERT_EQ(make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"INSERT", 2, u"DOOR", 10, kB, 0))), kOk);
  ASSERT_EQ(make(line()), kOk);
  // The insert and the line, both made.
  EXPECT_EQ(model().size(), 2u);
  EXPECT_EQ(maker().State() & CFxEntityMaker::ContextMask, 0u);
  EXPECT_EQ(make(named(u"ATTRIB")), kFailed) << "the insert is closed";
}

TEST_F(EntityMakerTest, AttributesOfAnInsertAbandonedByARefusalNeverReachTheNextInsert)
{
  defineDoor();
  ASSERT_EQ(make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"INSERT", 2, u"DOOR", 0))), kOk);
  ASSERT_EQ(make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"ATTRIB", 1, u"OLD", 2, u"TAG", 0))), kOk);
  // Add is called directly with no current list, because make() would stop at Classify for an
  // empty chain. That gives a refusal while the attribute OLD is still waiting for its insert.
  std::uint32_t attribute = CFxEntityMaker::kAttribute;
  maker().SetCurrentList(nullptr);
  ASSERT_EQ(maker().Add(&attribute), kFailed);
  ASSERT_EQ(make(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"INSERT", 2, u"DOOR", 0))), kOk);
  const OdDbObjectId second = maker().GetLastId();
  ASSERT_EQ(make(named(u"SEQEND")), kOk);
  // Had OLD stayed with the maker, this SEQEND would have attached it to the second insert.
  EXPECT_TRUE(OdDbBlockReference::cast(second.openObject())->attributeIds().empty());
}

TEST_F(EntityMakerTest, InsertsWithoutABlockAreRefusedAndLeaveNothing)
{
  // The drawing does have a block, so the second case fails for its name and not for an empty
  // block table.
  defineDoor();
  struct Case { const char* what; Chain chain; int result; size_t made; };
  Case cases[] = {
    {"no block name", Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"INSERT", 10, kB, 0)), kFailed, 0},
    {"a block the drawing lacks", Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"INSERT", 2, u"NOSUCH", 10, kB, 0)), kFailed, 0},
  };
  for (Case& c : cases) {
    // The insert would enter the drawing at once, so a late refusal would show as a higher count
    // here.
    const size_t before = model().size();
    EXPECT_EQ(make(c.chain), c.result) << c.what;
    EXPECT_EQ(model().size(), before + c.made) << c.what;
  }
}

// The first column or row count decides: above 1, a multiple insert of that many copies.
TEST_F(EntityMakerTest, AnInsertOfSeveralColumnsOrRowsIsAMultipleInsert)
{
  defineDoor();
  // The expected columns and rows are read back from the insert, apart from the question of its
  // class.
  struct Case { const char* what; Chain chain; bool multiple; int columns; int rows; };
  Case cases[] = {
    {"three columns first", Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"INSERT", 2, u"DOOR", 70, 3, 71, 1, 44, 2.5, 0)),
     true, 3, 1},
    {"three rows first", Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"INSERT", 2, u"DOOR", 71, 3, 70, 2, 45, 4.0, 0)),
     true, 2, 3},
    {"one column first", Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"INSERT", 2, u"DOOR", 70, 1, 71, 3, 0)), false, 1, 3},
    {"no counts", Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"INSERT", 2, u"DOOR", 0)), false, 1, 1},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(make(c.chain), kOk);
    OdDbBlockReferencePtr insert = OdDbBlockReference::cast(maker().GetLastId().openObject());
    ASSERT_FALSE(insert.isNull());
    // In the third case 70 = 1 comes first and decides for a plain insert, although 71 = 3
    // follows. The row count of 3 is still kept, so the counts alone do not tell the class.
    EXPECT_EQ(insert->isKindOf(OdDbMInsertBlock::desc()), c.multiple);
    EXPECT_EQ(insert->columnCount(), c.columns);
    EXPECT_EQ(insert->rowCount(), c.rows);
    // Closes the insert, so that each case starts with nothing open.
    ASSERT_EQ(make(named(u"SEQEND")), kOk);
  }
  // The first case's insert, whose group 44 gave the column spacing of 2.5.
  OdDbBlockReferencePtr first = OdDbBlockReference::cast(model()[0].openObject());
  EXPECT_DOUBLE_EQ(first->columnSpacing(), 2.5);
}

// A dimension of each type is made in the drawing by the one dimension class, its points as the
// chain gave them.
TEST_F(EntityMakerTest, DimensionsOfEveryTypeAreMade)
{
  // The third coordinate of the first point is not zero, so a point flattened on its way in would
  // be noticed.
  const double at[3] = {1.0, 2.0, 3.0}, from[3] = {4.0, 5.0, 0.0};
  for (int type = 0; type <= 6; ++type) {
    OdDbObjectId id;
    // MakeDimension is handed the chain directly and gives the new id through its second argument;
    // neither the current list nor the last id is involved.
    Chain chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"DIMENSION", 70, type, 10, at, 13, from, 0));
    ASSERT_EQ(maker().MakeDimension(chain.get(), id), kOk) << type;
    OdDbDimensionPtr dimension = OdDbDimension::cast(id.openObject());
    ASSERT_FALSE(dimension.isNull()) << type;
    EXPECT_EQ(int(dimension->dimensionType()), type);
    // Points are asked for by the group code under which they came: 10 gives (1, 2, 3) and 13
    // gives (4, 5, 0).
    EXPECT_EQ(dimension->definitionPoint(10), OdGePoint3d(1, 2, 3)) << type;
    EXPECT_EQ(dimension->definitionPoint(13), OdGePoint3d(4, 5, 0)) << type;
  }
}

TEST_F(EntityMakerTest, DimensionsOfUnknownTypeAreRefused)
{
  // Types 0 to 6 are accepted, so 7 is the first number past the end and 15 lies further out.
  for (int type : {7, 15}) {
    OdDbObjectId id;
    Chain chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"DIMENSION", 70, type, 0));
    EXPECT_EQ(maker().MakeDimension(chain.get(), id), kFailed) << type;
    // A refusal must leave the caller's id null, so that nobody goes on with a dimension that was
    // not made.
    EXPECT_TRUE(id.isNull());
  }
  EXPECT_TRUE(model().empty());
}
