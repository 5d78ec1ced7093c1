// Walking a drawing's entities through the add-on interface: model space and paper space as
// one sequence by handle, into a polyline's vertices and out past its SEQEND; the last-entity
// cursor; erasing and restoring; appending from chains (undoable); names from handles.
#include "AddOnInterfaceFixture.h"

#include "CFxDocumentManager.h"
#include "CFxGsModel.h"

#include "OdDb2dPolyline.h"
#include "OdDb2dVertex.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLinetypeTableRecord.h"
#include "OdDbSymbolTable.h"
#include "OdDbText.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbLine.h"
#include "OdDbSequenceEnd.h"

#include <kvt.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kOk = KVT_RESULT_OK;
constexpr int kFailed = KVT_RESULT_ERROR;

// Entities are put into the drawing directly, and the kvt_ functions are then called as an add-on
// would call them. Those functions speak in two-number names, which idOf() and nameOf() translate
// from and to ids, so that the tests can compare objects.
class EntityWalkTest : public AddOnInterfaceTest
{
protected:
  OdDbDatabase* db() { return document.database.get(); }
  // The drawing keeps the error number that a refused call leaves behind; the name checks below
  // read it.
  int errnoValue() { return document.database->getERRNO(); }

  // Appends through the database and not through the interface, so building the scene does not
  // open the add-ons' undo group. Each new line gets a greater handle than the ones before, which
  // makes the order of creation the expected order of the walk.
  OdDbObjectId addLine(const OdDbObjectId& space, double y)
  {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(space.openObject(OdDb::kForWrite));
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(0, y, 0));
    line->setEndPoint(OdGePoint3d(10, y, 0));
    return block->appendOdDbEntity(line.get());
  }
  OdDbObjectId addModel(double y) { return addLine(db()->getModelSpaceId(), y); }
  OdDbObjectId addPaper(double y) { return addLine(db()->getPaperSpaceId(), y); }

  // A 2D polyline in model space with the vertices; its vertex ids and SEQEND.
  OdDbObjectId addPolyline(int vertices, std::vector<OdDbObjectId>& subIds)
  {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(db()->getModelSpaceId().openObject(OdDb::kForWrite));
    OdDb2dPolylinePtr polyline = OdDb2dPolyline::createObject();
    // The polyline joins the drawing before it has vertices, so its handle comes first and the
    // vertices are added to an object that is already in the database.
    const OdDbObjectId id = block->appendOdDbEntity(polyline.get());
    OdDb2dPolylinePtr open = OdDb2dPolyline::cast(id.openObject(OdDb::kForWrite));
    for (int i = 0; i < vertices; ++i) {
      OdDb2dVertexPtr vertex = OdDb2dVertex::createObject();
      vertex->setPosition(OdGePoint3d(i, 0, 0));
      open->appendVertex(vertex.get());
    }
    // Afterwards it holds the vertices in order and then the sequence end: for two vertices, three
    // ids.
    subIds.clear();
    open->subEntityIds(subIds);
    return id;
  }

  OdDbObjectId idOf(const uint32_t* name)
  {
    OdDbObjectId id;
    CFxAPI::GetObjectId(name, id);
    return id;
  }
  void nameOf(const OdDbObjectId& id, kvt_name name) { ASSERT_EQ(CFxAPI::GetADSName(id, name), kOk); }

  // Every entity kvt_NextEntity gives from the null name on.
  std::vector<OdDbObjectId> walk()
  {
    // Starts from the null name, which asks for the first entity, and feeds every answer back in
    // until the call refuses.
    std::vector<OdDbObjectId> ids;
    kvt_name current = {0, 0}, next = {0, 0};
    // The limit of 100 ends a walk that does not move forward; the test then fails on the list
    // instead of hanging.
    while (ids.size() < 100 && kvt_NextEntity(current, next) == kOk) {
      ids.push_back(idOf(next));
      // A name is an array of two numbers, so it is copied element by element.
      current[0] = next[0];
      current[1] = next[1];
    }
    return ids;
  }
  // A refused step comes back as a null id, so a test can compare successes and refusals in the
  // same way.
  OdDbObjectId step(int mode)
  {
    kvt_name name = {0, 0};
    return kvt_StepFromLastEntity(mode, name) == kOk ? idOf(name) : OdDbObjectId();
  }
};

} // namespace

// The entities are made in the two spaces by turns. Walking one space after the other would give
// m1, m2, m3, p1, p2 instead.
TEST_F(EntityWalkTest, ModelAndPaperSpaceInterleaveByHandle)
{
  const OdDbObjectId m1 = addModel(1), p1 = addPaper(2), m2 = addModel(3), p2 = addPaper(4), m3 = addModel(5);
  EXPECT_EQ(walk(), (std::vector<OdDbObjectId>{m1, p1, m2, p2, m3}));
}

// Model space is empty here, so the search for the first entity must not end there.
TEST_F(EntityWalkTest, TheOnlyEntityInPaperSpaceIsTheFirst)
{
  const OdDbObjectId p = addPaper(1);
  kvt_name none = {0, 0}, first = {0, 0};
  ASSERT_EQ(kvt_NextEntity(none, first), kOk);
  EXPECT_EQ(idOf(first), p);
  // The first name serves as the output this time; its content no longer matters, because the call
  // has to refuse.
  EXPECT_EQ(kvt_NextEntity(first, none), kFailed) << "nothing after the last";
}

TEST_F(EntityWalkTest, AnEmptyDrawingHasNoFirstEntity)
{
  // The output starts with values other than zero; only the results of the calls are judged.
  kvt_name none = {0, 0}, first = {9, 9};
  EXPECT_EQ(kvt_NextEntity(none, first), kFailed);
  EXPECT_EQ(kvt_LastEntity(first), kFailed);
}

// The lines before and after show that the walk enters the polyline and also finds its way back
// out to model space.
TEST_F(EntityWalkTest, AWalkGoesThroughAPolylinesVerticesAndItsSequenceEnd)
{
  const OdDbObjectId before = addModel(1);
  std::vector<OdDbObjectId> sub;
  const OdDbObjectId polyline = addPolyline(2, sub);
  const OdDbObjectId after = addModel(2);
  ASSERT_EQ(sub.size(), 3u);
  // The last of the three sub-entities is the sequence end, and the walk gives it like any other
  // entity.
  ASSERT_TRUE(OdDbSequenceEnd::cast(sub[2].openObject()).get());
  EXPECT_EQ(walk(), (std::vector<OdDbObjectId>{before, polyline, sub[0], sub[1], sub[2], after}));
}

// An add-on often erases while it walks, so the name of the erased entity must still serve as a
// place to go on from.
TEST_F(EntityWalkTest, AnErasedEntityStillHasItsSuccessor)
{
  const OdDbObjectId a = addModel(1), b = addModel(2), c = addModel(3);
  kvt_name name = {0, 0}, next = {0, 0};
  nameOf(b, name);
  ASSERT_EQ(kvt_DeleteEntity(name), kOk);
  EXPECT_EQ(walk(), (std::vector<OdDbObjectId>{a, c})) << "erased entities are passed over";
  // The name is still b's, and the walk goes on to c although b itself is now passed over.
  ASSERT_EQ(kvt_NextEntity(name, next), kOk);
  EXPECT_EQ(idOf(next), c);
}

// One call serves both ways, depending on the entity's state: a live one is erased and an erased
// one is restored.
TEST_F(EntityWalkTest, DeleteErasesThenRestoresInOneUndoGroup)
{
  const OdDbObjectId a = addModel(1);
  kvt_name name = {0, 0};
  nameOf(a, name);
  EXPECT_FALSE(api.IsUndoGroupOpen());
  ASSERT_EQ(kvt_DeleteEntity(name), kOk);
  EXPECT_TRUE(a.isErased());
  EXPECT_TRUE(api.IsUndoGroupOpen()) << "the change opened the add-ons' undo group";
  ASSERT_EQ(kvt_DeleteEntity(name), kOk);
  EXPECT_FALSE(a.isErased()) << "the second call restores";
  EXPECT_EQ(kvt_CheckEntityName(name), kOk);
  // A name that was never handed out, so there is nothing to erase or restore.
  const kvt_name bad = {0x7fffffff, 3};
  EXPECT_EQ(kvt_DeleteEntity(bad), kFailed);
}

// An entity erased before the layer, line type, text style or block it uses was deleted stays
// erased: restored, it would name what the drawing no longer has (and the saved file with it).
// With the record back, it is restored.
TEST_F(EntityWalkTest, AnEntityWhoseRecordWentSinceItsEraseIsNotRestored)
{
  // Makes the record and an entity of model space that uses it; the record's and entity's ids.
  using Make = std::function<std::pair<OdDbObjectId, OdDbObjectId>()>;
  // Each case uses its own symbol table, so the same name can serve in all four without a clash.
  const auto record = [](const OdDbObjectId& tableId, OdDbSymbolTableRecordPtr made) {
    made->setName(OdString(u"Used"));
    return OdDbSymbolTable::cast(tableId.openObject(OdDb::kForWrite))->add(made);
  };
  // The reference to the record is set before this call, so the entity enters the drawing already
  // using it.
  const auto inModel = [this](OdDbEntityPtr entity) {
    OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db()->getModelSpaceId().openObject(OdDb::kForWrite));
    return model->appendOdDbEntity(entity.get());
  };
  const struct
  {
    const char* kind;
    // Kept as a function, so a record and its entity come into being only when the loop reaches
    // their case.
    Make make;
  } cases[] = {
    { "layer",
      [&] {
        const OdDbObjectId layer = record(db()->getLayerTableId(), OdDbLayerTableRecord::createObject());
        OdDbLinePtr line = OdDbLine::createObject();
        line->setLayer(layer);
        return std::make_pair(layer, inModel(line));
      } },
    { "line type",
      [&] {
        const OdDbObjectId linetype = record(db()->getLinetypeTableId(), OdDbLinetypeTableRecord::createObject());
        OdDbLinePtr line = OdDbLine::createObject();
        line->setLinetype(linetype);
        return std::make_pair(linetype, inModel(line));
      } },
    { "text style",
      [&] {
        const OdDbObjectId style = record(db()->getTextStyleTableId(), OdDbTextStyleTableRecord::createObject());
        OdDbTextPtr text = OdDbText::createObject();
        text->setTextString(OdString(u"styled"));
        text->setTextStyle(style);
        return std::make_pair(style, inModel(text));
      } },
    { "block",
      [&] {
        const OdDbObjectId block = record(db()->getBlockTableId(), OdDbBlockTableRecord::createObject());
        OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
        insert->setBlockTableRecord(block);
        return std::make_pair(block, inModel(insert));
      } },
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const auto [recordId, entityId] = c.make();
    kvt_name name = {0, 0};
    nameOf(entityId, name);
    ASSERT_EQ(kvt_DeleteEntity(name), kOk);
    // The order matters: the entity goes first and the record after it, so the record is deleted
    // while nothing live uses it.
    ASSERT_EQ(recordId.openObject(OdDb::kForWrite)->erase(true), eOk);
    EXPECT_EQ(kvt_DeleteEntity(name), kFailed) << "restored, naming a deleted " << c.kind;
    EXPECT_TRUE(entityId.isErased());
    // The second argument lets an erased object be opened; without it the record could not be
    // reached to bring it back.
    ASSERT_EQ(recordId.openObject(OdDb::kForWrite, true)->erase(false), eOk);
    // The same call that was refused a moment ago now succeeds: the check looks at the record's
    // present state and is not remembered.
    EXPECT_EQ(kvt_DeleteEntity(name), kOk);
    EXPECT_FALSE(entityId.isErased());
  }
}

// Both erases fall into the one undo group that the first of them opened, so a single undo takes
// back both.
TEST_F(EntityWalkTest, AnEraseGoesWithUndo)
{
  const OdDbObjectId a = addModel(1), b = addModel(2);
  kvt_name name = {0, 0};
  nameOf(a, name);
  ASSERT_EQ(kvt_DeleteEntity(name), kOk);
  nameOf(b, name);
  ASSERT_EQ(kvt_DeleteEntity(name), kOk);
  ASSERT_TRUE(walk().empty());
  db()->undo();
  EXPECT_EQ(walk(), (std::vector<OdDbObjectId>{a, b})) << "one undo step restores both";
}

// The newest entity is first in paper space and then in model space, so looking at only one of
// them would fail one of the two checks.
TEST_F(EntityWalkTest, TheLastEntityIsTheOneWithTheGreatestHandleOfBothSpaces)
{
  addModel(1);
  const OdDbObjectId p = addPaper(2);
  kvt_name last = {0, 0};
  ASSERT_EQ(kvt_LastEntity(last), kOk);
  EXPECT_EQ(idOf(last), p);
  const OdDbObjectId m = addModel(3);
  ASSERT_EQ(kvt_LastEntity(last), kOk);
  EXPECT_EQ(idOf(last), m);
}

TEST_F(EntityWalkTest, StepsFromTheCursorLeaveItWhereItIs)
{
  const OdDbObjectId a = addModel(1), b = addModel(2), c = addModel(3);
  // With the cursor on the middle entity, a is both the first and the one before, and c both the
  // last and the one after.
  api.SetLastEntity(b);
  struct Case { int mode; OdDbObjectId expected; };
  // Mode 2 comes twice: had the first step moved the cursor to c, the second would find nothing.
  // Mode 4 gives the cursor's own entity.
  const Case cases[] = {{0, a}, {1, c}, {2, c}, {2, c}, {3, a}, {4, b}};
  for (const Case& k : cases)
    EXPECT_EQ(step(k.mode), k.expected) << "mode " << k.mode;
  EXPECT_EQ(api.GetLastEntity(), b);
  kvt_name name = {0, 0};
  // 5 is the first number past the known modes.
  EXPECT_EQ(kvt_StepFromLastEntity(5, name), kFailed);
  api.SetLastEntity(c);
  // From c, mode 2 refuses, which sets the step to the next entity apart from a jump to the last
  // one.
  EXPECT_TRUE(step(2).isNull()) << "nothing after the last";
}

TEST_F(EntityWalkTest, WithoutACursorTheStepStartsAtTheFirstEntity)
{
  const OdDbObjectId a = addModel(1), b = addModel(2);
  api.SetLastEntity(OdDbObjectId());
  // Mode 4 would give the cursor's entity. With none set, it falls back to the first one and also
  // makes that the cursor, as the next line checks.
  EXPECT_EQ(step(4), a);
  EXPECT_EQ(api.GetLastEntity(), a);
  // The cursor's entity gone (erased): the step starts again at the first.
  api.SetLastEntity(b);
  kvt_name name = {0, 0};
  nameOf(b, name);
  ASSERT_EQ(kvt_DeleteEntity(name), kOk);
  // b still has a name but is erased, so it cannot serve as a starting point and a is given again.
  EXPECT_EQ(step(4), a);
}

TEST_F(EntityWalkTest, AppendMakesEntitiesFromWideAndEightBitChains)
{
  const double from[3] = {0, 0, 0}, to[3] = {5, 5, 0};
  Chain wide(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"LINE", 10, from, 11, to, 0));
  ASSERT_EQ(kvt_AppendEntityW(wide.get()), kOk);
  // The eight-bit chain is built and owned by its own type, ChainA, and its type name is a plain
  // char string.
  ChainA narrow(kvt_BuildListA(KVT_RT_ENTITY_TYPE, "CIRCLE", 10, from, 40, 2.5, 0));
  ASSERT_TRUE(narrow);
  ASSERT_EQ(kvt_AppendEntityA(narrow.get()), kOk);
  const std::vector<OdDbObjectId> ids = walk();
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_TRUE(OdDbLine::cast(ids[0].openObject()).get());
  EXPECT_TRUE(OdDbCircle::cast(ids[1].openObject()).get());
  // Nothing was erased here; appending alone opens the undo group.
  EXPECT_TRUE(api.IsUndoGroupOpen());
  kvt_name last = {0, 0};
  ASSERT_EQ(kvt_LastEntity(last), kOk);
  // The circle was appended after the line, so its handle is the greater one.
  EXPECT_EQ(idOf(last), ids[1]);

  // The chain is well formed and only its type name is unknown; the null chain after it has
  // nothing to read at all.
  Chain bad(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"NO-SUCH-THING", 0));
  EXPECT_EQ(kvt_AppendEntityW(bad.get()), kFailed);
  EXPECT_EQ(kvt_AppendEntityW(nullptr), kFailed);
  EXPECT_EQ(walk().size(), 2u) << "refused chains make nothing";
}

TEST_F(EntityWalkTest, AppendedEntitiesGoWithUndo)
{
  const double from[3] = {0, 0, 0}, to[3] = {5, 5, 0};
  Chain wide(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"LINE", 10, from, 11, to, 0));
  ASSERT_EQ(kvt_AppendEntityW(wide.get()), kOk);
  // The same chain again: an append only reads it, so the caller still owns it and each call makes
  // a line of its own.
  ASSERT_EQ(kvt_AppendEntityW(wide.get()), kOk);
  ASSERT_EQ(walk().size(), 2u);
  db()->undo();
  EXPECT_TRUE(walk().empty()) << "one undo step takes both appended entities";
}

TEST_F(EntityWalkTest, CheckNameAcceptsEntitiesOnly)
{
  const OdDbObjectId a = addModel(1);
  kvt_name name = {0, 0};
  nameOf(a, name);
  EXPECT_EQ(kvt_CheckEntityName(name), kOk);
  ASSERT_EQ(kvt_DeleteEntity(name), kOk);
  EXPECT_EQ(kvt_CheckEntityName(name), kOk) << "an erased entity still has its name";
  kvt_name layer = {0, 0};
  // A live object of the drawing with a valid name, but a layer and no entity, so it is refused
  // with error number 2.
  nameOf(db()->getLayerZeroId(), layer);
  EXPECT_EQ(kvt_CheckEntityName(layer), kFailed);
  EXPECT_EQ(errnoValue(), 2);
  // A null pointer is refused with the same number as a name of the wrong kind.
  EXPECT_EQ(kvt_CheckEntityName(nullptr), kFailed);
  EXPECT_EQ(errnoValue(), 2);
  const kvt_name unknown = {0x7ffffff0, 1};
  EXPECT_EQ(kvt_CheckEntityName(unknown), kFailed);
}

TEST_F(EntityWalkTest, HandlesGiveTheNamesOfLiveObjects)
{
  const OdDbObjectId a = addModel(1);
  // The handle as hexadecimal text, the form in which an add-on holds it.
  const std::string handle = a.getHandle().ascii().qstr().toStdString();
  kvt_name name = {0, 0};
  ASSERT_EQ(kvt_EntityFromHandleA(handle.c_str(), name), kOk);
  EXPECT_EQ(idOf(name), a);
  const std::u16string lower = QString::fromStdString(handle).toLower().toStdU16String();
  ASSERT_EQ(kvt_EntityFromHandleW(lower.c_str(), name), kOk);
  EXPECT_EQ(idOf(name), a);
  // No text, no hexadecimal digits, a handle that no object has, 17 digits where a 64-bit handle
  // has room for 16, and no string at all.
  const char* const bads[] = {"", "ZZ", "FFFFFFF0", "12345678901234567", nullptr};
  for (const char* bad : bads)
    EXPECT_EQ(kvt_EntityFromHandleA(bad, name), kFailed) << (bad ? bad : "(null)");
  // The name is still the one from the lower case lookup: the refused lookups above must leave
  // their output alone for this call to reach the entity.
  ASSERT_EQ(kvt_DeleteEntity(name), kOk);
  EXPECT_EQ(kvt_EntityFromHandleA(handle.c_str(), name), kFailed) << "an erased object has no name by handle";
}

// Another drawing being the active one changes nothing: a handle names an object of the drawing
// the interface object works on, even where the active drawing has an object of that handle.
TEST_F(EntityWalkTest, HandlesNameObjectsOfTheObjectsOwnDrawing)
{
  // A document manager that does nothing but name the active document, which is all this test has
  // to steer.
  struct ActiveOnly : CFxDocumentManager
  {
    CFxDocument* GetActiveDocument() override { return active; }
    CFxDocument* active = nullptr;
  } documents;
  DrawingOnlyDocument other;
  other.database = EngineDatabaseScope::newDatabase();
  // The other drawing gets a line of its own, so a lookup in the wrong drawing could find an
  // object and seem to succeed.
  addLine(other.database->getModelSpaceId(), 5);
  documents.active = &other;
  services.documents = &documents;
  const OdDbObjectId ours = addModel(1);
  const std::string handle = ours.getHandle().ascii().qstr().toStdString();
  kvt_name name = {0, 0};
  // EXPECT and not ASSERT from here on, so that a failure still reaches the reset at the end.
  EXPECT_EQ(kvt_EntityFromHandleA(handle.c_str(), name), kOk);
  EXPECT_EQ(idOf(name), ours);
  // The name it gives is one the other calls of this object take.
  EXPECT_EQ(kvt_CheckEntityName(name), kOk);
  // The manager is a local of this test; the services must not keep a pointer to it after the test
  // returns.
  services.documents = nullptr;
}

TEST_F(EntityWalkTest, RedrawsHandTheirModesToTheViews)
{
  const OdDbObjectId a = addModel(1);
  kvt_name name = {0, 0};
  nameOf(a, name);
  // One notice as the views receive it: the entity, two mode numbers and the viewport.
  struct Heard { OdDbObjectId id; int first, second, viewport; };
  std::vector<Heard> heard;
  // The listener writes into the local list by reference, so it has to be removed before that list
  // goes away.
  const int key = CFxGsModel::get()->AddListener([&](const OdDbObject* object, int first, int second, int viewport) {
    heard.push_back({object->objectId(), first, second, viewport});
  });
  EXPECT_EQ(kvt_RedrawEntity(name), kOk);
  struct Case { int mode; int first; int second; };
  // Each mode becomes a pair of numbers for the views: 1 gives (0, 1), 2 gives (1, 0), 3 gives (2,
  // 0) and 4 gives (0, 2). Mode 7, which has no pair of its own, gives (0, 0).
  const Case cases[] = {{1, 0, 1}, {2, 1, 0}, {3, 2, 0}, {4, 0, 2}, {7, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(kvt_RedrawEntityMode(name, c.mode), kOk) << c.mode;
  EXPECT_EQ(kvt_RedrawEntityMode(name, 0), kOk) << "mode 0 redraws the display, not the entity";
  CFxGsModel::get()->RemoveListener(key);
  // One notice from the plain redraw and five from the table, six in all. Mode 0 also answered kOk
  // but sent none.
  ASSERT_EQ(heard.size(), 1u + std::size(cases));
  EXPECT_EQ(heard[0].first, 0);
  EXPECT_EQ(heard[0].second, 0);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(heard[i + 1].id, a);
    EXPECT_EQ(heard[i + 1].first, cases[i].first) << cases[i].mode;
    EXPECT_EQ(heard[i + 1].second, cases[i].second) << cases[i].mode;
    // In every notice -1 stands in the place of a viewport, since the calls name none.
    EXPECT_EQ(heard[i + 1].viewport, -1);
  }
  EXPECT_EQ(kvt_RedrawEntityMode(nullptr, 1), kOk) << "no name: the display";
  const kvt_name unknown = {0x7ffffff0, 1};
  EXPECT_EQ(kvt_RedrawEntity(unknown), kFailed);
  EXPECT_EQ(kvt_EntityNoOp(nullptr, name), 0);
}

// A plain TEST, because the fixture would bring a drawing along. The refusals have to come from
// the missing drawing, before names, handles or chains are looked at.
TEST(EntityWalkWithoutDrawing, EveryOperationRefuses)
{
  // Declared before the interface object, so it is destroyed after it and the engine outlives
  // everything that uses it.
  AddOnEngineScope engine;
  CKVTWrapper api;
  // The kvt_ functions take no object and work on the active one, so it has to be set before the
  // first call.
  CFxAPI::SetActive(&api);
  kvt_name name = {0, 0};
  EXPECT_EQ(kvt_NextEntity(name, name), kFailed);
  EXPECT_EQ(kvt_StepFromLastEntity(0, name), kFailed);
  EXPECT_EQ(kvt_LastEntity(name), kFailed);
  EXPECT_EQ(kvt_DeleteEntity(name), kFailed);
  EXPECT_EQ(kvt_CheckEntityName(name), kFailed);
  EXPECT_EQ(kvt_EntityFromHandleA("1F", name), kFailed);
  EXPECT_EQ(kvt_RedrawEntityMode(name, 1), kFailed);
  EXPECT_EQ(kvt_AppendEntityW(nullptr), kFailed);
  // Taken back before api is destroyed at the end of the test, so no later call can reach a dead
  // object.
  CFxAPI::SetActive(nullptr);
}
