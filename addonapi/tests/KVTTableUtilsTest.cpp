// The tables and dictionaries of a drawing as add-ons address them: names to tables, walking a
// table record by record, searching, making records, and dictionary entries; every wrong id or
// name refused with -5001.
#include "AddOnInterfaceFixture.h"
#include "CKVTTableUtils.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbDictionary.h"
#include "OdDbSymbolTable.h"

#include <QStringList>

namespace {

// Results are compared for equality with these two codes, so a call that fails with some other
// negative number fails the test as well.
constexpr int kOk = 5100;
constexpr int kFailed = -5001;

// The helpers share the fixture's one table utility object, and that object remembers a last
// record that belongs to no particular table. A walk or a remembering search therefore affects
// later steps in the same test, and the order of the calls inside a test matters.
class TableUtilsTest : public AddOnInterfaceTest
{
protected:
  CKVTTableUtils& tables() { return api.TableUtils(); }
  OdDbDatabase* db() { return document.database.get(); }

  // The expectation only records a failure and lets the caller go on, because gtest's ASSERT
  // macros cannot be used in a function that returns a value. forWrite matters for APPDATA, which
  // is created only when it is true.
  OdDbObjectId tableId(const char16_t* name, bool forWrite = false)
  {
    OdDbObjectId id;
    EXPECT_EQ(tables().GetTableId(OdString(name), id, forWrite), kOk) << QString::fromUtf16(name).toStdString();
    return id;
  }
  // The table name is used twice: to find the table's id and to tell CreateRecord which class of
  // record to make. Taking both from one argument keeps them in agreement, since CreateRecord
  // refuses a pair that differs.
  OdDbObjectId make(const char16_t* table, const char16_t* name)
  {
    OdDbObjectId id;
    EXPECT_EQ(tables().CreateRecord(tableId(table), OdString(table), OdString(name), id), kOk);
    return id;
  }
  // Walks a table the way the interface's next call does; names of the records returned.
  QStringList walk(const OdDbObjectId& table, bool dictionary, int firstRewind = 1)
  {
    QStringList names;
    // The bound of 100 steps ends a walk that would never report its end. The names collected
    // would then fail the caller's comparison instead of hanging the test.
    for (int step = 0; step < 100; ++step) {
      OdDbObjectPtr current;
      // PrepareNext fills current with the object the step starts from, so it must run before each
      // Next call and with the same rewind flag. Only the first step may rewind; a later rewind
      // would return the first record again and again.
      tables().PrepareNext(table, step == 0 ? firstRewind : 0, current);
      const int status = dictionary ? tables().NextDictionaryEntry(table, step == 0 ? firstRewind : 0, current)
                                    : tables().NextTableRecord(table, step == 0 ? firstRewind : 0, current);
      OdDbObjectId record;
      // The Next calls hand back no id themselves. The record they stepped to is read from the
      // remembered one, which is also what the following PrepareNext goes on from.
      tables().GetLastRecordId(record);
      if (status != kOk || record.isNull())
        break;
      // A dictionary entry's name is held by the dictionary and not by the object, so the owner
      // has to be asked. A symbol table record carries its own name.
      if (dictionary) {
        OdDbDictionaryPtr owner = OdDbDictionary::cast(table.openObject());
        names << owner->nameAt(record).qstr();
      } else {
        names << OdDbSymbolTableRecord::nameOf(record).qstr();
      }
    }
    return names;
  }
  // Adding the object to the database gives it an id without entering it in any dictionary. That
  // is the state AddEntry needs, and a test can see the owner being set by it.
  OdDbObjectId newDictionary()
  {
    OdDbDictionaryPtr made = OdDbDictionary::createObject();
    return db()->addOdDbObject(made.get());
  }
};

} // namespace

TEST_F(TableUtilsTest, TableNamesGiveTheDrawingsTablesWithoutRegardToCase)
{
  struct Case { const char16_t* name; OdDbObjectId expected; };
  // The expected ids come from the database's own getters, so the names are checked against a
  // second source. CCS and UCS both lead to the UCS table.
  const Case cases[] = {
    {u"BLOCK", db()->getBlockTableId()},     {u"layer", db()->getLayerTableId()},
    {u"LType", db()->getLinetypeTableId()},  {u"STYLE", db()->getTextStyleTableId()},
    {u"CCS", db()->getUCSTableId()},         {u"ucs", db()->getUCSTableId()},
    {u"VIEW", db()->getViewTableId()},       {u"VPORT", db()->getViewportTableId()},
    {u"APPID", db()->getRegAppTableId()},    {u"DIMSTYLE", db()->getDimStyleTableId()},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tableId(c.name), c.expected) << QString::fromUtf16(c.name).toStdString();

  // The id starts out valid so that the null check below proves that a failed look-up clears its
  // output and does not merely leave it untouched.
  OdDbObjectId id = db()->getLayerTableId();
  EXPECT_EQ(tables().GetTableId(OdString(u"LAYERS"), id), kFailed);
  EXPECT_TRUE(id.isNull());
  EXPECT_EQ(tables().GetTableId(OdString(u""), id), kFailed);
}

TEST_F(TableUtilsTest, AppDataIsMadeOnlyForAWriterAndReadersLeaveTheDrawingAsItWas)
{
  // The named objects dictionary is opened directly through the database, so looking for APPDATA
  // here cannot itself create it.
  OdDbDictionaryPtr named = OdDbDictionary::cast(db()->getNamedObjectsDictionaryId().openObject());
  ASSERT_FALSE(named.isNull());
  EXPECT_FALSE(named->has(OdString(u"APPDATA"))) << "binding the document changed the drawing";

  // Reading: no dictionary, no entries, and none made.
  OdDbObjectId id;
  EXPECT_EQ(tables().GetTableId(OdString(u"AppData"), id), kFailed);
  EXPECT_TRUE(id.isNull());
  EXPECT_EQ(kvt_NextTableRecordW(u"APPDATA", 1), nullptr);
  EXPECT_EQ(kvt_FindTableRecordW(u"APPDATA", u"MINE", 0), nullptr);
  EXPECT_FALSE(named->has(OdString(u"APPDATA"))) << "a reader made the dictionary";

  const OdDbObjectId appData = tableId(u"AppData", true);
  EXPECT_EQ(named->getAt(OdString(u"APPDATA")), appData);
  EXPECT_FALSE(OdDbDictionary::cast(appData.openObject()).isNull());
  EXPECT_EQ(tableId(u"APPDATA"), appData) << "asked again, the same dictionary";
  // The argument false keeps the database getter from creating the dictionary while the expected
  // value is worked out. Two null ids would compare equal, which is why the next line also checks
  // that the id is not null.
  EXPECT_EQ(tableId(u"GROUP"), db()->getGroupDictionaryId(false));
  EXPECT_FALSE(tableId(u"GROUP").isNull());
  EXPECT_EQ(tableId(u"LAYOUT"), db()->getLayoutDictionaryId(false));

  OdDbObjectId nod;
  EXPECT_EQ(tables().GetNamedObjectsDictionaryId(nod), kOk);
  EXPECT_EQ(nod, db()->getNamedObjectsDictionaryId());
}

TEST_F(TableUtilsTest, WithoutADrawingEveryLookUpFails)
{
  // The utility object gets its drawing from a function. This one returns null, and SetDatabase is
  // given null too, so no drawing reaches it either way.
  CKVTTableUtils none([] { return static_cast<OdDbDatabase*>(nullptr); });
  none.SetDatabase(nullptr);
  OdDbObjectId id;
  EXPECT_EQ(none.GetTableId(OdString(u"LAYER"), id), kFailed);
  EXPECT_EQ(none.GetNamedObjectsDictionaryId(id), kFailed);
  EXPECT_TRUE(id.isNull());
}

TEST_F(TableUtilsTest, NextStepsThroughATableAndReportsTheEnd)
{
  make(u"LAYER", u"WALLS");
  make(u"LAYER", u"DOORS");
  const OdDbObjectId layers = tableId(u"LAYER");
  // Layer 0 is in a new drawing from the start, so it comes before the two made here.
  EXPECT_EQ(walk(layers, false), (QStringList{"0", "WALLS", "DOORS"}));
  // Without a rewind the walk goes on after the record remembered last: the table is done.
  OdDbObjectPtr current;
  tables().PrepareNext(layers, 0, current);
  // A current object that is not null shows that the failed step which ended the walk left DOORS
  // remembered. If it had been forgotten, the next step would start at the first layer and
  // succeed.
  EXPECT_FALSE(current.isNull());
  EXPECT_EQ(tables().NextTableRecord(layers, 0, current), kFailed);
  EXPECT_TRUE(current.isNull());
  // A rewind starts again.
  EXPECT_EQ(walk(layers, false, 1).value(0), "0");
}

TEST_F(TableUtilsTest, ASearchWithRememberLetsTheNextStepContinueAfterIt)
{
  make(u"LAYER", u"WALLS");
  make(u"LAYER", u"DOORS");
  const OdDbObjectId layers = tableId(u"LAYER");
  OdDbObjectId found;
  EXPECT_EQ(tables().FindRecord(layers, OdString(u"walls"), found, 1), kOk);
  EXPECT_EQ(OdDbSymbolTableRecord::nameOf(found).qstr(), "WALLS");
  // The walk does not rewind, so it starts after WALLS, the record the search remembered, and
  // returns DOORS alone.
  EXPECT_EQ(walk(layers, false, 0), (QStringList{"DOORS"}));

  // Without remember, the walk is not moved; the low byte alone counts.
  EXPECT_EQ(tables().FindRecord(layers, OdString(u"0"), found, 0x100), kOk);
  EXPECT_EQ(tables().FindRecord(layers, OdString(u"NOSUCH"), found, 1), kFailed);
  EXPECT_TRUE(found.isNull());
  // DOORS is where the walk ended. The flag 0x100 has a low byte of 0, so finding layer 0 was not
  // remembered, and the search for NOSUCH asked to be remembered but found nothing to remember.
  OdDbObjectId last;
  tables().GetLastRecordId(last);
  EXPECT_EQ(OdDbSymbolTableRecord::nameOf(last).qstr(), "DOORS");

  // A remembered record of another table does not steer this one: it starts at its first.
  EXPECT_EQ(walk(tableId(u"LTYPE"), false, 0).value(0), "ByBlock");
}

// A drawing has blocks for model space and paper space from the start. They stay in the block
// table, but the walk steps over them and returns the two blocks made here.
TEST_F(TableUtilsTest, TheBlockWalkSkipsLayoutBlocks)
{
  make(u"BLOCK", u"DOOR");
  make(u"BLOCK", u"WINDOW");
  const QStringList names = walk(tableId(u"BLOCK"), false);
  EXPECT_EQ(names, (QStringList{"DOOR", "WINDOW"}));
}

TEST_F(TableUtilsTest, MakingRecordsRefusesTakenNamesAndWrongTables)
{
  const OdDbObjectId made = make(u"LTYPE", u"DASHED");
  ASSERT_FALSE(made.isNull());
  EXPECT_EQ(made.openObject()->ownerId(), db()->getLinetypeTableId());

  struct Case { const char* what; OdDbObjectId table; const char16_t* tableName; const char16_t* name; };
  // Most rows break one condition and keep the others valid, so a refusal points at that
  // condition. The name dashed differs from the existing DASHED only in case and still counts as
  // taken.
  const Case refused[] = {
    {"taken name", tableId(u"LTYPE"), u"LTYPE", u"dashed"},
    {"empty name", tableId(u"LAYER"), u"LAYER", u""},
    {"no such table name", tableId(u"LAYER"), u"LAYERS", u"X"},
    {"record class of another table", tableId(u"LAYER"), u"STYLE", u"X"},
    {"null table", OdDbObjectId(), u"LAYER", u"X"},
    {"a record in place of a table", made, u"LAYER", u"X"},
  };
  for (const Case& c : refused) {
    // Each round starts from a valid id, so the null check shows that the refusal itself cleared
    // the output.
    OdDbObjectId id = made;
    EXPECT_EQ(tables().CreateRecord(c.table, OdString(c.tableName), OdString(c.name), id), kFailed) << c.what;
    EXPECT_TRUE(id.isNull()) << c.what;
  }
  // The row that pairs the layer table with the name STYLE could have put its record into the
  // style table. Listing that table shows that X did not end up there.
  std::vector<OdDbObjectId> ids;
  EXPECT_EQ(tables().GetRecordIds(tableId(u"STYLE"), ids), kOk);
  for (const OdDbObjectId& id : ids)
    EXPECT_NE(OdDbSymbolTableRecord::nameOf(id).qstr(), "X");
}

TEST_F(TableUtilsTest, RecordIdsListEveryRecordAndRefuseWhatIsNoTable)
{
  make(u"APPID", u"MYAPP");
  // The list starts with one null id in it. If GetRecordIds appended instead of replacing, the
  // count compared below would be one more than numRecords.
  std::vector<OdDbObjectId> ids{OdDbObjectId()};
  ASSERT_EQ(tables().GetRecordIds(tableId(u"APPID"), ids), kOk);
  QStringList names;
  for (const OdDbObjectId& id : ids)
    names << OdDbSymbolTableRecord::nameOf(id).qstr();
  EXPECT_TRUE(names.contains("MYAPP"));
  EXPECT_EQ(names.size(), OdDbSymbolTable::cast(tableId(u"APPID").openObject())->numRecords());

  // APPDATA is a dictionary and not a symbol table, so it is refused, and the ids left from the
  // call before are cleared from the list.
  EXPECT_EQ(tables().GetRecordIds(tableId(u"APPDATA", true), ids), kFailed);
  EXPECT_TRUE(ids.empty());
  EXPECT_EQ(tables().GetRecordIds(OdDbObjectId(), ids), kFailed);
}

TEST_F(TableUtilsTest, DictionaryEntriesAreAddedWalkedRenamedAndRemoved)
{
  const OdDbObjectId appData = tableId(u"APPDATA", true);
  const OdDbObjectId first = newDictionary();
  const OdDbObjectId second = newDictionary();
  EXPECT_EQ(tables().AddEntry(appData, OdString(u"FIRST"), first), kOk);
  EXPECT_EQ(tables().AddEntry(appData, OdString(u"SECOND"), second), kOk);
  // AddEntry also makes the dictionary the owner of the object, which had only been added to the
  // database until now.
  EXPECT_EQ(first.openObject()->ownerId(), appData);
  EXPECT_EQ(walk(appData, true), (QStringList{"FIRST", "SECOND"}));

  OdDbObjectId found;
  EXPECT_EQ(tables().FindRecord(appData, OdString(u"second"), found, 0), kOk);
  EXPECT_EQ(found, second);

  EXPECT_EQ(tables().RenameEntry(appData, OdString(u"FIRST"), OdString(u"ONE")), kOk);
  EXPECT_EQ(walk(appData, true), (QStringList{"ONE", "SECOND"}));
  // A rename that changes nothing says so.
  EXPECT_EQ(tables().RenameEntry(appData, OdString(u"MISSING"), OdString(u"OTHER")), kFailed);
  // The new name is taken by SECOND, since names are compared without regard to case. The walk
  // that follows shows that the refused rename left both entries as they were.
  EXPECT_EQ(tables().RenameEntry(appData, OdString(u"ONE"), OdString(u"second")), kFailed);
  EXPECT_EQ(walk(appData, true), (QStringList{"ONE", "SECOND"}));

  OdDbObjectId removed;
  EXPECT_EQ(tables().RemoveEntry(appData, OdString(u"ONE"), removed), kOk);
  // Removing an entry hands back the id of the object that was taken out, so the caller can still
  // reach it. A second removal finds no such name and gives a null id.
  EXPECT_EQ(removed, first);
  EXPECT_EQ(walk(appData, true), (QStringList{"SECOND"}));
  EXPECT_EQ(tables().RemoveEntry(appData, OdString(u"ONE"), removed), kFailed);
  EXPECT_TRUE(removed.isNull());
}

TEST_F(TableUtilsTest, DictionaryOperationsRefuseWhatIsNoDictionary)
{
  const OdDbObjectId appData = tableId(u"APPDATA", true);
  const OdDbObjectId layers = tableId(u"LAYER");
  const OdDbObjectId entry = newDictionary();
  ASSERT_EQ(tables().AddEntry(appData, OdString(u"TAKEN"), entry), kOk);

  struct Case { const char* what; OdDbObjectId dictionary; const char16_t* name; OdDbObjectId object; };
  const Case refused[] = {
    {"a symbol table", layers, u"X", newDictionary()},
    {"a null dictionary", OdDbObjectId(), u"X", newDictionary()},
    {"a taken name", appData, u"taken", newDictionary()},
    {"an empty name", appData, u"", newDictionary()},
    {"a null object", appData, u"X", OdDbObjectId()},
    {"the dictionary into itself", appData, u"SELF", appData},
  };
  for (const Case& c : refused)
    EXPECT_EQ(tables().AddEntry(c.dictionary, OdString(c.name), c.object), kFailed) << c.what;
  // TAKEN is still the only entry. Had one of the refused additions to APPDATA gone through, the
  // count would be 2 or more.
  EXPECT_EQ(OdDbDictionary::cast(appData.openObject())->numEntries(), 1u);

  OdDbObjectId id;
  OdDbObjectPtr current;
  // Layer 0 does exist in this table, so the refusals here and below come from the table being no
  // dictionary and not from a missing name.
  EXPECT_EQ(tables().RemoveEntry(layers, OdString(u"0"), id), kFailed);
  EXPECT_EQ(tables().RenameEntry(layers, OdString(u"0"), OdString(u"1")), kFailed);
  EXPECT_EQ(tables().NextDictionaryEntry(layers, 1, current), kFailed);
  EXPECT_EQ(tables().NextTableRecord(appData, 1, current), kFailed);
  EXPECT_EQ(tables().FindRecord(entry, OdString(u"X"), id, 1), kFailed);

  // An empty dictionary has nothing to step to.
  EXPECT_EQ(tables().NextDictionaryEntry(entry, 1, current), kFailed);
}
