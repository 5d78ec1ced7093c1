// Entities: binary fields that read back what they wrote, undo of entity changes, extents,
// and refused values.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "OdDbBlockReference.h"
#include "OdDbBlockTable.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbEntities.h"
#include "OdDbMemoryFiler.h"
#include "OdDbResBufFiler.h"
#include "OdError.h"
#include "OdGeExtents3d.h"
#include "OdGeMatrix3d.h"
#include "OdGeTol.h"
#include "OdResBuf.h"
#include "OdRxClass.h"
#include "OdRxObjectImpl.h"

namespace {

// Checks that entities survive being filed out and read back, that undo and redo restore them, and
// that extents, refused values and transforms come out as worked by hand. The tests that need a
// drawing start from a newly initialized one and append entities to its model space, so that ids,
// layers and undo have a database behind them. Binary comparisons go through a memory filer bound
// to that drawing, and the filer's own buffer is tested apart, without any drawing. Cases of one
// kind run from tables or a macro under a trace or message, so a failure names the class or case.
OdDbDatabasePtr newDatabase()
{
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->initialize();
  return db;
}

// Files the object's fields out through a new memory filer and returns the bytes. Two objects can
// then be compared in everything they file by comparing two byte arrays, without a getter for each
// field.
QByteArray binaryFields(const OdDbObject* obj, OdDbDatabase* db)
{
  OdSmartPtr<OdDbMemoryFiler> f = OdRxObjectImpl<OdDbMemoryFiler>::createObject();
  f->setDatabase(db);
  obj->dwgOutFields(f);
  return f->data();
}

// Opens model space for writing only for the length of the call and returns the id under which the
// entity can be opened later. The caller's own pointer still holds the entity afterwards, so a
// test that wants to reopen it by id releases that pointer first.
OdDbObjectId appendToModelSpace(OdDbDatabase* db, OdDbEntity* e)
{
  OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
  return ms->appendOdDbEntity(e);
}

}  // namespace

// For each class, an entity with extended data is filed out, read into a second new entity, and
// that one is filed out again. Equal bytes show that reading and writing agree on order and width;
// the check that the filer is at its end catches a reader that stops before the last field. The
// second entity is never appended, so its fields can come only from the filer.
TEST(OdDbEntityTest, BinaryFieldsReadBackWhatTheyWroteForEveryEntityClass)
{
  OdDbDatabasePtr db = newDatabase();
// Classes without a constructor cannot be created, and those not derived from OdDbEntity cannot be
// appended to model space; the condition passes over both. The body is a block, so its variables
// can repeat from one expansion to the next.
#define ODDB_CHECK_CLASS(C)                                                                       \
  if (C::desc()->constructor() && C::desc()->isDerivedFrom(OdDbEntity::desc()))                    \
  {                                                                                               \
    SCOPED_TRACE(#C);                                                                             \
    OdDbObjectPtr a = OdDbObjectPtr(C::desc()->create());                                         \
    appendToModelSpace(db, OdDbEntity::cast(a));                                                  \
    a->setXData(OdResBuf::newRb(1001, OdString(u"ACAD")).get());                                  \
    const QByteArray fields = binaryFields(a, db);                                                \
    OdSmartPtr<OdDbMemoryFiler> f = OdRxObjectImpl<OdDbMemoryFiler>::createObject();              \
    f->setDatabase(db);                                                                           \
    f->setData(fields);                                                                           \
    OdDbObjectPtr b = OdDbObjectPtr(C::desc()->create());                                         \
    b->dwgInFields(f);                                                                            \
    EXPECT_TRUE(f->atEnd());                                                                      \
    EXPECT_EQ(binaryFields(b, db), fields);                                                       \
  }
  // The list macro applies the check to its classes, so a class added to that list is tested here
  // without a change to this test.
  ODDB_ENTITY_CLASSES(ODDB_CHECK_CLASS)
#undef ODDB_CHECK_CLASS
}

// One undo record holds three changes of different kinds: a line's end moved, a circle appended,
// and the line erased. A single undo must take back all three, and a redo must bring them back.
TEST(OdDbEntityTest, UndoRestoresMovedAppendedAndErasedEntities)
{
  OdDbDatabasePtr db = newDatabase();
  OdDbLinePtr line = OdDbLine::createObject();
  line->setEndPoint(OdGePoint3d(1, 1, 0));
  OdDbObjectId lineId = appendToModelSpace(db, line);
  // Lets go of the new line, so that the changes below are made on objects opened through the id.
  line.release();

  // The line is made and given its end (1,1,0) before the record starts, so undo goes back to that
  // state and does not take the line away.
  db->startUndoRecord();
  {
    // The inner block closes the line at its brace, which ends this change before the line is
    // opened again to be erased.
    OdDbLinePtr l = OdDbLine::cast(lineId.openObject(OdDb::kForWrite));
    l->setEndPoint(OdGePoint3d(5, 5, 0));
  }
  OdDbCirclePtr circle = OdDbCircle::createObject();
  OdDbObjectId circleId = appendToModelSpace(db, circle);
  circle.release();
  {
    OdDbObjectPtr l = lineId.openObject(OdDb::kForWrite);
    l->erase();
  }
  db->undo();

  // The line was moved first and erased last, so undo has to bring it back and also give it its
  // earlier end, not (5,5,0).
  EXPECT_FALSE(lineId.isErased());
  EXPECT_TRUE(OdDbLine::cast(lineId.openObject())->endPoint().isEqualTo(OdGePoint3d(1, 1, 0)));
  EXPECT_TRUE(circleId.isErased());
  OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
  // Counts what a walk through model space meets. The circle is now erased and must be passed
  // over, which leaves the line alone.
  int live = 0;
  for (OdDbBlockTableRecordIteratorPtr it = ms->newIterator(); !it->done(); it->step())
    ++live;
  EXPECT_EQ(live, 1);

  // Redo runs the same record forward: the line is erased again and the circle is live.
  db->redo();
  EXPECT_TRUE(lineId.isErased());
  EXPECT_FALSE(circleId.isErased());
}

TEST(OdDbEntityTest, ExtentsOfCurvesAndOfABlockReference)
{
  OdDbDatabasePtr db = newDatabase();
  struct Case
  {
    OdDbEntityPtr entity;
    OdGePoint3d min, max;
  };
  OdDbArcPtr arc = OdDbArc::createObject();   // quarter arc from 0 to 90 degrees
  arc->setRadius(2);
  arc->setStartAngle(0);
  arc->setEndAngle(OdaPI / 2);
  OdDbPolylinePtr pl = OdDbPolyline::createObject();   // a half circle bulging below
  // A bulge is the tangent of a quarter of the arc's included angle, so 1.0 means 180 degrees. A
  // positive bulge runs counterclockwise: from (0,0) to (2,0) about (1,0), through (1,-1), which
  // gives the box its lower edge at -1 although both vertices lie at y = 0.
  pl->addVertexAt(0, OdGePoint2d(0, 0), 1.0);
  pl->addVertexAt(1, OdGePoint2d(2, 0));
  OdDbCirclePtr c = OdDbCircle::createObject();
  c->setCenter(OdGePoint3d(1, 1, 0));
  c->setRadius(1);
  // The expected boxes follow the curve, not its defining points: the arc of radius 2 about the
  // origin fills (0,0) to (2,2), and the circle of radius 1 about (1,1) fills the same square.
  const Case cases[] = {{OdDbEntityPtr(arc.get()), OdGePoint3d(0, 0, 0), OdGePoint3d(2, 2, 0)},
                        {OdDbEntityPtr(pl.get()), OdGePoint3d(0, -1, 0), OdGePoint3d(2, 0, 0)},
                        {OdDbEntityPtr(c.get()), OdGePoint3d(0, 0, 0), OdGePoint3d(2, 2, 0)}};
  for (const Case& k : cases)
  {
    SCOPED_TRACE(k.entity->isA()->name().qstr().toStdString());
    OdGeExtents3d e;
    ASSERT_EQ(k.entity->getGeomExtents(e), eOk);
    EXPECT_TRUE(e.minPoint().isEqualTo(k.min, OdGeTol(1e-6)));
    EXPECT_TRUE(e.maxPoint().isEqualTo(k.max, OdGeTol(1e-6)));
  }
  // A construction line runs on without end both ways, so it has no box and must report that
  // through its result.
  OdDbXlinePtr x = OdDbXline::createObject();
  OdGeExtents3d none;
  EXPECT_EQ(x->getGeomExtents(none), eInvalidExtents);

  // A block with a unit square's diagonal, placed at (10, 0), scaled by 2, turned 90 degrees.
  OdDbObjectId blockId;
  {
    OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db->getBlockTableId().openObject(OdDb::kForWrite));
    OdDbBlockTableRecordPtr b = OdDbBlockTableRecord::createObject();
    b->setName(OdString(u"SQ"));
    // The block joins the table before its line is appended, and the id kept here is what the
    // reference below needs once the pointers of this scope are gone.
    blockId = blocks->add(b);
    OdDbLinePtr l = OdDbLine::createObject();
    l->setEndPoint(OdGePoint3d(1, 1, 0));
    b->appendOdDbEntity(l);
  }
  OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
  ref->setBlockTableRecord(blockId);
  ref->setPosition(OdGePoint3d(10, 0, 0));
  ref->setScaleFactors(OdGeVector3d(2, 2, 2));
  ref->setRotation(OdaPI / 2);
  appendToModelSpace(db, ref);
  OdGeExtents3d e;
  ASSERT_EQ(ref->getGeomExtents(e), eOk);
  // The diagonal's end (1,1) is scaled to (2,2), turned to (-2,2) and moved to (8,2); its start
  // (0,0) lands on (10,0). The box of the two is (8,0) to (10,2).
  EXPECT_TRUE(e.minPoint().isEqualTo(OdGePoint3d(8, 0, 0), OdGeTol(1e-9)));
  EXPECT_TRUE(e.maxPoint().isEqualTo(OdGePoint3d(10, 2, 0), OdGeTol(1e-9)));
}

TEST(OdDbEntityTest, RefusedValuesChangeNothing)
{
  OdDbCirclePtr c = OdDbCircle::createObject();
  EXPECT_THROW(c->setRadius(0.0), OdError);
  EXPECT_THROW(c->setRadius(-1.0), OdError);
  // A new circle has radius 1, and both refused calls must leave it so.
  EXPECT_DOUBLE_EQ(c->radius(), 1.0);
  OdDbPolylinePtr pl = OdDbPolyline::createObject();
  // The polyline is empty, so index 0 is the one place a vertex can be inserted, and there is no
  // vertex 0 whose bulge could be read.
  EXPECT_THROW(pl->addVertexAt(1, OdGePoint2d(0, 0)), OdError);
  EXPECT_THROW(pl->getBulgeAt(0), OdError);
  OdDbSplinePtr s = OdDbSpline::createObject();
  // Four control points of degree 3 need eight knots.
  EXPECT_THROW(s->setNurbsData(3, false, false, false,
                               {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0), OdGePoint3d(2, 0, 0), OdGePoint3d(3, 0, 0)},
                               {0, 0, 0, 1, 1, 1}, {}),
               OdError);
  // The knots needed are control points plus degree plus one, 4 + 3 + 1 = 8, and six were given.
  // The refusal must come before the points are stored, hence a count of zero.
  EXPECT_EQ(s->numControlPoints(), 0);
  OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
  // One zero factor is enough for a refusal, even with the other two valid.
  EXPECT_THROW(ref->setScaleFactors(OdGeVector3d(1, 0, 1)), OdError);
  OdDbTextPtr t = OdDbText::createObject();
  EXPECT_THROW(t->setHeight(0.0), OdError);
  EXPECT_THROW(t->setLayer(OdString(u"0")), OdError);   // not in a drawing
}

// Writes a line out as a chain of result buffers, edits one buffer, and reads the chain into a
// second line. The unedited start and the edited end together show that the values come from the
// chain.
TEST(OdDbEntityTest, FieldsAsResultBuffersAndBack)
{
  OdDbDatabasePtr db = newDatabase();
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(1, 2, 3));
  line->setEndPoint(OdGePoint3d(4, 5, 6));
  appendToModelSpace(db, line);

  OdDbResBufFilerPtr out = OdDbResBufFiler::createWriter(db);
  line->dxfOutFields(out);
  OdResBufPtr chain = out->result();
  ASSERT_FALSE(chain.isNull());
  // Points into the chain and owns nothing, so the chain must outlive it.
  OdResBuf* end = nullptr;
  OdString layer;
  for (OdResBuf* rb = chain; rb; rb = rb->next())
  {
    // In a line's DXF groups, 11 is the end point and 8 the layer name.
    if (rb->restype() == 11)
      end = rb;
    if (rb->restype() == 8)
      layer = rb->getString();
  }
  ASSERT_NE(end, nullptr);   // a point is one buffer
  EXPECT_TRUE(end->getPoint3d().isEqualTo(OdGePoint3d(4, 5, 6)));
  EXPECT_EQ(layer, OdString(u"0"));

  // Changes the buffer inside the chain itself, so the reader made below sees (7,8,9) while the
  // first line keeps (4,5,6).
  end->setPoint3d(OdGePoint3d(7, 8, 9));
  OdDbLinePtr copy = OdDbLine::createObject();
  appendToModelSpace(db, copy);
  OdDbResBufFilerPtr in = OdDbResBufFiler::createReader(db, chain);
  copy->dxfInFields(in);
  EXPECT_TRUE(copy->startPoint().isEqualTo(OdGePoint3d(1, 2, 3)));
  EXPECT_TRUE(copy->endPoint().isEqualTo(OdGePoint3d(7, 8, 9)));
  // The layer left as the name "0" and must come back as the id of that layer in this drawing.
  EXPECT_EQ(copy->layerId(), db->getLayerZeroId());
}

TEST(OdDbMemoryFilerTest, ClearedFilerWritesAfreshAndLeavesEarlierCopiesWhole)
{
  // Small and large buffers (the filer keeps the room of a small one for the next writes).
  for (const int size : {3, 300, 10000}) {
    SCOPED_TRACE(size);
    OdSmartPtr<OdDbMemoryFiler> f = OdRxObjectImpl<OdDbMemoryFiler>::createObject();
    // The cast wraps for values past 127; the comparison below casts the same way, so the pattern
    // still matches at the larger sizes.
    for (int i = 0; i < size; ++i)
      f->wrInt8(OdInt8(i));
    const QByteArray first = f->data();   // shares the filer's bytes
    ASSERT_EQ(first.size(), size);
    // The array handed out still shares the bytes here. Clearing and writing again must therefore
    // not write into them, or the first bytes checked below would change.
    f->clear();
    EXPECT_EQ(f->length(), 0u);
    EXPECT_EQ(f->tell(), 0u);
    f->wrInt16(0x7172);
    f->wrDouble(2.5);
    // Two bytes for the integer and eight for the double; nothing of the earlier length may
    // remain.
    EXPECT_EQ(f->length(), 10u);
    for (int i = 0; i < size; ++i)
      ASSERT_EQ(first[i], char(OdInt8(i)));
    // Writing leaves the position at the end, so reading has to go back to the start.
    f->seek(0);
    EXPECT_EQ(f->rdInt16(), 0x7172);
    EXPECT_EQ(f->rdDouble(), 2.5);
    EXPECT_TRUE(f->atEnd());
  }
}

TEST(OdDbMemoryFilerTest, DataIsWhatWasWrittenThroughGrowthSeeksAndOverwrites)
{
  // The buffer grows ahead of the writes: the data, the length and reads end where the
  // writes end, before and after the data is handed out.
  OdSmartPtr<OdDbMemoryFiler> f = OdRxObjectImpl<OdDbMemoryFiler>::createObject();
  for (int i = 0; i < 1000; ++i)
    f->wrInt32(i);
  EXPECT_EQ(f->length(), 4000u);
  EXPECT_EQ(f->data().size(), 4000);
  // Byte 8 is where the third integer starts, the one holding 2.
  f->seek(8);
  f->wrInt32(-5);   // over data already written: the length stays
  EXPECT_EQ(f->length(), 4000u);
  // The overwrite left the position at 12, so the next write must first be sent to the end to
  // append and not replace the fourth integer.
  f->seek(0, OdDbDwgFiler::kSeekFromEnd);
  f->wrInt16(7);
  const QByteArray handed = f->data();
  EXPECT_EQ(handed.size(), 4002);
  f->wrInt16(8);   // after the data was handed out: the copy keeps what it had
  EXPECT_EQ(handed.size(), 4002);
  EXPECT_EQ(f->data().size(), 4004);
  f->seek(8);
  EXPECT_EQ(f->rdInt32(), -5);
  // The last of the thousand integers starts at 999 * 4 = 3996. Reading on from it crosses into
  // the two short values appended before and after the data was handed out, and ends at 4004.
  f->seek(3996);
  EXPECT_EQ(f->rdInt32(), 999);
  EXPECT_EQ(f->rdInt16(), 7);
  EXPECT_EQ(f->rdInt16(), 8);
  EXPECT_TRUE(f->atEnd());
  EXPECT_THROW(f->rdInt8(), OdError) << "nothing is read past the end of the writes";
  // The length is 4004, so 4005 is the first position refused; the end itself is a valid place to
  // seek to, as the append above relies on.
  EXPECT_THROW(f->seek(4005), OdError);
}

// transformBy for each kind: one table of kinds and matrices, what each point becomes.
TEST(OdDbEntityTest, TransformByMovesTurnsMirrorsAndScalesEachKind)
{
  OdDbDatabasePtr db = newDatabase();
  const OdGeMatrix3d move = OdGeMatrix3d::translation(OdGeVector3d(5, -1, 2));
  const OdGeMatrix3d turn = OdGeMatrix3d::rotation(OdaPI2, OdGeVector3d::kZAxis);
  const OdGeMatrix3d twice = OdGeMatrix3d::scaling(2.0);
  // A new matrix is the identity, so setting this one element negates x and leaves y and z alone.
  OdGeMatrix3d mirror;
  mirror(0, 0) = -1;  // about the y axis

  // Each case: a kind made at known points, the matrix, and a probe of what it became.
  struct Case
  {
    const char* what;
    std::function<OdDbEntityPtr()> make;
    OdGeMatrix3d xform;
    std::function<void(OdDbEntity*)> check;
  };
  // Turns bring in sines and cosines that are not exact, so points are compared within a
  // tolerance.
  auto near = [](const OdGePoint3d& a, const OdGePoint3d& b) { return a.isEqualTo(b, OdGeTol(1e-9)); };
  // Each case builds its own entity, so no transform carries over into the next. In the combined
  // case the text at (1,0,0) is turned to (0,1,0) and then doubled to (0,2,0), and its height goes
  // from 2 to 4.
  const Case cases[] = {
    {"line moved", [] { auto l = OdDbLine::createObject(); l->setStartPoint({1, 0, 0}); l->setEndPoint({2, 0, 0}); return OdDbEntityPtr(l); },
     move, [&](OdDbEntity* e) { auto* l = static_cast<OdDbLine*>(e); EXPECT_TRUE(near(l->startPoint(), {6, -1, 2})); EXPECT_TRUE(near(l->endPoint(), {7, -1, 2})); }},
    {"line turned", [] { auto l = OdDbLine::createObject(); l->setStartPoint({1, 0, 0}); l->setEndPoint({2, 0, 0}); return OdDbEntityPtr(l); },
     turn, [&](OdDbEntity* e) { EXPECT_TRUE(near(static_cast<OdDbLine*>(e)->endPoint(), {0, 2, 0})); }},
    {"point scaled", [] { auto p = OdDbPoint::createObject(); p->setPosition({1, 2, 3}); return OdDbEntityPtr(p); },
     twice, [&](OdDbEntity* e) { EXPECT_TRUE(near(static_cast<OdDbPoint*>(e)->position(), {2, 4, 6})); }},
    {"circle scaled", [] { auto c = OdDbCircle::createObject(); c->setCenter({1, 1, 0}); c->setRadius(3); return OdDbEntityPtr(c); },
     twice, [&](OdDbEntity* e) { auto* c = static_cast<OdDbCircle*>(e); EXPECT_TRUE(near(c->center(), {2, 2, 0})); EXPECT_DOUBLE_EQ(c->radius(), 6); }},
    {"arc turned", [] { auto a = OdDbArc::createObject(); a->setCenter({0, 0, 0}); a->setRadius(1); a->setStartAngle(0); a->setEndAngle(OdaPI2); return OdDbEntityPtr(a); },
     turn, [&](OdDbEntity* e) { auto* a = static_cast<OdDbArc*>(e); EXPECT_NEAR(a->startAngle(), OdaPI2, 1e-9); EXPECT_NEAR(a->endAngle(), OdaPI, 1e-9); }},
    {"arc mirrored", [] { auto a = OdDbArc::createObject(); a->setCenter({2, 0, 0}); a->setRadius(1); a->setStartAngle(0); a->setEndAngle(OdaPI2); return OdDbEntityPtr(a); },
     mirror, [&](OdDbEntity* e) {
       // The mirrored arc runs from (-3, 0) to (-2, 1): the same points, seen from below.
       auto* a = static_cast<OdDbArc*>(e);
       EXPECT_TRUE(near(a->center(), OdGePoint3d(2, 0, 0))) << "its centre in its plane, which now faces down";
       // An arc runs counterclockwise about its normal. Mirroring reverses that sense, and the
       // normal is turned over to keep the rule.
       EXPECT_TRUE(a->normal().isEqualTo(OdGeVector3d(0, 0, -1)));
       // The centre and angles are given in the arc's own plane, so they must be taken to world
       // axes before comparing. For a normal of (0,0,-1) the plane's x axis points along world -x,
       // so the centre (2,0) lies at (-2,0) in the world.
       const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(a->normal());
       const OdGePoint3d c = a->center();
       // The point at an angle on the arc; the radius is 1, so the cosine and sine need no factor.
       auto at = [&](double angle) { return toWorld * OdGePoint3d(c.x + std::cos(angle), c.y + std::sin(angle), c.z); };
       // Which end counts as the start depends on how the angles are kept, so either mirrored end
       // is accepted for each. Angle 0 gives (3,0) in the plane, which is (-3,0) in the world; 90
       // degrees gives (2,1), which is (-2,1).
       EXPECT_TRUE(near(at(a->startAngle()), {-3, 0, 0}) || near(at(a->startAngle()), {-2, 1, 0}));
       EXPECT_TRUE(near(at(a->endAngle()), {-3, 0, 0}) || near(at(a->endAngle()), {-2, 1, 0}));
     }},
    {"text turned and scaled", [] { auto t = OdDbText::createObject(); t->setPosition({1, 0, 0}); t->setHeight(2); return OdDbEntityPtr(t); },
     twice * turn, [&](OdDbEntity* e) { auto* t = static_cast<OdDbText*>(e); EXPECT_TRUE(near(t->position(), {0, 2, 0})); EXPECT_DOUBLE_EQ(t->height(), 4); EXPECT_NEAR(t->rotation(), OdaPI2, 1e-9); }},
    {"polyline moved", [] { auto p = OdDbPolyline::createObject(); p->addVertexAt(0, {0, 0}); p->addVertexAt(1, {1, 0}); return OdDbEntityPtr(p); },
     move, [&](OdDbEntity* e) { auto* p = static_cast<OdDbPolyline*>(e); EXPECT_TRUE(p->getPoint2dAt(1).isEqualTo({6, -1})); EXPECT_DOUBLE_EQ(p->elevation(), 2); }},
    {"ellipse scaled", [] { auto el = OdDbEllipse::createObject(); el->setMajorAxis({2, 0, 0}); el->setRadiusRatio(0.5); return OdDbEntityPtr(el); },
     twice, [&](OdDbEntity* e) { auto* el = static_cast<OdDbEllipse*>(e); EXPECT_TRUE(el->majorAxis().isEqualTo({4, 0, 0})); EXPECT_DOUBLE_EQ(el->radiusRatio(), 0.5); }},
    {"ray turned", [] { auto r = OdDbRay::createObject(); r->setBasePoint({1, 0, 0}); r->setUnitDir({1, 0, 0}); return OdDbEntityPtr(r); },
     turn, [&](OdDbEntity* e) { auto* r = static_cast<OdDbRay*>(e); EXPECT_TRUE(near(r->basePoint(), {0, 1, 0})); EXPECT_TRUE(r->unitDir().isEqualTo({0, 1, 0})); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdDbEntityPtr entity = c.make();
    appendToModelSpace(db, entity.get());
    // A refused transform stops the test here, since the probe would only report points that never
    // moved.
    ASSERT_EQ(entity->transformBy(c.xform), eOk);
    c.check(entity.get());
  }
}

TEST(OdDbEntityTest, TransformByRefusesWhatAKindCannotTakeAndChangesNothing)
{
  OdDbDatabasePtr db = newDatabase();
  // Each matrix is the identity with one element changed: x doubled, y added into x, z flattened
  // to zero so that no inverse exists, and a bottom row that is no longer 0 0 0 1.
  OdGeMatrix3d stretch;
  stretch(0, 0) = 2;
  OdGeMatrix3d skew;
  skew(0, 1) = 1;
  OdGeMatrix3d singular;
  singular(2, 2) = 0;
  OdGeMatrix3d projective;
  projective(3, 0) = 1;

  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setCenter({1, 1, 0});
  circle->setRadius(3);
  appendToModelSpace(db, circle.get());
  struct Case { const char* what; OdGeMatrix3d xform; OdResult expected; };
  // The expected codes tell apart a matrix that is valid but would not leave a circle round from
  // one that is refused as input.
  const Case refused[] = {
    {"stretched in x", stretch, eCannotScaleNonUniformly},
    {"skewed", skew, eCannotScaleNonOrtho},
    {"flattened", singular, eInvalidInput},
    {"projective", projective, eInvalidInput},
  };
  // The same circle goes through all the cases, so its centre and radius are checked after each
  // one; a transform that changed one field before refusing would show at once.
  for (const Case& c : refused) {
    EXPECT_EQ(circle->transformBy(c.xform), c.expected) << c.what;
    EXPECT_TRUE(circle->center().isEqualTo({1, 1, 0})) << c.what;
    EXPECT_DOUBLE_EQ(circle->radius(), 3) << c.what;
  }
  // A line takes a stretch; a kind without geometry of its own here takes nothing.
  OdDbLinePtr line = OdDbLine::createObject();
  line->setEndPoint({1, 1, 0});
  appendToModelSpace(db, line.get());
  EXPECT_EQ(line->transformBy(stretch), eOk);
  EXPECT_TRUE(line->endPoint().isEqualTo({2, 1, 0}));
  // Flattening is refused even by a line, which has just taken the uneven scale.
  EXPECT_EQ(line->transformBy(singular), eInvalidInput);
  OdDbSplinePtr spline = OdDbSpline::createObject();
  // Even a plain move is answered with eNotApplicable, so a caller must look at the result and not
  // assume the entity moved.
  EXPECT_EQ(spline->transformBy(OdGeMatrix3d::translation({1, 0, 0})), eNotApplicable);
}
