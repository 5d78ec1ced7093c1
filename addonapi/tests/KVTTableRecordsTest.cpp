// Table records as chains, as a C add-on reaches them through kvt.h: walking and finding them,
// changing and making them, deleting what nothing uses; selection-set data and transforms;
// entity data inside a database hook and by name, and entities changed from their data;
// dictionary walks.
#include "AddOnInterfaceFixture.h"
#include "CFxKVTCache.h"
#include "DxfTags.h"
#include "KVTChains.h"
#include "KVTNames.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbDictionary.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLine.h"
#include "OdDbSymbolTable.h"
#include "OdDbSymbolTableRecord.h"

#include <kvt.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// There are three results to tell apart, not two: the test for use answers kOk for a record in
// use, kNo for one that nothing uses and kFailed for one it cannot test, such as a missing layer.
// Comparing with "not kOk" would mix the last two.
constexpr int kOk = 5100;
constexpr int kNo = 5000;
constexpr int kFailed = -5001;

QString TextOf(const kvt_resbufW* chain, int code)
{
  const kvt_resbufW* node = FindCode(chain, code);
  return node ? KVTChain::Text(node) : QStringLiteral("<none>");
}

// Shared helpers that reach the drawing past the chain interface, through the table utilities and
// the drawing's own objects. Tests use them to prepare records and to check what a chain call did,
// so a fault in the call under test does not hide in its own answer.
class TableRecordsTest : public AddOnInterfaceTest
{
protected:
  // Reads document.database afresh at each call, so it follows a test that puts another drawing
  // into the document.
  OdDbDatabase* db() { return document.database.get(); }
  int errnoValue() { return document.database->getERRNO(); }
  // The id stays null when the table is unknown, and the tests expect null too for a name that was
  // never made and for a record that has been erased. Neither result code is reported, so callers
  // check isNull() themselves.
  OdDbObjectId record(const char16_t* table, const char16_t* name)
  {
    OdDbObjectId tableId, id;
    if (api.TableUtils().GetTableId(OdString(table), tableId) == kOk)
      api.TableUtils().FindRecord(tableId, OdString(name), id, 0);
    return id;
  }
  // EXPECT is used here because ASSERT needs a function that returns nothing, while this one
  // returns the id. A failed creation is therefore reported with the record's name, and the test
  // goes on with whatever id it got. The table name goes in twice: to find the table and again for
  // the new record.
  OdDbObjectId make(const char16_t* table, const char16_t* name)
  {
    OdDbObjectId tableId, id;
    EXPECT_EQ(api.TableUtils().GetTableId(OdString(table), tableId), kOk);
    EXPECT_EQ(api.TableUtils().CreateRecord(tableId, OdString(table), OdString(name), id), kOk) << QString::fromUtf16(name).toStdString();
    return id;
  }
  // A block defined through the interface, with a line or with nothing.
  void defineBlock(const char16_t* name, bool withLine)
  {
    // A block is made by a run of calls that must stay in this order: the BLOCK header, its
    // entities, then ENDBLK. What is made in between belongs to the open definition. Since ASSERT
    // leaves only the function it stands in, a failure here ends this helper but not the test that
    // called it.
    const double origin[3] = {0, 0, 0};
    const double end[3] = {1, 1, 0};
    kvt_name made = {0, 0};
    Chain header(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"BLOCK", 2, name, 70, 0, 10, origin, 0));
    ASSERT_EQ(kvt_MakeEntity(header.get(), made), kOk);
    if (withLine) {
      Chain line(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"LINE", 10, origin, 11, end, 0));
      ASSERT_EQ(kvt_MakeEntity(line.get(), made), kOk);
    }
    Chain close(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"ENDBLK", 0));
    // The result of the closing call is not compared with anything; the lookup by name after it is
    // what shows that the definition was completed.
    kvt_MakeEntity(close.get(), made);
    ASSERT_FALSE(record(u"BLOCK", name).isNull());
  }
  // The end points are the base of numbers expected elsewhere: (1,2,0) to (4,6,0), moved by
  // (5,-1,0), must give (6,1,0) to (9,5,0). Change them and the transform test has to change as
  // well.
  OdDbObjectId addLine(const OdDbObjectId& layer = OdDbObjectId())
  {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(1, 2, 0));
    line->setEndPoint(OdGePoint3d(4, 6, 0));
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db()->getModelSpaceId().openObject(OdDb::kForWrite));
    const OdDbObjectId id = space->appendOdDbEntity(line.get());
    // A null id, the default, leaves the line on the layer it already has. The layer is set after
    // the line was appended, when the line belongs to the drawing that the layer id comes from.
    if (!layer.isNull())
      line->setLayer(layer);
    return id;
  }
};

} // namespace

// One case per kind of table: the groups that follow the table and record names, in order.
TEST_F(TableRecordsTest, EachTableKindGivesItsGroupsInOrder)
{
  // The block needs a line so that its -2 group has a first entity to name. These records are made
  // here because the cases below look for them; the others, such as layer 0, the Standard styles,
  // *ACTIVE and ACAD, must already be in the fixture's drawing.
  defineBlock(u"DOOR", true);
  make(u"UCS", u"TILTED");
  make(u"VIEW", u"FRONT");
  const OdDbObjectId dashed = make(u"LTYPE", u"MYDASH");
  (void)dashed;
  struct Case
  {
    const char16_t* table;
    const char16_t* record;
    const char* tableName;
    std::vector<int> codes;
  };
  // The lists are compared whole, so a group that is added, dropped or moved fails its case. The
  // order is not numeric and must not be sorted: a dimension style has 340 between 274 and 275, a
  // viewport has 65 after 78, and a block ends with -2.
  const Case cases[] = {
    {u"BLOCK", u"DOOR", "BLOCK", {0, 2, 70, 10, -2}},
    {u"LAYER", u"0", "LAYER", {0, 2, 70, 62, 6}},
    {u"LTYPE", u"MYDASH", "LTYPE", {0, 2, 70, 3, 72, 73, 40}},
    {u"STYLE", u"Standard", "STYLE", {0, 2, 70, 40, 41, 50, 71, 42, 3, 4}},
    {u"UCS", u"TILTED", "UCS", {0, 2, 10, 11, 12, 79, 146}},
    {u"VIEW", u"FRONT", "VIEW", {0, 2, 70, 40, 10, 41, 11, 12, 42, 43, 44, 50, 71, 72, 110, 111, 112, 79, 146}},
    {u"VPORT", u"*ACTIVE", "VPORT", {0, 2, 70, 10, 11, 12, 13, 14, 15, 16, 17, 40, 41, 42, 43, 44, 50, 51,
                                       71, 72, 73, 74, 75, 76, 77, 78, 65, 110, 111, 112, 79, 146}},
    {u"APPID", u"ACAD", "APPID", {0, 2, 70}},
    {u"DIMSTYLE", u"Standard", "DIMSTYLE",
     {0, 2, 70, 3, 4, 5, 6, 7, 40, 41, 42, 43, 44, 45, 46, 47, 48, 140, 141, 142, 143, 144, 145, 146, 147,
      71, 72, 73, 74, 75, 76, 77, 78, 170, 171, 172, 173, 174, 175, 176, 177, 178, 270, 271, 272, 273, 274,
      340, 275, 280, 281, 282, 283, 284, 285, 286, 287, 288}},
  };
  for (const Case& c : cases) {
    // The chain is checked first because the comparisons below read its nodes. Both the table name
    // in group 0 and the record name in group 2 must come back as they were asked for, including
    // the asterisk of *ACTIVE.
    Chain found(kvt_FindTableRecordW(c.table, c.record, 0));
    ASSERT_TRUE(found) << c.tableName;
    EXPECT_EQ(ChainCodes(found.get()), c.codes) << c.tableName;
    EXPECT_EQ(TextOf(found.get(), 0), QString::fromLatin1(c.tableName));
    EXPECT_EQ(TextOf(found.get(), 2), QString::fromUtf16(c.record));
  }
}

TEST_F(TableRecordsTest, RecordValuesFollowTheRecord)
{
  const OdDbObjectId walls = make(u"LAYER", u"WALLS");
  {
    // The inner block closes the layer before the chain is asked for, so the find reads a finished
    // record and not one still open for write.
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(walls.openObject(OdDb::kForWrite));
    layer->setColorIndex(5);
    layer->setIsOff(true);
    layer->setIsLocked(true);
  }
  // Asked for in small letters although the record was made as WALLS: both table and record names
  // are matched whatever their letter case.
  Chain found(kvt_FindTableRecordW(u"layer", u"walls", 0));
  ASSERT_TRUE(found);
  // The layer is both off and locked, yet the flags hold just 4 for the lock. Being off shows in
  // the sign of group 62 instead: colour 5 comes out as -5. Code that reads a colour from this
  // chain has to take its absolute value.
  EXPECT_EQ(FindCode(found.get(), 70)->value.int16, 4) << "locked";
  EXPECT_EQ(FindCode(found.get(), 62)->value.int16, -5) << "an off layer's colour is negative";
  EXPECT_EQ(TextOf(found.get(), 6), QStringLiteral("Continuous"));

  // The block's first entity.
  defineBlock(u"DOOR", true);
  const OdDbObjectId door = record(u"BLOCK", u"DOOR");
  Chain block(kvt_FindTableRecordW(u"BLOCK", u"DOOR", 0));
  ASSERT_TRUE(block);
  OdDbObjectId first;
  // Group -2 holds a name pair, not an object id, so it has to be translated before it can be
  // compared with the first entry of the block's own entity list.
  ASSERT_EQ(CFxAPI::GetObjectId(FindCode(block.get(), -2)->value.name, first), kOk);
  EXPECT_EQ(first, OdDbBlockTableRecord::cast(door.openObject())->entityIds().front());
  EXPECT_EQ(FindCode(block.get(), 70)->value.int16, 0);
  EXPECT_EQ(FindCode(block.get(), 1), nullptr) << "no path: it is no external reference";

  // The 8-bit entries give the same chain, converted.
  ChainA narrow(kvt_FindTableRecordA("LAYER", "WALLS", 0));
  ASSERT_TRUE(narrow);
  EXPECT_EQ(narrow->restype, 0);
  EXPECT_STREQ(narrow->value.string, "LAYER");
}

TEST_F(TableRecordsTest, AWalkStepsThroughEveryRecordAndSkipsLayoutBlocks)
{
  make(u"LAYER", u"A");
  make(u"LAYER", u"B");
  std::vector<QString> names;
  // A 1 starts the walk at the first record and a 0 steps on from where the last call stopped; the
  // position is kept behind the interface, not in the chain. That is why reset() may free the
  // previous chain once the next one has been fetched. A null chain ends the loop.
  for (Chain next(kvt_NextTableRecordW(u"LAYER", 1)); next; next.reset(kvt_NextTableRecordW(u"LAYER", 0)))
    names.push_back(TextOf(next.get(), 2));
  EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("0"), QStringLiteral("A"), QStringLiteral("B")}));

  // A find with the remember flag makes the next step go on after it.
  Chain found(kvt_FindTableRecordW(u"LAYER", u"A", 1));
  ASSERT_TRUE(found);
  Chain after(kvt_NextTableRecordW(u"LAYER", 0));
  ASSERT_TRUE(after);
  EXPECT_EQ(TextOf(after.get(), 2), QStringLiteral("B"));

  defineBlock(u"DOOR", true);
  std::vector<QString> blocks;
  for (Chain next(kvt_NextTableRecordW(u"BLOCK", 1)); next; next.reset(kvt_NextTableRecordW(u"BLOCK", 0)))
    blocks.push_back(TextOf(next.get(), 2));
  EXPECT_EQ(blocks, std::vector<QString>{QStringLiteral("DOOR")}) << "model and paper space are layouts";
}

TEST_F(TableRecordsTest, AnyOtherTableGivesTheObjectsEntityData)
{
  // LAYOUT is not among the table kinds with a group list of their own. Its chain therefore begins
  // with -1 and the object's name, as entity data does, where a symbol table record begins with
  // group 0.
  Chain layout(kvt_FindTableRecordW(u"LAYOUT", u"Model", 0));
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->restype, -1);
  OdDbObjectId id;
  ASSERT_EQ(CFxAPI::GetObjectId(layout->value.name, id), kOk);
  EXPECT_EQ(id, record(u"LAYOUT", u"Model"));
  EXPECT_EQ(TextOf(layout.get(), 0), QStringLiteral("LAYOUT"));
  EXPECT_EQ(FindCode(layout.get(), -3), nullptr) << "no extended data";
}

TEST_F(TableRecordsTest, RecordsAreMadeAndChangedFromChains)
{
  Chain layer(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"LAYER", 2, u"WALLS", 70, 0, 62, 3, 6, u"Continuous", 0));
  ASSERT_EQ(kvt_MakeTableRecordW(layer.get()), kOk);
  const OdDbObjectId walls = record(u"LAYER", u"WALLS");
  ASSERT_FALSE(walls.isNull());
  EXPECT_EQ(OdDbLayerTableRecord::cast(walls.openObject())->colorIndex(), 3);

  // The same chain is handed in a second time. Making never turns into changing: an existing name
  // is refused and errno tells why, and the kvt_ModifyTableRecord calls are the way to alter the
  // record.
  EXPECT_EQ(kvt_MakeTableRecordW(layer.get()), kFailed) << "a record of that name exists";
  EXPECT_EQ(errnoValue(), 77);

  // A change needs to carry just the names and the groups that differ. Here the colour goes from 3
  // to 1, and the record keeps its name and its identity, as the id found earlier still opens it.
  Chain changed(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"LAYER", 2, u"WALLS", 62, 1, 0));
  ASSERT_EQ(kvt_ModifyTableRecordW(changed.get()), kOk);
  EXPECT_EQ(OdDbLayerTableRecord::cast(walls.openObject())->colorIndex(), 1);
  EXPECT_EQ(OdDbSymbolTableRecord::cast(walls.openObject())->getName(), OdString(u"WALLS"));

  // The names need not lead: every other group is written, wherever they stand.
  Chain laterName(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"LAYER", 62, 5, 2, u"ROOF", 70, 4, 0));
  ASSERT_EQ(kvt_MakeTableRecordW(laterName.get()), kOk);
  const OdDbLayerTableRecordPtr roof = OdDbLayerTableRecord::cast(record(u"LAYER", u"ROOF").openObject());
  ASSERT_FALSE(roof.isNull());
  EXPECT_EQ(roof->colorIndex(), 5);
  EXPECT_TRUE(roof->isLocked());

  ChainA narrow(kvt_BuildListA(KVT_RT_ENTITY_TYPE, "LAYER", 2, "DOORS", 62, 4, 0));
  ASSERT_EQ(kvt_MakeTableRecordA(narrow.get()), kOk);
  EXPECT_EQ(OdDbLayerTableRecord::cast(record(u"LAYER", u"DOORS").openObject())->colorIndex(), 4);

  Chain block(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"BLOCK", 2, u"B", 0));
  Chain badName(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"LAYER", 2, u"A<B", 0));
  Chain noName(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"LAYER", 0));
  Chain noTable(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"NOTATABLE", 2, u"X", 0));
  Chain missing(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"LAYER", 2, u"GONE", 62, 1, 0));
  Chain looped(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"LAYER", 2, u"LOOP", 62, 1, 0));
  // The chain has three nodes, for groups 0, 2 and 62; the last is now joined to the first. The
  // maker and the changer must notice this and refuse, since following next would not end.
  looped->next->next->next = looped.get();
  struct Case { const char* what; int result; int expected; };
  // The calls run while this array is being filled, so all results are in hand before the loop in
  // the last chain is undone. An invalid name has a result of its own, 5019; the other refusals
  // share kFailed.
  const Case refused[] = {
    {"a block", kvt_MakeTableRecordW(block.get()), kFailed},
    {"an invalid name", kvt_MakeTableRecordW(badName.get()), 5019},
    {"no record name", kvt_MakeTableRecordW(noName.get()), kFailed},
    {"no such table", kvt_MakeTableRecordW(noTable.get()), kFailed},
    {"a null chain", kvt_MakeTableRecordW(nullptr), kFailed},
    {"a chain that loops", kvt_MakeTableRecordW(looped.get()), kFailed},
    {"change a missing record", kvt_ModifyTableRecordW(missing.get()), kFailed},
    {"change from a null chain", kvt_ModifyTableRecordW(nullptr), kFailed},
    {"change from a chain that loops", kvt_ModifyTableRecordW(looped.get()), kFailed},
    {"change from a null 8-bit chain", kvt_ModifyTableRecordA(nullptr), kFailed},
  };
  for (const Case& c : refused)
    EXPECT_EQ(c.result, c.expected) << c.what;
  // The ring must be opened again before the test ends, because the Chain frees its nodes by
  // following next and would come round to nodes it has already freed.
  looped->next->next->next = nullptr;
  // A refusal must leave nothing behind: neither the looping chain, which did carry a usable name
  // and colour, nor the invalid name may have produced a layer.
  EXPECT_TRUE(record(u"LAYER", u"LOOP").isNull());
  EXPECT_TRUE(record(u"LAYER", u"A<B").isNull());
}

// A record the drawing could not use is not kept: the audit after the writing finds the fault,
// the call fails and the new record is erased again; a sound record of the same table stays,
// a dimension style with the reference to its text style that its own chain carries too.
TEST_F(TableRecordsTest, ARecordTheAuditFaultsIsNotKept)
{
  const double origin[3] = {0, 0, 0};
  const double xAxis[3] = {1, 0, 0};
  const double yAxis[3] = {0, 1, 0};
  const double slanted[3] = {1, 1, 0};
  const double none[3] = {0, 0, 0};
  kvt_name line = {0, 0};
  // The line serves as an object of the wrong kind: its name is sound and resolves, but it is no
  // text style, so a dimension style that refers to it in group 340 has to be turned down.
  ASSERT_EQ(CFxAPI::GetADSName(addLine(), line), kOk);
  kvt_name standard = {0, 0};
  ASSERT_EQ(CFxAPI::GetADSName(record(u"STYLE", u"Standard"), standard), kOk);
  struct Case { const char16_t* table; const char16_t* name; kvt_resbufW* chain; int expected; };
  // Cases come in pairs that differ in one value. For UCS the y axis decides: zero length fails,
  // (1,1,0) fails because its product with the x axis (1,0,0) is 1 and not 0, and (0,1,0) passes.
  // For STYLE group 40 is 0.0 in both, so it is group 41 that decides: 0.0 is refused and 0.8 is
  // kept.
  const Case cases[] = {
    {u"UCS", u"FLAT", kvt_BuildList(KVT_RT_ENTITY_TYPE, u"UCS", 2, u"FLAT", 10, origin, 11, xAxis, 12, none, 0), kFailed},
    {u"UCS", u"SLANTED", kvt_BuildList(KVT_RT_ENTITY_TYPE, u"UCS", 2, u"SLANTED", 10, origin, 11, xAxis, 12, slanted, 0), kFailed},
    {u"UCS", u"PLAN", kvt_BuildList(KVT_RT_ENTITY_TYPE, u"UCS", 2, u"PLAN", 10, origin, 11, xAxis, 12, yAxis, 0), kOk},
    {u"STYLE", u"THIN", kvt_BuildList(KVT_RT_ENTITY_TYPE, u"STYLE", 2, u"THIN", 40, 0.0, 41, 0.0, 0), kFailed},
    {u"STYLE", u"NARROW", kvt_BuildList(KVT_RT_ENTITY_TYPE, u"STYLE", 2, u"NARROW", 40, 0.0, 41, 0.8, 0), kOk},
    {u"DIMSTYLE", u"ODD", kvt_BuildList(KVT_RT_ENTITY_TYPE, u"DIMSTYLE", 2, u"ODD", 340, line, 0), kFailed},
    {u"DIMSTYLE", u"PLAIN", kvt_BuildList(KVT_RT_ENTITY_TYPE, u"DIMSTYLE", 2, u"PLAIN", 340, standard, 0), kOk},
  };
  for (const Case& c : cases) {
    const std::string name = QString::fromUtf16(c.name).toStdString();
    ASSERT_NE(c.chain, nullptr) << name;
    EXPECT_EQ(kvt_MakeTableRecordW(c.chain), c.expected) << name;
    // The result alone is not enough: the record must be findable exactly when the call succeeded.
    // A refused record that was left in its table would show up here.
    EXPECT_EQ(record(c.table, c.name).isNull(), c.expected != kOk) << name;
    // The cases hold plain pointers and not Chain objects, so each chain is freed by hand once its
    // call is done. The make call does not take the chain over.
    KVTChain::Free(c.chain);
  }
}

TEST_F(TableRecordsTest, OnlyWhatNothingUsesIsDeletedAndUndoBringsItBack)
{
  const OdDbObjectId used = make(u"LAYER", u"USED");
  const OdDbObjectId unused = make(u"LAYER", u"UNUSED");
  // One line on the layer is what makes it referenced. Without it USED and UNUSED would be alike
  // and the delete below would go through.
  addLine(used);

  EXPECT_EQ(kvt_IsTableRecordReferencedW(u"LAYER", u"USED"), kOk);
  EXPECT_EQ(kvt_IsTableRecordReferencedA("LAYER", "UNUSED"), kNo);
  EXPECT_EQ(kvt_DeleteTableRecordW(u"LAYER", u"USED"), kFailed);
  EXPECT_FALSE(used.isErased());

  // Opens an undo record just before the deletion, so that the single undo() below takes back the
  // deletion and not the making of the layers or the line.
  db()->startUndoRecord();
  ASSERT_EQ(kvt_DeleteTableRecordW(u"LAYER", u"UNUSED"), kOk);
  EXPECT_TRUE(unused.isErased());
  EXPECT_TRUE(record(u"LAYER", u"UNUSED").isNull());
  db()->undo();
  EXPECT_FALSE(unused.isErased()) << "undo brings the layer back";
  // Undo must bring back the same object and not a new layer of that name: the id taken before the
  // deletion is again the one found by name.
  EXPECT_EQ(record(u"LAYER", u"UNUSED"), unused);

  struct Case { const char* what; int result; };
  // These are refused for different reasons, yet with the same result: tables whose records may
  // not be deleted this way, the layer in use as the current one, names that lead nowhere, and
  // null arguments. The test for use also answers kFailed here and not kNo, since "not used" would
  // invite a deletion.
  const Case refused[] = {
    {"the viewports", kvt_DeleteTableRecordW(u"VPORT", u"*ACTIVE")},
    {"a layout", kvt_DeleteTableRecordW(u"LAYOUT", u"Layout1")},
    {"the current layer", kvt_DeleteTableRecordW(u"LAYER", u"0")},
    {"no such record", kvt_DeleteTableRecordW(u"LAYER", u"GONE")},
    {"no such table", kvt_DeleteTableRecordW(u"NOTATABLE", u"X")},
    {"a null name", kvt_DeleteTableRecordA("LAYER", nullptr)},
    {"test a viewport", kvt_IsTableRecordReferencedW(u"VPORT", u"*ACTIVE")},
    {"test a missing record", kvt_IsTableRecordReferencedW(u"LAYER", u"GONE")},
    {"test with a null table", kvt_IsTableRecordReferencedW(nullptr, u"0")},
  };
  for (const Case& c : refused)
    EXPECT_EQ(c.result, kFailed) << c.what;
  EXPECT_FALSE(record(u"LAYER", u"0").isErased());
}

TEST_F(TableRecordsTest, SymbolNamesAreCheckedAsBlockOrAttachedDrawingNames)
{
  struct Case { const char16_t* name; int kind; int result; };
  // The kinds are 0 and 1, and the numbers on both sides, 2 and -1, are refused even with a good
  // name. Inner spaces and hyphens are allowed, while a leading space, an empty name, an asterisk
  // and the vertical bar are not.
  const Case cases[] = {
    {u"DOOR-90", 0, kOk},     {u"Plan 2", 1, kOk},
    {u"A|B", 0, kFailed},     {u"PLAN|WALLS", 1, kFailed},  // the separator of dependent symbols
    {u" DOOR", 0, kFailed},   {u"", 1, kFailed},     {u"D*", 0, kFailed},
    {u"DOOR", 2, kFailed},    {u"DOOR", -1, kFailed},  // no such kind
    {nullptr, 0, kFailed},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kvt_ValidateSymbolNameW(c.name, c.kind), c.result)
        << (c.name ? QString::fromUtf16(c.name).toStdString() : "null") << " kind " << c.kind;
  EXPECT_EQ(kvt_ValidateSymbolNameA("DOOR", 0), kOk);
  EXPECT_EQ(kvt_ValidateSymbolNameA("DO:OR", 1), kFailed);
  EXPECT_EQ(kvt_ValidateSymbolNameA(nullptr, 0), kFailed);
}

TEST_F(TableRecordsTest, WalksAndFindsRefuseHostileArguments)
{
  // These calls return a chain and have no result code, so a refusal is a null pointer. A missing
  // record gives null also when the find was asked to remember its place.
  EXPECT_EQ(kvt_NextTableRecordW(nullptr, 1), nullptr);
  EXPECT_EQ(kvt_NextTableRecordW(u"NOTATABLE", 1), nullptr);
  EXPECT_EQ(kvt_NextTableRecordA(nullptr, 0), nullptr);
  EXPECT_EQ(kvt_FindTableRecordW(u"LAYER", nullptr, 0), nullptr);
  EXPECT_EQ(kvt_FindTableRecordW(u"LAYER", u"GONE", 1), nullptr);
  EXPECT_EQ(kvt_FindTableRecordA(nullptr, "0", 0), nullptr);
}

TEST_F(TableRecordsTest, SelectionDataNamesTheMember)
{
  kvt_name line, set = {0, 0};
  ASSERT_EQ(CFxAPI::GetADSName(addLine(), line), kOk);
  // A null set in the second argument starts a new selection set, whose name is written to the
  // third. Passing an existing set in both places, as the transform test does, adds to that set.
  ASSERT_EQ(kvt_AddToSelectionSet(line, nullptr, set), kOk);
  kvt_resbufW* data = nullptr;
  ASSERT_EQ(kvt_GetSelectionSetItemDataW(0, set, &data), kOk);
  // The caller owns the chain it is given. Taking it over at once also leaves the plain pointer
  // free to be reused below without losing the chain.
  Chain owned(data);
  ASSERT_TRUE(owned);
  // Put in by its name: way 0, the entity, and no points.
  ASSERT_EQ(owned.get()->restype, KVT_RT_LONG);
  EXPECT_EQ(owned.get()->value.int32, 0);
  ASSERT_NE(owned.get()->next, nullptr);
  EXPECT_EQ(owned.get()->next->next, nullptr);
  const kvt_resbufW* name = FindCode(owned.get(), KVT_RT_ENAME);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->value.name[0], line[0]);
  EXPECT_EQ(name->value.name[1], line[1]);
  kvt_resbufA* narrow = nullptr;
  // The 8-bit call takes its arguments in another order, with the place for the result first, and
  // has one more number at the end. The two forms cannot be swapped by changing the last letter.
  ASSERT_EQ(kvt_GetSelectionSetItemDataA(&narrow, 0, set, 0), kOk);
  ChainA ownedNarrow(narrow);
  EXPECT_TRUE(ownedNarrow);

  const kvt_name bogus = {0, 0x7fffffff};
  // Starts from a pointer that is not null, to prove that a refused call writes null to the
  // result. Were it left alone, an add-on that skips the result code would go on to free or read a
  // stale chain.
  data = reinterpret_cast<kvt_resbufW*>(1);
  // The set has one member, so index 0 is the last valid one and 1 is already outside. errno keeps
  // the two faults apart: 88 for the index, 2 for a set name that stands for nothing.
  EXPECT_EQ(kvt_GetSelectionSetItemDataW(1, set, &data), kFailed);
  EXPECT_EQ(errnoValue(), 88);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(kvt_GetSelectionSetItemDataW(0, bogus, &data), kFailed);
  EXPECT_EQ(errnoValue(), 2);
  EXPECT_EQ(kvt_GetSelectionSetItemDataW(0, set, nullptr), kFailed);
  EXPECT_EQ(kvt_GetSelectionSetItemDataA(nullptr, 0, set, 0), kFailed);
}

TEST_F(TableRecordsTest, ASetIsTransformedByAMatrixAndACircleIsNotStretched)
{
  kvt_name line, circle, set = {0, 0};
  const OdDbObjectId lineId = addLine();
  OdDbCirclePtr made = OdDbCircle::createObject();
  made->setCenter(OdGePoint3d(10, 0, 0));
  made->setRadius(2);
  const OdDbObjectId circleId =
      OdDbBlockTableRecord::cast(db()->getModelSpaceId().openObject(OdDb::kForWrite))->appendOdDbEntity(made.get());
  // Lets go of the circle before the interface is called, as the transform has to open it for
  // write by itself.
  made.release();
  ASSERT_EQ(CFxAPI::GetADSName(lineId, line), kOk);
  ASSERT_EQ(CFxAPI::GetADSName(circleId, circle), kOk);
  ASSERT_EQ(kvt_AddToSelectionSet(line, nullptr, set), kOk);
  ASSERT_EQ(kvt_AddToSelectionSet(circle, set, set), kOk);

  // The matrix is given by rows with the shift in the last column. The line's start (1,2,0)
  // becomes (6,1,0) and the circle's centre (10,0,0) becomes (15,-1,0).
  const double moveBy[4][4] = {{1, 0, 0, 5}, {0, 1, 0, -1}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  ASSERT_EQ(kvt_TransformSelectionSet(set, moveBy), kOk);
  EXPECT_TRUE(OdDbLine::cast(lineId.openObject())->startPoint().isEqualTo(OdGePoint3d(6, 1, 0)));
  EXPECT_TRUE(OdDbCircle::cast(circleId.openObject())->center().isEqualTo(OdGePoint3d(15, -1, 0)));

  // Stretching x alone: the circle refuses it, and the line before it is given back where it
  // was: a refused call changes nothing.
  const double stretch[4][4] = {{2, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  EXPECT_EQ(kvt_TransformSelectionSet(set, stretch), kFailed);
  EXPECT_TRUE(OdDbLine::cast(lineId.openObject())->startPoint().isEqualTo(OdGePoint3d(6, 1, 0)));
  EXPECT_TRUE(OdDbLine::cast(lineId.openObject())->endPoint().isEqualTo(OdGePoint3d(9, 5, 0)));
  EXPECT_DOUBLE_EQ(OdDbCircle::cast(circleId.openObject())->radius(), 2.0);
  EXPECT_TRUE(OdDbCircle::cast(circleId.openObject())->center().isEqualTo(OdGePoint3d(15, -1, 0)));

  const kvt_name bogus = {0, 0x7fffffff};
  EXPECT_EQ(kvt_TransformSelectionSet(bogus, moveBy), kFailed);
  EXPECT_EQ(errnoValue(), 2);
  EXPECT_EQ(kvt_TransformSelectionSet(set, nullptr), kFailed);
  // The upper three rows are all zero, which would send every point to the origin. Such a matrix
  // has no inverse and is refused before it can flatten the entities.
  const double singular[4][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 1}};
  EXPECT_EQ(kvt_TransformSelectionSet(set, singular), kFailed);
}

namespace {
// A hook is a plain function that receives nothing but the entity's name, so it passes its
// findings to the test through these variables. They outlive a test, which is why the test sets
// them before it adds the hook.
std::vector<int> g_hookColours;
int g_hookModify = 0;
// Reads the entity the event names, notes its colour and, on event 4, changes it from inside the
// event. An entity without a group 62 is noted as 256, the number for a colour taken from the
// layer.
int ReadAndRecolour(const uint32_t* name)
{
  Chain data(kvt_GetHookEntityDataW(name, 0));
  if (!data)
    return kFailed;
  const kvt_resbufW* colour = FindCode(data.get(), 62);
  g_hookColours.push_back(colour ? colour->value.int16 : 256);
  // g_hookModify is a switch on the way in and a result on the way out: any value but 0 asks for
  // the change, and the call's result then replaces it. The test starts it at 1, so a hook that
  // never got this far leaves a 1 and fails the comparison with kOk.
  if (kvt_GetHookEventCode() == 4 && g_hookModify) {
    // The entity's own data with a new colour.
    Chain change(kvt_BuildList(62, 3, 0));
    // The list to hand in is the entity's name in a -1 node followed by the groups to change.
    // release() gives the colour node to the new head, so that the one Chain below frees both and
    // nothing is freed twice.
    kvt_resbufW* head = KVTChain::NewW(-1);
    head->value.name[0] = name[0];
    head->value.name[1] = name[1];
    head->next = change.release();
    Chain owned(head);
    g_hookModify = kvt_ModifyHookEntityW(owned.get());
  }
  return kOk;
}
} // namespace

TEST_F(TableRecordsTest, AHookReadsAndChangesTheEntityItHears)
{
  g_hookColours.clear();
  g_hookModify = 1;
  ASSERT_EQ(kvt_AddDatabaseHookW(&ReadAndRecolour, nullptr), kOk);
  const OdDbObjectId id = addLine();
  // The event is raised by hand so that its code is certain to be 4, the one on which the hook
  // makes its change. The first colour noted must be 256, read before the change, and the line
  // must have colour 3 afterwards.
  api.FireDatabaseHooks(4, id);
  ASSERT_FALSE(g_hookColours.empty());
  EXPECT_EQ(g_hookColours.front(), 256);
  EXPECT_EQ(g_hookModify, kOk);
  EXPECT_EQ(OdDbEntity::cast(id.openObject())->colorIndex(), 3);
  // The hook must be gone before the next part, which needs to run outside an event, and before
  // another test changes a drawing and would call it.
  EXPECT_EQ(kvt_ClearDatabaseHooks(), kOk);

  // Outside an event nothing changes, and hostile names give nothing.
  kvt_name line;
  ASSERT_EQ(CFxAPI::GetADSName(id, line), kOk);
  Chain change(kvt_BuildList(62, 5, 0));
  kvt_resbufW* head = KVTChain::NewW(-1);
  head->value.name[0] = line[0];
  head->value.name[1] = line[1];
  head->next = change.release();
  Chain owned(head);
  // The list has the same form as the one accepted in the hook, so the missing event is the sole
  // reason for the refusal. Colour 3 instead of 5 shows that nothing was written.
  EXPECT_EQ(kvt_ModifyHookEntityW(owned.get()), kFailed);
  EXPECT_EQ(OdDbEntity::cast(id.openObject())->colorIndex(), 3);
  EXPECT_EQ(kvt_ModifyHookEntityW(nullptr), kFailed);
  EXPECT_EQ(kvt_ModifyHookEntityA(nullptr), kFailed);
  const kvt_name bogus = {0, 0x7fffffff};
  EXPECT_EQ(kvt_GetHookEntityDataW(bogus, 0), nullptr);
  EXPECT_EQ(kvt_GetHookEntityDataW(nullptr, 0), nullptr);
  // Reading is not tied to an event as changing is: with no hook running, a sound name still gives
  // the entity's data.
  Chain data(kvt_GetHookEntityDataW(line, 0));
  ASSERT_TRUE(data);
  EXPECT_EQ(data->restype, -1);
  EXPECT_EQ(TextOf(data.get(), 0), QStringLiteral("LINE"));
}

namespace {
// The hook is told about the leader alone, so the name of the second line has to reach it by this
// variable. It must be filled before the event is raised.
kvt_name g_follower = {0, 0};
int g_followerModify = 0;
// Keeps the follower line in the colour of the line the event reports.
int RecolourTheFollower(const uint32_t* name)
{
  Chain data(kvt_GetHookEntityDataW(name, 0));
  const kvt_resbufW* colour = data ? FindCode(data.get(), 62) : nullptr;
  kvt_resbufW* head = KVTChain::NewW(-1);
  head->value.name[0] = g_follower[0];
  head->value.name[1] = g_follower[1];
  head->next = kvt_BuildList(62, colour ? colour->value.int16 : 256, 0);
  Chain owned(head);
  // The hook itself returns kOk whatever happened, so the result of the change is kept for the
  // test to check.
  g_followerModify = kvt_ModifyHookEntityW(owned.get());
  return kOk;
}
} // namespace

// A hook may change another entity of the drawing it hears about, as an add-on keeps an entity
// in step with the one that changed.
TEST_F(TableRecordsTest, AHookChangesAnotherEntityOfTheDrawingItHears)
{
  const OdDbObjectId follower = addLine();
  ASSERT_EQ(CFxAPI::GetADSName(follower, g_follower), kOk);
  const OdDbObjectId leader = addLine();
  // The colour is set before the hook is added, and the write access ends with this statement. The
  // hook can then read the leader, and the event raised below is the one that makes it run.
  OdDbEntity::cast(leader.openObject(OdDb::kForWrite))->setColorIndex(5);
  // Neither kOk nor kFailed, so that a hook that was not called can be told from one whose change
  // was refused.
  g_followerModify = 0;
  ASSERT_EQ(kvt_AddDatabaseHookW(&RecolourTheFollower, nullptr), kOk);
  api.FireDatabaseHooks(1, leader);
  EXPECT_EQ(kvt_ClearDatabaseHooks(), kOk);
  EXPECT_EQ(g_followerModify, kOk);
  EXPECT_EQ(OdDbEntity::cast(follower.openObject())->colorIndex(), 5);
}

TEST_F(TableRecordsTest, DictionaryEntriesAreWalkedAndSearched)
{
  kvt_name dictionary = {0, 0};
  ASSERT_EQ(kvt_GetNamedObjectsDictionary(dictionary), kOk);
  std::vector<QString> types;
  for (Chain next(kvt_DictionaryNextW(dictionary, 1)); next; next.reset(kvt_DictionaryNextW(dictionary, 0))) {
    ASSERT_EQ(next->restype, -1);
    types.push_back(TextOf(next.get(), 0));
    // Bounds the walk: if the step call never came to an end, the test would fail at 100 entries
    // instead of running on for ever.
    ASSERT_LT(types.size(), 100u);
  }
  EXPECT_FALSE(types.empty());
  EXPECT_TRUE(std::all_of(types.begin(), types.end(), [](const QString& t) { return t == QLatin1String("DICTIONARY"); }));

  Chain layouts(kvt_DictionarySearchW(dictionary, u"ACAD_LAYOUT", 0));
  ASSERT_TRUE(layouts);
  OdDbObjectId id;
  ASSERT_EQ(CFxAPI::GetObjectId(layouts->value.name, id), kOk);
  // The expected id is taken from the drawing's own dictionary, not from another interface call,
  // so that the two cannot agree on the same mistake.
  EXPECT_EQ(id, OdDbDictionary::cast(db()->getNamedObjectsDictionaryId().openObject())->getAt(OdString(u"ACAD_LAYOUT")));
  ChainA narrow(kvt_DictionarySearchA(dictionary, "ACAD_LAYOUT", 0));
  EXPECT_TRUE(narrow);

  kvt_name layer;
  // A layer's name is perfectly valid, which separates two refusals: the layer is turned down for
  // its kind, the bogus name because it leads to no object at all.
  ASSERT_EQ(kvt_GetTableRecordNameW(u"LAYER", u"0", layer), kOk);
  const kvt_name bogus = {0, 0x7fffffff};
  EXPECT_EQ(kvt_DictionarySearchW(dictionary, u"NO_SUCH_KEY", 0), nullptr);
  EXPECT_EQ(kvt_DictionarySearchW(dictionary, nullptr, 0), nullptr);
  EXPECT_EQ(kvt_DictionarySearchW(layer, u"X", 0), nullptr) << "a layer is no dictionary";
  EXPECT_EQ(kvt_DictionaryNextW(layer, 1), nullptr);
  EXPECT_EQ(kvt_DictionaryNextW(bogus, 1), nullptr);
  EXPECT_EQ(kvt_DictionaryNextW(nullptr, 1), nullptr);
}

// Records of a drawing read from a file: a group's flags, description and members; a dimension
// style's values as the file gives them, and a new style's where it gives none.
TEST_F(TableRecordsTest, RecordsReadFromAFileGiveTheirFiledValues)
{
  CFxDatabaseImplPtr read = CFxDatabaseImpl::createObject();
  // The text is a drawing file in short form, with a bar between the pairs of group code and
  // value. The group object E has a description but no name of its own; its name DOORS stands in
  // the entry of dictionary D that refers to it.
  const QByteArray bytes = vxtest::DxfTags(QStringLiteral(
      "0 SECTION|2 TABLES|0 TABLE|2 DIMSTYLE|5 A|100 AcDbSymbolTable|70 1|"
      "0 DIMSTYLE|105 1B|100 AcDbSymbolTableRecord|100 AcDbDimStyleTableRecord|2 ARCH|70 0|40 48.0|41 0.125|"
      "0 ENDTAB|0 ENDSEC|"
      "0 SECTION|2 ENTITIES|0 LINE|5 A0|8 0|10 0|20 0|11 1|21 1|0 LINE|5 A1|8 0|10 1|20 1|11 2|21 0|0 ENDSEC|"
      "0 SECTION|2 OBJECTS|"
      "0 DICTIONARY|5 C|330 0|100 AcDbDictionary|3 ACAD_GROUP|350 D|"
      "0 DICTIONARY|5 D|330 C|100 AcDbDictionary|3 DOORS|350 E|"
      "0 GROUP|5 E|330 D|100 AcDbGroup|300 The doors|70 0|71 1|340 A0|340 A1|"
      "0 ENDSEC|0 EOF"));
  read->readDxf(bytes.constData(), std::size_t(bytes.size()));
  // The interface is detached before the document's drawing is replaced and attached again
  // afterwards, so that it takes up the new drawing through SetDocument and does not go on with
  // the old one.
  api.SetDocument(nullptr);
  document.database = read;
  api.SetDocument(&document);

  Chain group(kvt_FindTableRecordW(u"GROUP", u"DOORS", 0));
  ASSERT_TRUE(group);
  // A group has a list of its own and starts with group 0, unlike a layout, which is also kept in
  // a dictionary. One 340 follows for each member, in the order of the file: A0, then A1.
  EXPECT_EQ(ChainCodes(group.get()), (std::vector<int>{0, 2, 70, 3, 71, 300, 340, 340}));
  EXPECT_EQ(TextOf(group.get(), 0), QStringLiteral("GROUP"));
  EXPECT_EQ(TextOf(group.get(), 2), QStringLiteral("DOORS"));
  EXPECT_EQ(TextOf(group.get(), 3), QStringLiteral("The doors"));
  EXPECT_EQ(FindCode(group.get(), 71)->value.int16, 1);
  OdDbObjectId member;
  ASSERT_EQ(CFxAPI::GetObjectId(FindCode(group.get(), 340)->value.name, member), kOk);
  EXPECT_EQ(member, read->getOdDbObjectId(OdDbHandle(0xA0)));

  Chain style(kvt_FindTableRecordW(u"DIMSTYLE", u"ARCH", 0));
  ASSERT_TRUE(style);
  // The file gives just 40 and 41 among the style's values, so these two must be read from it. 144
  // and 287 are absent there and have to come from the defaults of a new style, 1.0 and 3, and not
  // as zero.
  EXPECT_DOUBLE_EQ(FindCode(style.get(), 40)->value.real, 48.0) << "DIMSCALE";
  EXPECT_DOUBLE_EQ(FindCode(style.get(), 41)->value.real, 0.125) << "DIMASZ";
  EXPECT_DOUBLE_EQ(FindCode(style.get(), 144)->value.real, 1.0) << "DIMLFAC of a new style";
  EXPECT_EQ(FindCode(style.get(), 287)->value.int16, 3) << "the fit of a new style";
}

// The arrows of a dimension style by name: as an older file gives them, else the name of the
// block a newer file refers to; a reference to anything but a block names no arrow.
TEST_F(TableRecordsTest, DimensionStyleArrowsAreNamedByTheirBlocks)
{
  CFxDatabaseImplPtr read = CFxDatabaseImpl::createObject();
  // NEWER refers to a block record by handle, 1F in 342 and 344; OLDER has the names themselves in
  // 5 and 6; ODD points 342 at handle A, which is the dimension style table and no block.
  const QByteArray bytes = vxtest::DxfTags(QStringLiteral(
      "0 SECTION|2 TABLES|"
      "0 TABLE|2 BLOCK_RECORD|5 1|100 AcDbSymbolTable|70 1|"
      "0 BLOCK_RECORD|5 1F|100 AcDbSymbolTableRecord|100 AcDbBlockTableRecord|2 _ArchTick|"
      "0 ENDTAB|"
      "0 TABLE|2 DIMSTYLE|5 A|100 AcDbSymbolTable|70 3|"
      "0 DIMSTYLE|105 1B|100 AcDbSymbolTableRecord|100 AcDbDimStyleTableRecord|2 NEWER|70 0|342 1F|344 1F|"
      "0 DIMSTYLE|105 1C|100 AcDbSymbolTableRecord|100 AcDbDimStyleTableRecord|2 OLDER|70 0|5 DOT|6 OPEN|"
      "0 DIMSTYLE|105 1D|100 AcDbSymbolTableRecord|100 AcDbDimStyleTableRecord|2 ODD|70 0|342 A|"
      "0 ENDTAB|0 ENDSEC|"
      "0 SECTION|2 BLOCKS|"
      "0 BLOCK|5 20|330 1F|100 AcDbEntity|8 0|100 AcDbBlockBegin|2 _ArchTick|70 0|10 0|20 0|30 0|3 _ArchTick|"
      "0 ENDBLK|5 21|330 1F|100 AcDbEntity|8 0|100 AcDbBlockEnd|"
      "0 ENDSEC|0 EOF"));
  read->readDxf(bytes.constData(), std::size_t(bytes.size()));
  api.SetDocument(nullptr);
  document.database = read;
  api.SetDocument(&document);

  struct Case
  {
    const char16_t* style;
    const char* dimblk;
    const char* dimblk1;
    const char* dimblk2;
  };
  const Case cases[] = {
    {u"NEWER", "_ArchTick", "", "_ArchTick"},
    {u"OLDER", "DOT", "OPEN", ""},
    {u"ODD", "", "", ""},
  };
  for (const Case& c : cases) {
    Chain style(kvt_FindTableRecordW(u"DIMSTYLE", c.style, 0));
    ASSERT_TRUE(style) << QString::fromUtf16(c.style).toStdString();
    EXPECT_EQ(TextOf(style.get(), 5), QString::fromLatin1(c.dimblk)) << QString::fromUtf16(c.style).toStdString();
    EXPECT_EQ(TextOf(style.get(), 6), QString::fromLatin1(c.dimblk1)) << QString::fromUtf16(c.style).toStdString();
    EXPECT_EQ(TextOf(style.get(), 7), QString::fromLatin1(c.dimblk2)) << QString::fromUtf16(c.style).toStdString();
  }
}

// ---- Entity data by name --------------------------------------------------------------------

namespace {

// The application names of the extended data of a chain, in order.
std::vector<QString> Applications(const kvt_resbufW* chain)
{
  // Takes the text of each 1001 node and passes over the rest, so a chain without extended data,
  // or a null one, gives an empty list.
  std::vector<QString> names;
  for (; chain; chain = chain->next)
    if (chain->restype == 1001)
      names.push_back(KVTChain::Text(chain));
  return names;
}

// The node is returned bare and belongs to the caller, who links it into a chain or wraps it in a
// Chain that frees it.
kvt_resbufW* TextNode(int code, const QString& text)
{
  kvt_resbufW* node = KVTChain::NewW(code);
  KVTChain::SetText(node, text);
  return node;
}

// A chain that names an entity (group -1) and then carries the given nodes.
Chain NamedChain(const uint32_t* name, kvt_resbufW* rest)
{
  // Takes over the nodes in rest: they are freed together with the returned chain and must not be
  // owned elsewhere. A null rest is allowed and gives a chain with a name and no data.
  kvt_resbufW* head = KVTChain::NewW(-1);
  head->value.name[0] = name[0];
  head->value.name[1] = name[1];
  head->next = rest;
  return Chain(head);
}

// Sets up names of every sort the calls must tell apart: a line with extended data, an erased
// line, a line of a second drawing, a forged name and the null name. The derived tests check that
// just the first, and the second when asked for, lead to an entity.
class EntityDataTest : public TableRecordsTest
{
protected:
  EntityDataTest()
  {
    lineId = addLine();
    CFxAPI::GetADSName(lineId, line);
    // The names are chosen for matching: ALPHA is the beginning of ALPHABET, so a comparison that
    // looked at the beginning alone would find both. The application is registered before its data
    // is attached, as extended data must name a registered application.
    for (const char16_t* application : {u"ALPHA", u"ALPHABET", u"BETA"}) {
      OdDbObjectId made;
      api.TableUtils().CreateRecord(db()->getRegAppTableId(), OdString(u"APPID"), OdString(application), made);
      OdResBufPtr xdata = OdResBuf::newRb(1001, OdString(application));
      xdata->setNext(OdResBuf::newRb(1000, OdString(u"tagged")));
      lineId.openObject(OdDb::kForWrite)->setXData(xdata.get());
    }
    erasedId = addLine();
    // The name is taken while the line still exists; it goes on to stand for the erased line,
    // which the calls give when asked for erased ones.
    CFxAPI::GetADSName(erasedId, erased);
    erasedId.openObject(OdDb::kForWrite)->erase(true);

    // A line of another open drawing: its name is sound, but not of this drawing.
    other = EngineDatabaseScope::newDatabase();
    OdDbLinePtr foreign = OdDbLine::createObject();
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(other->getModelSpaceId().openObject(OdDb::kForWrite));
    otherLineId = space->appendOdDbEntity(foreign.get());
    CFxAPI::GetADSName(otherLineId, otherLine);
  }
  // The other drawing goes as a closed document's does: its names name nothing any more.
  ~EntityDataTest() override { KVTNames::ForgetDatabase(other.get()); }

  OdDbObjectId lineId, erasedId, otherLineId;
  kvt_name line = {0, 0};
  kvt_name erased = {0, 0};
  kvt_name otherLine = {0, 0};
  const kvt_name forged = {0, 0x7fffffff};
  const kvt_name nullName = {0, 0};
  CFxDatabaseImplPtr other;
};

} // namespace

TEST_F(EntityDataTest, EntityDataByNameIsTheEntitysOwnWithoutExtendedData)
{
  struct Case
  {
    const char* what;
    const uint32_t* name;
    int openErased;
    bool data;
  };
  const Case cases[] = {
    {"a line", line, 0, true},
    {"a line, erased ones too", line, 1, true},
    {"an erased line", erased, 0, false},
    {"an erased line, erased ones too", erased, 1, true},
    {"no name", nullptr, 0, false},
    {"the null name", nullName, 0, false},
    {"a forged name", forged, 0, false},
    {"another drawing's line", otherLine, 0, false},
  };
  // Both forms of the call go through the same cases and must agree on whether there is data and
  // on the number of nodes. The line does carry extended data, so the absence of -3 shows that
  // this call leaves it out.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Chain data(kvt_GetEntityDataW(c.name, c.openErased));
    ChainA narrow(kvt_GetEntityDataA(c.name, c.openErased));
    ASSERT_EQ(bool(data), c.data);
    ASSERT_EQ(bool(narrow), c.data);
    if (!c.data)
      continue;
    EXPECT_EQ(data->restype, -1);
    EXPECT_EQ(data->value.name[0], c.name[0]);
    EXPECT_EQ(data->value.name[1], c.name[1]);
    EXPECT_EQ(TextOf(data.get(), 0), QStringLiteral("LINE"));
    EXPECT_EQ(FindCode(data.get(), -3), nullptr);
    EXPECT_TRUE(Applications(data.get()).empty());
    EXPECT_EQ(narrow->restype, -1);
    EXPECT_EQ(KVTChain::Length(narrow.get()), KVTChain::Length(data.get()));
  }
}

TEST_F(EntityDataTest, EntityDataForApplicationsKeepsTheGroupsAsked)
{
  struct Case
  {
    const char* what;
    std::vector<QString> asked; // empty: no application chain
    std::vector<QString> kept;
  };
  // An asked name must match in full: "alpha" gives ALPHA without ALPHABET, and the asterisk is
  // needed to get both. A question mark stands for one character and a comma separates
  // alternatives. The answer follows the order on the entity and not that of the question: asking
  // for beta first still gives ALPHABET before BETA.
  const Case cases[] = {
    {"no chain: every application", {}, {"ALPHA", "ALPHABET", "BETA"}},
    {"a plain name, any case", {"alpha"}, {"ALPHA"}},
    {"a name and an asterisk", {"ALPHA*"}, {"ALPHA", "ALPHABET"}},
    {"a pattern and a name", {"beta", "alphab?t"}, {"ALPHABET", "BETA"}},
    {"alternatives", {"GAMMA,BETA"}, {"BETA"}},
    {"no such application", {"GAMMA"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KVTChain::Builder<kvt_resbufW> asked;
    for (const QString& name : c.asked)
      asked.Link(TextNode(1, name));
    // With no names asked the builder yields a null chain, which means all applications. That
    // differs from a chain in which nothing matches: there the entity's own data comes back
    // without a -3 group.
    Chain applications(asked.Take());
    Chain data(kvt_GetEntityDataForAppsW(line, applications.get(), 0));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->restype, -1);
    EXPECT_EQ(TextOf(data.get(), 0), QStringLiteral("LINE"));
    EXPECT_EQ(Applications(data.get()), c.kept);
    EXPECT_EQ(FindCode(data.get(), -3) != nullptr, !c.kept.empty());
    for (const kvt_resbufW* node = data.get(); node; node = node->next)
      if (node->restype == 1000)
        EXPECT_EQ(KVTChain::Text(node), QStringLiteral("tagged"));
  }

  // The 8-bit call asks with 8-bit names and answers an 8-bit chain.
  kvt_resbufA* name = KVTChain::NewA(1);
  KVTChain::SetText(name, QStringLiteral("alpha*"));
  ChainA applications(name);
  ChainA narrow(kvt_GetEntityDataForAppsA(line, applications.get(), 0));
  ASSERT_TRUE(narrow);
  Chain wide(KVTChain::ToWide(narrow.get()));
  EXPECT_EQ(Applications(wide.get()), (std::vector<QString>{"ALPHA", "ALPHABET"}));
}

TEST_F(EntityDataTest, EntityDataForApplicationsRefusesHostileArguments)
{
  // A chain of the add-on's own that loops back on itself.
  kvt_resbufW first{}, second{};
  first.restype = 70;
  first.next = &second;
  second.restype = 70;
  second.next = &first;
  kvt_resbufA firstA{}, secondA{};
  firstA.restype = 70;
  firstA.next = &secondA;
  secondA.restype = 70;
  secondA.next = &firstA;

  struct Case
  {
    const char* what;
    const uint32_t* name;
    const kvt_resbufW* applications;
    int openErased;
    int errnoAfter;
  };
  // errno tells a bad name from a refusal for another reason: 2 when the name leads to no entity
  // of this drawing, 0 for an erased line or a looping list. The 0 after rows that left a 2 also
  // shows that a call does not keep the errno of the one before.
  const Case cases[] = {
    {"no name", nullptr, nullptr, 0, 2},
    {"the null name", nullName, nullptr, 0, 2},
    {"a forged name", forged, nullptr, 0, 2},
    {"another drawing's line", otherLine, nullptr, 0, 2},
    {"an erased line", erased, nullptr, 0, 0},
    {"a looping application chain", line, &first, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(kvt_GetEntityDataForAppsW(c.name, c.applications, c.openErased), nullptr);
    EXPECT_EQ(errnoValue(), c.errnoAfter);
  }
  EXPECT_EQ(kvt_GetEntityDataForAppsA(line, &firstA, 0), nullptr);
  // Numbers in the application chain name no application.
  Chain numbers(kvt_BuildList(70, 1, 0));
  Chain data(kvt_GetEntityDataForAppsW(line, numbers.get(), 0));
  ASSERT_TRUE(data);
  EXPECT_EQ(FindCode(data.get(), -3), nullptr);
  // Erased ones when asked.
  Chain erasedData(kvt_GetEntityDataForAppsW(erased, nullptr, 1));
  ASSERT_TRUE(erasedData);
  EXPECT_EQ(TextOf(erasedData.get(), 0), QStringLiteral("LINE"));
}

TEST_F(EntityDataTest, ModifyEntityChangesOnlyAnEntityOfThisDrawing)
{
  // A ring with a valid name and a valid colour: its groups alone would be accepted, so the loop
  // is the reason for the refusal.
  kvt_resbufW first{}, second{};
  first.restype = -1;
  first.value.name[0] = line[0];
  first.value.name[1] = line[1];
  first.next = &second;
  second.restype = 62;
  second.value.int16 = 4;
  second.next = &first;

  struct Case
  {
    const char* what;
    Chain chain;
    const kvt_resbufW* given; // when the chain is not one of ours
    int result;
    int errnoAfter;
    int lineColour;
  };
  // The rows depend on their order. The first sets colour 3, the refused rows must leave that 3 in
  // place although many of them carry a 5, and the last sets 4. A row put in between has to expect
  // the colour that the row before it left.
  Case cases[] = {
    {"a new colour", NamedChain(line, kvt_BuildList(62, 3, 0)), nullptr, kOk, 0, 3},
    {"no chain", nullptr, nullptr, kFailed, 2, 3},
    {"a chain without its name first", Chain(kvt_BuildList(62, 5, 0)), nullptr, kFailed, 2, 3},
    {"a chain that begins with its type", Chain(TextNode(0, QStringLiteral("LINE"))), nullptr, kFailed, 2, 3},
    {"the null name", NamedChain(nullName, kvt_BuildList(62, 5, 0)), nullptr, kFailed, 2, 3},
    {"a forged name", NamedChain(forged, kvt_BuildList(62, 5, 0)), nullptr, kFailed, 2, 3},
    {"another drawing's line", NamedChain(otherLine, kvt_BuildList(62, 5, 0)), nullptr, kFailed, 2, 3},
    {"an erased line", NamedChain(erased, kvt_BuildList(62, 5, 0)), nullptr, kFailed, 0, 3},
    {"a name and no data", NamedChain(line, nullptr), nullptr, kFailed, 0, 3},
    {"a looping chain", nullptr, &first, kFailed, 0, 3},
    // The kind an entity is cannot be changed: a list naming another is refused, changing nothing.
    {"another kind", NamedChain(line, kvt_BuildList(KVT_RT_ENTITY_TYPE, u"CIRCLE", 62, 5, 0)), nullptr, kFailed, 0, 3},
    {"its own kind", NamedChain(line, kvt_BuildList(KVT_RT_ENTITY_TYPE, u"line", 62, 4, 0)), nullptr, kOk, 0, 4},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(kvt_ModifyEntityW(c.given ? c.given : c.chain.get()), c.result);
    EXPECT_EQ(errnoValue(), c.errnoAfter);
    EXPECT_EQ(OdDbEntity::cast(lineId.openObject())->colorIndex(), c.lineColour);
  }
  // The two lines that must not be touched are looked at directly: the one in the other drawing
  // still has 256, and the erased one was not brought back by the attempt to change it.
  EXPECT_EQ(OdDbEntity::cast(otherLineId.openObject())->colorIndex(), 256);
  EXPECT_TRUE(OdDbEntity::cast(erasedId.openObject(OdDb::kForRead, true))->isErased());

  // The 8-bit call on an 8-bit chain, and on none.
  Chain wide(NamedChain(line, kvt_BuildList(62, 6, 0)));
  ChainA narrow(KVTChain::ToNarrow(wide.get()));
  ASSERT_TRUE(narrow);
  EXPECT_EQ(kvt_ModifyEntityA(narrow.get()), kOk);
  EXPECT_EQ(OdDbEntity::cast(lineId.openObject())->colorIndex(), 6);
  EXPECT_EQ(kvt_ModifyEntityA(nullptr), kFailed);
  EXPECT_EQ(errnoValue(), 2);
}

// Extended data handed back with an entity replaces the sections of the applications it names
// (whatever their letter case) and keeps those of the others behind them; handed back twice, it
// is there once.
TEST_F(EntityDataTest, ModifyEntityReplacesTheExtendedDataOfTheApplicationsItNames)
{
  // The line holds ALPHA, ALPHABET and BETA, each with the text "tagged".
  // "APPLICATION=text" per section, in the order the line holds them (the name in capitals: a
  // drawing keeps one record per application, whatever letter case a chain names it in).
  const auto sections = [this] {
    std::vector<std::string> out;
    Chain data(kvt_GetEntityDataForAppsW(line, Chain(TextNode(1, QStringLiteral("*"))).get(), 0));
    for (const kvt_resbufW* node = data.get(); node; node = node->next)
      if (node->restype == 1001)
        out.push_back(KVTChain::Text(node).toUpper().toStdString() + "=");
      else if (node->restype == 1000 && !out.empty())
        out.back() += KVTChain::Text(node).toStdString();
    return out;
  };
  using Sections = std::vector<std::string>;
  struct Case
  {
    const char* what;
    // A function and not a finished list, because NamedChain takes the list over and it is freed
    // after the call. It is called once, when its case runs.
    std::function<kvt_resbufW*()> rest; // after the entity's name
    Sections after;
  };
  // Each case starts from what the one before left. Sections named in the list move to the front:
  // changing BETA turns ALPHA, ALPHABET, BETA into BETA, ALPHA, ALPHABET, and then naming the
  // other two puts BETA last again. Running BETA a second time must not give a second BETA
  // section.
  const std::vector<Case> cases = {
    {"no extended data", [] { return kvt_BuildList(62, 2, 0); },
     {"ALPHA=tagged", "ALPHABET=tagged", "BETA=tagged"}},
    {"one application, another letter case",
     [] { return kvt_BuildList(62, 2, -3, 1001, u"beta", 1000, u"changed", 0); },
     {"BETA=changed", "ALPHA=tagged", "ALPHABET=tagged"}},
    {"the same again", [] { return kvt_BuildList(-3, 1001, u"BETA", 1000, u"changed", 0); },
     {"BETA=changed", "ALPHA=tagged", "ALPHABET=tagged"}},
    {"two applications", [] { return kvt_BuildList(-3, 1001, u"ALPHA", 1000, u"a", 1001, u"ALPHABET", 1000, u"b", 0); },
     {"ALPHA=a", "ALPHABET=b", "BETA=changed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(kvt_ModifyEntityW(NamedChain(line, c.rest()).get()), kOk);
    EXPECT_EQ(sections(), c.after);
  }

  // What the add-on read, handed back unchanged, leaves every section as it was.
  Chain whole(kvt_GetEntityDataForAppsW(line, Chain(TextNode(1, QStringLiteral("*"))).get(), 0));
  ASSERT_TRUE(whole);
  const Sections before = sections();
  ASSERT_EQ(kvt_ModifyEntityW(whole.get()), kOk);
  EXPECT_EQ(sections(), before);
}

// What an add-on reads of an entity, changed and handed back whole, changes the entity: a line
// moved by its start point, a circle given a colour and a radius.
TEST_F(EntityDataTest, EntityDataReadAndHandedBackWholeChangesTheEntity)
{
  Chain data(kvt_GetEntityDataW(line, 0));
  ASSERT_TRUE(data);
  // FindCode returns a pointer to const, but the chain belongs to this test, so its nodes may be
  // changed in place. Just x is altered, from 1 to 41; the other groups go back as they were read.
  auto* start = const_cast<kvt_resbufW*>(FindCode(data.get(), 10));
  ASSERT_NE(start, nullptr);
  start->value.point[0] = 41.0;
  EXPECT_EQ(kvt_ModifyEntityW(data.get()), kOk);
  EXPECT_EQ(OdDbLine::cast(lineId.openObject())->startPoint().x, 41.0);
  // Its type and owner named it: they are not kept as data of it (which the drawing's file
  // would carry inside the line).
  if (const OdDbDxfExtraTags* kept = lineId.openObject()->dxfExtraTags())
    for (const OdDbDxfExtraTag& tag : *kept)
      EXPECT_TRUE(tag.code != 0 && tag.code != 330) << tag.code;

  const double centre[3] = {1.0, 2.0, 0.0};
  kvt_name circle = {0, 0};
  ASSERT_EQ(kvt_MakeEntity(Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"CIRCLE", 10, centre, 40, 2.0, 0)).get(), circle),
            kOk);
  Chain circleData(kvt_GetEntityDataW(circle, 0));
  ASSERT_TRUE(circleData);
  ASSERT_NE(FindCode(circleData.get(), 40), nullptr);
  const_cast<kvt_resbufW*>(FindCode(circleData.get(), 40))->value.real = 6.5;
  // The circle was made without a colour, so there is no group 62 to edit and one has to be added
  // at the end. The new node then belongs to circleData and is freed with it.
  kvt_resbufW* last = circleData.get();
  while (last->next)
    last = last->next;
  last->next = kvt_BuildList(62, 3, 0);
  EXPECT_EQ(kvt_ModifyEntityW(circleData.get()), kOk);
  Chain changed(kvt_GetEntityDataW(circle, 0));
  ASSERT_NE(FindCode(changed.get(), 40), nullptr);
  // The circle is read back through a new chain: the one handed in would show the new values even
  // if the entity had kept its old ones.
  EXPECT_EQ(FindCode(changed.get(), 40)->value.real, 6.5);
  ASSERT_NE(FindCode(changed.get(), 62), nullptr);
  EXPECT_EQ(FindCode(changed.get(), 62)->value.int16, 3);
}

namespace {

// Every group of a chain with its value, to compare two chains whole.
QStringList Groups(const kvt_resbufW* chain)
{
  QStringList groups;
  for (; chain; chain = chain->next) {
    QString value;
    // The class of a group tells which member of the value holds its data; reading another one
    // would compare meaningless bits. A group of a class not listed here is still noted by its
    // code, with an empty value. QString::number writes six significant digits, so smaller
    // differences in real numbers do not count.
    switch (KVTChain::ValueClass(chain->restype)) {
    case 5005:
      value = KVTChain::Text(chain);
      break;
    case 5009:
      value = QStringLiteral("%1,%2,%3").arg(chain->value.point[0]).arg(chain->value.point[1]).arg(chain->value.point[2]);
      break;
    case 5001:
    case 5004:
      value = QString::number(chain->value.real);
      break;
    case 5003:
      value = QString::number(chain->value.int16);
      break;
    case 5010:
      value = QString::number(chain->value.int32);
      break;
    case 5006:
      value = QStringLiteral("%1:%2").arg(chain->value.name[0]).arg(chain->value.name[1]);
      break;
    default:
      break;
    }
    groups << QStringLiteral("%1=%2").arg(chain->restype).arg(value);
  }
  return groups;
}

} // namespace

// An add-on that reads an entity's data again is handed what the cache kept, the same groups
// as the first time; once the entity, or the layer it names, changes, it reads the change.
TEST_F(EntityDataTest, EntityDataComesFromTheCacheUntilTheEntityChanges)
{
  // The first read is what fills the cache. Groups copies the chain into strings, so the result
  // outlives the temporary Chain and can be compared with later reads.
  const QStringList first = Groups(Chain(kvt_GetEntityDataW(line, 0)).get());
  ASSERT_FALSE(first.isEmpty());
  {
    // The inner block ends the read access before the line is read again and changed below.
    OdDbObjectPtr object = lineId.openObject();
    const CFxKVTCache* item = CFxKVTCache::ForObject(object.get());
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->PlainChain(), nullptr) << "the data is kept with the entity";
  }
  EXPECT_EQ(Groups(Chain(kvt_GetEntityDataW(line, 0)).get()), first);
  // The kept chain holds the extended data that only the call for applications hands out.
  EXPECT_EQ(Applications(Chain(kvt_GetEntityDataForAppsW(line, nullptr, 0)).get()),
            (std::vector<QString>{"ALPHA", "ALPHABET", "BETA"}));
  // Read once more after the call for applications, to show that handing out the kept chain with
  // its extended data has not altered it for the plain call.
  EXPECT_EQ(Groups(Chain(kvt_GetEntityDataW(line, 0)).get()), first);

  // Changed through the interface, and the change undone.
  db()->startUndoRecord();
  EXPECT_EQ(kvt_ModifyEntityW(NamedChain(line, kvt_BuildList(62, 3, 0)).get()), kOk);
  Chain coloured(kvt_GetEntityDataW(line, 0));
  ASSERT_NE(FindCode(coloured.get(), 62), nullptr);
  EXPECT_EQ(FindCode(coloured.get(), 62)->value.int16, 3);
  db()->undo();
  EXPECT_EQ(OdDbEntity::cast(lineId.openObject())->colorIndex(), 256);
  EXPECT_EQ(Groups(Chain(kvt_GetEntityDataW(line, 0)).get()), first);

  // Changed by the program.
  OdDbLine::cast(lineId.openObject(OdDb::kForWrite))->setStartPoint(OdGePoint3d(7, 8, 9));
  Chain moved(kvt_GetEntityDataW(line, 0));
  ASSERT_NE(FindCode(moved.get(), 10), nullptr);
  EXPECT_EQ(FindCode(moved.get(), 10)->value.point[0], 7.0);
  EXPECT_EQ(FindCode(moved.get(), 10)->value.point[2], 9.0);

  // Read while it is open for write: what it holds then, and nothing kept that its close
  // would not drop.
  {
    OdDbLinePtr open = OdDbLine::cast(lineId.openObject(OdDb::kForWrite));
    open->setStartPoint(OdGePoint3d(1, 1, 1));
    // The line stays open between the two reads. A chain kept from the first would make the second
    // answer 1.0 after the start point has moved to 2, so the second read is what proves the rule.
    EXPECT_EQ(FindCode(Chain(kvt_GetEntityDataW(line, 0)).get(), 10)->value.point[0], 1.0);
    open->setStartPoint(OdGePoint3d(2, 2, 2));
    EXPECT_EQ(FindCode(Chain(kvt_GetEntityDataW(line, 0)).get(), 10)->value.point[0], 2.0);
  }
  EXPECT_EQ(FindCode(Chain(kvt_GetEntityDataW(line, 0)).get(), 10)->value.point[0], 2.0);

  // The layer it names is renamed: the line's chain names the new layer.
  OdDbObjectId layerId;
  api.TableUtils().CreateRecord(db()->getLayerTableId(), OdString(u"LAYER"), OdString(u"WALLS"), layerId);
  OdDbEntity::cast(lineId.openObject(OdDb::kForWrite))->setLayer(layerId);
  EXPECT_EQ(TextOf(Chain(kvt_GetEntityDataW(line, 0)).get(), 8), QStringLiteral("WALLS"));
  // The rename writes to the layer and not to the line, yet the line's group 8 must change from
  // WALLS to DOORS. A cache that watched the line alone would go on giving the old name.
  OdDbLayerTableRecord::cast(layerId.openObject(OdDb::kForWrite))->setName(OdString(u"DOORS"));
  EXPECT_EQ(TextOf(Chain(kvt_GetEntityDataW(line, 0)).get(), 8), QStringLiteral("DOORS"));
}
