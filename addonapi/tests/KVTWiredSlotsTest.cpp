// The entity, selection-set, hook, table-name and dictionary operations as a C add-on reaches
// them: through the C entries of kvt.h, which find the active document's interface object.
// Each family does its work and refuses hostile arguments with its code.
#include "AddOnInterfaceFixture.h"
#include "CFxMouseHookCommand.h"
#include "KVTChains.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbDictionary.h"
#include "OdDbLine.h"
#include "OdDbSymbolTable.h"
#include "OdDbSymbolTableRecord.h"

#include <kvt.h>

#include <memory>
#include <vector>

namespace {

constexpr int kOk = 5100;
constexpr int kFailed = -5001;


// Start and end point of the test line, passed by address as the values of groups 10 and 11.
const double kA[3] = {1, 2, 0};
const double kB[3] = {4, 6, 0};

// A hook is a bare function pointer with no room for context, so what it hears and what it shall
// answer go through globals.
std::vector<OdDbObjectId> g_heard;
int g_answer = kOk;
int g_eventCode = -1;
// Serves as database hook and as selection hook. The event code is read inside the call, because
// outside an event it is 0 again. A test changes g_answer to make the same registered hook refuse.
int Hear(const uint32_t* name)
{
  OdDbObjectId id;
  CFxAPI::GetObjectId(name, id);
  g_heard.push_back(id);
  g_eventCode = kvt_GetHookEventCode();
  return g_answer;
}
// Its address is compared with the stored callback; no test here sends it a mouse event.
int Mouse(int, const double*, const double*) { return kOk; }

class WiredSlotsTest : public AddOnInterfaceTest
{
protected:
  // A new fixture object is built for each test, but the globals outlive it, so they are set back
  // here.
  WiredSlotsTest()
  {
    g_heard.clear();
    g_answer = kOk;
    g_eventCode = -1;
  }
  OdDbDatabase* db() { return document.database.get(); }
  // ERRNO is kept in the drawing's database, and a later call through the interface may clear it,
  // so it has to be read right after the call it belongs to.
  int errnoValue() { return document.database->getERRNO(); }
  // Group codes and values alternate, and the closing 0 stands where a code is expected and ends
  // the list. The Chain returned owns the nodes.
  static Chain line() { return Chain(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"LINE", 10, kA, 11, kB, 0)); }
  // The ids come in the order the iterator walks the model space. Tests rely on this: front() is
  // the first line made and back() the latest.
  std::vector<OdDbObjectId> model()
  {
    std::vector<OdDbObjectId> ids;
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db()->getModelSpaceId().openObject());
    for (auto it = space->newIterator(); !it->done(); it->step())
      ids.push_back(it->objectId());
    return ids;
  }
  // A line made through the interface, and its name.
  void makeLine(kvt_name name)
  {
    // The name is an array and arrives as a pointer, so the caller's own name is filled. The
    // temporary chain lives until the call returns. A failed ASSERT leaves only this helper, and
    // the calling test goes on.
    ASSERT_EQ(kvt_MakeEntity(line().get(), name), kOk);
  }
  OdDbObjectId idOf(const uint32_t* name)
  {
    // Starts as a null id, and the result of the lookup is not checked, so a test that compares
    // ids is also what notices a name that leads nowhere.
    OdDbObjectId id;
    CFxAPI::GetObjectId(name, id);
    return id;
  }
};

} // namespace

TEST_F(WiredSlotsTest, MakeEntityMakesTheEntityAndNamesIt)
{
  // Starts with values other than zero, so the comparison below proves that the call wrote the
  // name.
  kvt_name name = {7, 7};
  makeLine(name);
  ASSERT_EQ(model().size(), 1u);
  EXPECT_EQ(idOf(name), model().front());
  OdDbLinePtr made = OdDbLine::cast(model().front().openObject());
  ASSERT_FALSE(made.isNull());
  EXPECT_EQ(made->startPoint(), OdGePoint3d(1, 2, 0));
  EXPECT_EQ(made->endPoint(), OdGePoint3d(4, 6, 0));

  // The 8-bit entry hands a converted chain to the same maker.
  ChainA narrow(kvt_BuildListA(KVT_RT_ENTITY_TYPE, "LINE", 10, kB, 11, kA, 0));
  // The points are swapped in this chain; what is checked is that a second entity is made and that
  // the name leads to it.
  kvt_name second = {0, 0};
  ASSERT_EQ(kvt_MakeEntityA(narrow.get(), second), kOk);
  ASSERT_EQ(model().size(), 2u);
  EXPECT_EQ(idOf(second), model().back());
}

TEST_F(WiredSlotsTest, MakeEntityRefusesBadChainsAndMakesNothing)
{
  Chain noType(kvt_BuildList(10, kA, 0));
  Chain unknown(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"NO-SUCH-THING", 10, kA, 0));
  Chain looped(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"LINE", 10, kA, 11, kB, 0));
  // The chain has three nodes, for type, start and end. The link after the third now leads back to
  // the first, so a walk that waits for a null link would never end.
  looped->next->next->next = looped.get();
  struct Case { const char* what; const kvt_resbufW* chain; bool nameOut; };
  const Case refused[] = {
    {"a null chain", nullptr, true},
    {"a null name out", line().get(), false},
    {"no type name", noType.get(), true},
    {"a type of no class", unknown.get(), true},
    {"a chain that loops", looped.get(), true},
  };
  // The chain from line() in the table above lives only until the table is built. The case with
  // the null name therefore takes this one, which lasts through the loop and is valid, so the
  // missing name is the only reason to refuse.
  Chain kept = line();
  for (const Case& c : refused) {
    // Filled with nines each time round, so that a name left untouched by a refusal would show.
    kvt_name name = {9, 9};
    const kvt_resbufW* chain = c.chain ? c.chain : nullptr;
    if (!c.nameOut)
      chain = kept.get();
    EXPECT_NE(kvt_MakeEntity(chain, c.nameOut ? name : nullptr), kOk) << c.what;
    // The two halves are joined by "or", which gives 0 only if both are 0.
    if (c.nameOut)
      EXPECT_EQ(name[0] | name[1], 0u) << c.what << ": the name out is cleared";
  }
  // The ring is opened again before the Chain releases its nodes at the end of the test; the third
  // node gets back the null link it had.
  looped->next->next->next = nullptr;
  EXPECT_TRUE(model().empty());
  EXPECT_EQ(kvt_MakeEntityA(nullptr, nullptr), kFailed);
}

TEST_F(WiredSlotsTest, MakeEntityHandsTableRecordsToTheTableCalls)
{
  // Group 2 carries the record's name. Of the two zeros at the end, the first is the value of
  // group 70 and the second ends the list.
  Chain layer(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"LAYER", 2, u"WALLS", 70, 0, 0));
  kvt_name name = {9, 9};
  ASSERT_EQ(kvt_MakeEntity(layer.get(), name), kOk);
  OdDbObjectId tableId, made;
  // The record is looked up through the table utilities and not through the returned name, so the
  // check does not depend on the call under test.
  ASSERT_EQ(api.TableUtils().GetTableId(OdString(u"LAYER"), tableId), kOk);
  EXPECT_EQ(api.TableUtils().FindRecord(tableId, OdString(u"WALLS"), made, 0), kOk);
  EXPECT_TRUE(model().empty()) << "a record is no entity";
  EXPECT_NE(kvt_MakeEntity(layer.get(), name), kOk) << "a second layer of the name is refused";
}

TEST_F(WiredSlotsTest, ASelectionSetIsMadeWalkedAndFreedByName)
{
  kvt_name first, second, set = {0, 0};
  makeLine(first);
  makeLine(second);
  // A null set name asks for a new set, whose name is written to the third argument. The call
  // below passes the same array as input and output and adds to that set.
  ASSERT_EQ(kvt_AddToSelectionSet(first, nullptr, set), kOk);
  ASSERT_NE(set[0] | set[1], 0u);
  ASSERT_EQ(kvt_AddToSelectionSet(second, set, set), kOk);
  int length = 0;
  ASSERT_EQ(kvt_GetSelectionSetLength(set, &length), kOk);
  EXPECT_EQ(length, 2);
  kvt_name item;
  // Indexes start at 0 and follow the order of adding, so 1 is the second line.
  ASSERT_EQ(kvt_GetSelectionSetItem(set, 1, item), kOk);
  EXPECT_EQ(idOf(item), idOf(second));
  EXPECT_EQ(kvt_IsInSelectionSet(first, set), kOk);
  int number = -7;
  EXPECT_EQ(kvt_GetSelectionSetDocumentNumber(set, &number), kOk);
  EXPECT_EQ(number, document.GetFxNumber());

  // Taking out a member that is there succeeds. Asking for it afterwards is answered as a failure
  // with ERRNO 2, the same code a bad name gets.
  EXPECT_EQ(kvt_RemoveFromSelectionSet(first, set), kOk);
  EXPECT_EQ(kvt_IsInSelectionSet(first, set), kFailed);
  EXPECT_EQ(errnoValue(), 2);
  // No set is named here: the entity leaves the sets that hold it. The length goes from 1 to 0,
  // and the empty set still answers to its name.
  EXPECT_EQ(kvt_RemoveFromAllSelectionSets(second), kOk);
  ASSERT_EQ(kvt_GetSelectionSetLength(set, &length), kOk);
  EXPECT_EQ(length, 0);

  // The set the add-on made and one reference it took: the set outlives one free, and the
  // second free deletes it.
  EXPECT_EQ(kvt_AddSelectionSetReference(set), kOk);
  EXPECT_EQ(kvt_FreeSelectionSet(set), kOk);
  // This call is what shows that the first free only gave back one of the two references.
  EXPECT_EQ(kvt_GetSelectionSetLength(set, &length), kOk);
  EXPECT_EQ(kvt_FreeSelectionSet(set), kOk);
  EXPECT_EQ(api.SelectionSets().Count(), 0);
  EXPECT_EQ(kvt_GetSelectionSetLength(set, &length), kFailed) << "a freed set's name names nothing";
  EXPECT_EQ(kvt_FreeSelectionSet(set), kFailed);
  // A name of no set keeps nothing, and the add-on hears so.
  EXPECT_EQ(kvt_AddSelectionSetReference(set), kFailed);
  EXPECT_EQ(errnoValue(), 2);
}

TEST_F(WiredSlotsTest, SelectionSetCallsRefuseBadNamesAndIndexes)
{
  kvt_name entity, set = {0, 0};
  makeLine(entity);
  ASSERT_EQ(kvt_AddToSelectionSet(entity, nullptr, set), kOk);
  const kvt_name zero = {0, 0};
  // Not a zero name, so it passes for a real one until it is looked up and no set is found.
  const kvt_name bogus = {0, 0x7fffffff};
  const kvt_name notEntity = {entity[0], entity[1] + 1}; // a forged generation
  kvt_name out;
  int length = 0;
  struct Case { const char* what; int result; int errnoWanted; };
  // The calls run while this array is filled, in the order of its rows, and the loop below
  // compares stored results. All rows share the set with its one member, so index 1 is already
  // past its end, and a row that changed the set would disturb the rows after it.
  const Case cases[] = {
    {"length of a null name", kvt_GetSelectionSetLength(nullptr, &length), 2},
    {"length of a zero name", kvt_GetSelectionSetLength(zero, &length), 2},
    {"length of a name of no set", kvt_GetSelectionSetLength(bogus, &length), 2},
    {"length into a null pointer", kvt_GetSelectionSetLength(set, nullptr), 0},
    {"item -1", kvt_GetSelectionSetItem(set, -1, out), 88},
    {"item at the length", kvt_GetSelectionSetItem(set, 1, out), 88},
    {"item into a null pointer", kvt_GetSelectionSetItem(set, 0, nullptr), 0},
    {"item of an entity's name", kvt_GetSelectionSetItem(entity, 0, out), 2},
    {"add to a zero set name", kvt_AddToSelectionSet(entity, zero, out), 0},
    {"add to a name of no set", kvt_AddToSelectionSet(entity, bogus, out), 0},
    {"add a forged entity name", kvt_AddToSelectionSet(notEntity, set, out), 2},
    {"add with no name out", kvt_AddToSelectionSet(entity, set, nullptr), 0},
    {"member by a null entity", kvt_IsInSelectionSet(nullptr, set), 0},
    {"remove from no set", kvt_RemoveFromSelectionSet(entity, bogus), 2},
    {"free a null name", kvt_FreeSelectionSet(nullptr), 0},
    {"document of a zero name", kvt_GetSelectionSetDocumentNumber(zero, &length), 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.result, kFailed) << c.what;
  }
  // Each call starts by clearing ERRNO, so it is checked one call at a time.
  EXPECT_EQ(kvt_GetSelectionSetItem(set, 1, out), kFailed);
  EXPECT_EQ(errnoValue(), 88);
  EXPECT_EQ(kvt_AddToSelectionSet(notEntity, set, out), kFailed);
  EXPECT_EQ(errnoValue(), 2);
  EXPECT_EQ(kvt_GetSelectionSetLength(bogus, &length), kFailed);
  EXPECT_EQ(errnoValue(), 2);
  ASSERT_EQ(kvt_GetSelectionSetLength(set, &length), kOk);
  EXPECT_EQ(length, 1) << "nothing refused changed the set";
}

TEST_F(WiredSlotsTest, HooksRegisteredThroughTheInterfaceAreCalled)
{
  ASSERT_EQ(kvt_AddDatabaseHookW(&Hear, nullptr), kOk);
  // Both entries are asked while a hook is registered, and both must see it.
  EXPECT_EQ(kvt_HasDatabaseHooks(), kOk);
  EXPECT_EQ(kvt_HasDatabaseHooksToo(), kOk);
  kvt_name name;
  makeLine(name);
  // The event is fired by hand with code 4. Exactly one name is heard afterwards, so making the
  // line just before did not call the hook itself.
  api.FireDatabaseHooks(4, idOf(name));
  ASSERT_EQ(g_heard.size(), 1u);
  EXPECT_EQ(g_heard.back(), idOf(name));
  EXPECT_EQ(g_eventCode, 4) << "the hook reads the event's code";
  EXPECT_EQ(kvt_GetHookEventCode(), 0) << "outside an event";
  EXPECT_EQ(kvt_ClearDatabaseHooks(), kOk);
  EXPECT_EQ(kvt_HasDatabaseHooks(), kFailed);

  // A selection hook hears the entity added to a set; its refusal is the call's failure.
  g_heard.clear();
  // The same function now serves as a selection hook, registered through the 8-bit entry without
  // an application.
  ASSERT_EQ(kvt_AddSelectionHookA(&Hear, nullptr), kOk);
  kvt_name set;
  ASSERT_EQ(kvt_AddToSelectionSet(name, nullptr, set), kOk);
  ASSERT_EQ(g_heard.size(), 1u);
  EXPECT_EQ(g_heard.back(), idOf(name));
  // From here on the registered hook refuses; it need not be registered again, since it reads the
  // answer at each call.
  g_answer = kFailed;
  EXPECT_EQ(kvt_AddToSelectionSet(name, set, set), kFailed);
  EXPECT_EQ(errnoValue(), 94);
  // A refused member from before stays; a refused newcomer does not come in.
  EXPECT_EQ(kvt_IsInSelectionSet(name, set), kOk);
  kvt_name other;
  makeLine(other);
  EXPECT_EQ(kvt_AddToSelectionSet(other, set, set), kFailed);
  EXPECT_EQ(errnoValue(), 94);
  EXPECT_EQ(kvt_IsInSelectionSet(other, set), kFailed);
  int members = 0;
  ASSERT_EQ(kvt_GetSelectionSetLength(set, &members), kOk);
  EXPECT_EQ(members, 1);
  // The first removal finds the hook, the second finds nothing left to remove and answers 5000,
  // which is a code apart from the general failure.
  EXPECT_EQ(kvt_RemoveSelectionHook(&Hear), kOk);
  EXPECT_EQ(kvt_RemoveSelectionHook(&Hear), 5000);

  // A hook restricted to an application goes only with a clear.
  ASSERT_EQ(kvt_AddSelectionHookW(&Hear, u"DOORS"), kOk);
  EXPECT_EQ(kvt_RemoveSelectionHook(&Hear), 5000);
  EXPECT_EQ(kvt_ClearSelectionHooks(), kOk);
  EXPECT_TRUE(api.SelectHookReactor().IsEmpty());

  // Each call hands back the value it replaces: 0 before the 3, then 3 before the 0. The second
  // call thereby also restores the starting state.
  int previous = -1;
  EXPECT_EQ(kvt_SetSelectionCallback(3, &previous), kOk);
  EXPECT_EQ(previous, 0);
  EXPECT_EQ(kvt_SetSelectionCallback(0, &previous), kOk);
  EXPECT_EQ(previous, 3);

  EXPECT_EQ(kvt_AddDatabaseHookW(nullptr, nullptr), kFailed) << "a null callback";
  EXPECT_EQ(kvt_AddSelectionHookW(nullptr, u"DOORS"), kFailed);
  kvt_name entity;
  EXPECT_EQ(kvt_GetHookEventEntity(nullptr, entity), kFailed);
  const kvt_name zero = {0, 0};
  EXPECT_EQ(kvt_GetHookEventEntity(zero, entity), kFailed) << "outside an event";
}

TEST_F(WiredSlotsTest, TheMouseHookMaskIsClamped)
{
  // The hook is stored in the command, so the command has to be registered before a hook can be
  // set. The last check of this test shows the failure without it.
  RegisterMouseHookCommand();
  struct Case { int mask; int stored; };
  // The mask is held between 0 and 7, not cut to its low bits: 9 gives 7, where 9 & 7 would be 1.
  // The row 0x10003 gives 3 and not 7, so bits above the low sixteen are dropped before the limits
  // apply, and -1 still counts as negative and gives 0.
  for (const Case& c : {Case{9, 7}, Case{-1, 0}, Case{5, 5}, Case{0x10003, 3}}) {
    EXPECT_EQ(kvt_SetMouseHook(&Mouse, c.mask), kOk);
    EXPECT_EQ(kvt_GetMouseHookButtons(), c.stored) << c.mask;
  }
  EXPECT_EQ(GetMouseHookCommand()->MouseReactor().GetCallback(), &Mouse);
  EXPECT_EQ(kvt_RemoveMouseHook(), kOk);
  EXPECT_EQ(GetMouseHookCommand()->MouseReactor().GetCallback(), nullptr);
  EXPECT_EQ(kvt_GetMouseHookButtons(), 0);
  UnregisterMouseHookCommand();
  EXPECT_EQ(kvt_SetMouseHook(&Mouse, 1), kFailed) << "no mouse-hook command to hold it";
}

TEST_F(WiredSlotsTest, TableRecordsAreNamedAndBadNamesRefused)
{
  kvt_name layer = {0, 0};
  ASSERT_EQ(kvt_GetTableRecordNameW(u"LAYER", u"0", layer), kOk);
  // The expected id is read from the layer table itself; false leaves erased records out of the
  // search.
  EXPECT_EQ(idOf(layer), OdDbSymbolTable::cast(db()->getLayerTableId().openObject())->getAt(OdString(u"0"), false));
  kvt_name narrow = {0, 0};
  // The table name is in small letters here, and the 8-bit entry must still lead to the same
  // record.
  ASSERT_EQ(kvt_GetTableRecordNameA("layer", "0", narrow), kOk);
  EXPECT_EQ(idOf(narrow), idOf(layer));

  struct Case { const char* what; const char16_t* table; const char16_t* record; bool nameOut; };
  const Case refused[] = {
    {"no such table", u"NOTATABLE", u"0", true},
    {"no such record", u"LAYER", u"NOSUCHLAYER", true},
    {"a null table", nullptr, u"0", true},
    {"a null record", u"LAYER", nullptr, true},
    {"a null name out", u"LAYER", u"0", false},
  };
  for (const Case& c : refused) {
    kvt_name name = {0, 0};
    EXPECT_EQ(kvt_GetTableRecordNameW(c.table, c.record, c.nameOut ? name : nullptr), kFailed) << c.what;
  }
  // Table and argument look usable, yet these two entries answer with a failure.
  EXPECT_EQ(kvt_TableRecordStubW(u"LAYER", 1), kFailed);
  EXPECT_EQ(kvt_TableRecordStubA("LAYER", 1), kFailed);
}

TEST_F(WiredSlotsTest, DictionaryEntriesAreAddedRenamedAndRemovedByName)
{
  kvt_name dictionary = {0, 0};
  ASSERT_EQ(kvt_GetNamedObjectsDictionary(dictionary), kOk);
  EXPECT_EQ(idOf(dictionary), db()->getNamedObjectsDictionaryId());
  // A dictionary serves as the entry because the test needs it twice: as an object to store under
  // a key, and further down as an empty dictionary.
  OdDbDictionaryPtr made = OdDbDictionary::createObject();
  const OdDbObjectId entryId = db()->addOdDbObject(made.get());
  // Adding to the database gives the object its id; letting go of the pointer closes it, so that
  // the calls below can open it by name.
  made.release();
  kvt_name entry;
  ASSERT_EQ(CFxAPI::GetADSName(entryId, entry), kOk);

  ASSERT_EQ(kvt_DictionaryAddW(dictionary, u"MY_DATA", entry), kOk);
  OdDbDictionaryPtr named = OdDbDictionary::cast(db()->getNamedObjectsDictionaryId().openObject());
  EXPECT_EQ(named->getAt(OdString(u"MY_DATA")), entryId);
  // Closed before the next calls, which have to open the same dictionary for writing.
  named.release();
  EXPECT_EQ(kvt_DictionaryAddW(dictionary, u"MY_DATA", entry), kFailed) << "a taken key";
  EXPECT_EQ(kvt_DictionaryRenameA(dictionary, "MY_DATA", "OUR_DATA"), kOk);
  EXPECT_EQ(kvt_DictionaryRenameW(dictionary, u"MY_DATA", u"X"), kFailed) << "the old key is gone";
  EXPECT_EQ(kvt_DictionaryRenameW(entry, u"A", u"B"), kFailed) << "an empty dictionary has no key A";
  kvt_name layer;
  ASSERT_EQ(kvt_GetTableRecordNameW(u"LAYER", u"0", layer), kOk);
  // An object of the wrong kind answers 0, while a missing key in a real dictionary answers -5001;
  // an add-on can tell the two apart.
  EXPECT_EQ(kvt_DictionaryRenameW(layer, u"A", u"B"), 0) << "a layer is no dictionary";

  kvt_name removed = {0, 0};
  ASSERT_EQ(kvt_DictionaryRemoveW(dictionary, u"OUR_DATA", removed), kOk);
  EXPECT_EQ(idOf(removed), entryId);
  // The key went with the removal above. The name still held the removed entry, so finding it zero
  // shows that a failed removal clears it.
  EXPECT_EQ(kvt_DictionaryRemoveA(dictionary, "OUR_DATA", removed), kFailed);
  EXPECT_EQ(removed[0] | removed[1], 0u);

  const kvt_name bogus = {0, 0x7fffffff};
  struct Case { const char* what; int result; };
  // The rows run in order against the same dictionary. The key K is used again and again because
  // each attempt to add it is refused, so it never becomes a taken key.
  const Case refused[] = {
    {"add to a null dictionary", kvt_DictionaryAddW(nullptr, u"K", entry)},
    {"add a null key", kvt_DictionaryAddW(dictionary, nullptr, entry)},
    {"add a null object", kvt_DictionaryAddW(dictionary, u"K", nullptr)},
    {"add to a name of nothing", kvt_DictionaryAddW(bogus, u"K", entry)},
    {"add an empty key", kvt_DictionaryAddA(dictionary, "", entry)},
    {"remove with a null key", kvt_DictionaryRemoveW(dictionary, nullptr, removed)},
    {"rename to a null key", kvt_DictionaryRenameW(dictionary, u"K", nullptr)},
    {"the dictionary into a null name", kvt_GetNamedObjectsDictionary(nullptr)},
  };
  for (const Case& c : refused)
    EXPECT_EQ(c.result, kFailed) << c.what;
}

TEST_F(WiredSlotsTest, RecordsAreMadeCurrentAndRenamed)
{
  OdDbObjectId walls;
  ASSERT_EQ(api.TableUtils().CreateRecord(db()->getLayerTableId(), OdString(u"LAYER"), OdString(u"WALLS"), walls), kOk);
  // The record was created as WALLS and is found as "walls": record names are matched without
  // regard to case.
  ASSERT_EQ(kvt_SetCurrentTableRecordW(u"LAYER", u"walls"), kOk);
  EXPECT_EQ(db()->getCLAYER(), walls);

  // Only the name changes; the object keeps its id, so the drawing's current layer still leads to
  // it.
  ASSERT_EQ(kvt_RenameTableRecordA("LAYER", "WALLS", "OUTER-WALLS"), kOk);
  EXPECT_EQ(OdDbSymbolTableRecord::cast(walls.openObject())->getName(), OdString(u"OUTER-WALLS"));
  kvt_name renamed;
  EXPECT_EQ(kvt_GetTableRecordNameW(u"LAYER", u"OUTER-WALLS", renamed), kOk);
  EXPECT_EQ(idOf(renamed), walls);

  struct Case { const char* what; int result; };
  // Each row runs after the rename above, which is why WALLS counts as missing. A name of blanks
  // is refused as an empty one, and "<" is refused as a character a name cannot hold.
  const Case refused[] = {
    {"current of no table", kvt_SetCurrentTableRecordW(u"NOTATABLE", u"0")},
    {"current of no record", kvt_SetCurrentTableRecordW(u"LAYER", u"GONE")},
    {"current of a table without one", kvt_SetCurrentTableRecordW(u"APPID", u"ACAD")},
    {"current with a null record", kvt_SetCurrentTableRecordA("LAYER", nullptr)},
    {"rename onto a taken name", kvt_RenameTableRecordW(u"LAYER", u"OUTER-WALLS", u"0")},
    {"rename to an empty name", kvt_RenameTableRecordW(u"LAYER", u"OUTER-WALLS", u"  ")},
    {"rename to a name a file cannot hold", kvt_RenameTableRecordW(u"LAYER", u"OUTER-WALLS", u"A<B")},
    {"rename a missing record", kvt_RenameTableRecordW(u"LAYER", u"WALLS", u"X")},
    {"rename an application", kvt_RenameTableRecordW(u"APPID", u"ACAD", u"X")},
    {"rename with a null name", kvt_RenameTableRecordW(u"LAYER", u"OUTER-WALLS", nullptr)},
  };
  for (const Case& c : refused)
    EXPECT_EQ(c.result, kFailed) << c.what;
  // After all the refusals, the current layer and its name are still what the two successful calls
  // made them.
  EXPECT_EQ(db()->getCLAYER(), walls);
  EXPECT_EQ(OdDbSymbolTableRecord::cast(walls.openObject())->getName(), OdString(u"OUTER-WALLS"));
}

// The erase is kept as a step of undo: the user's history before it is never thrown away.
TEST_F(WiredSlotsTest, ASetIsErasedWithoutUndo)
{
  kvt_name first, second, set = {0, 0};
  makeLine(first);
  makeLine(second);
  db()->startUndoRecord(); // the lines made are a step of their own
  ASSERT_EQ(kvt_AddToSelectionSet(first, nullptr, set), kOk);
  ASSERT_EQ(kvt_AddToSelectionSet(second, set, set), kOk);
  // Both lines go with one call. Their names still lead to their ids afterwards, since an erased
  // object keeps its id, and that allows the checks that follow.
  ASSERT_EQ(kvt_EraseSelectionSetWithoutUndo(set), kOk);
  EXPECT_TRUE(idOf(first).isErased());
  EXPECT_TRUE(idOf(second).isErased());
  ASSERT_TRUE(db()->hasUndo());
  // The steps are taken back in reverse order: this one brings back both lines, and the second
  // undo reaches the step that made them and erases them again.
  db()->undo();
  EXPECT_FALSE(idOf(first).isErased()) << "the erase is one step";
  EXPECT_FALSE(idOf(second).isErased());
  ASSERT_TRUE(db()->hasUndo()) << "the steps before the erase are kept";
  db()->undo();
  EXPECT_TRUE(idOf(first).isErased()) << "the lines' own step takes them back";
  int length = -1;
  // The set itself outlives the erase and both undos: its name still answers, and it counts no
  // members.
  ASSERT_EQ(kvt_GetSelectionSetLength(set, &length), kOk);
  EXPECT_EQ(length, 0);
  const kvt_name bogus = {0, 0x7fffffff};
  EXPECT_EQ(kvt_EraseSelectionSetWithoutUndo(bogus), kFailed);
  EXPECT_EQ(errnoValue(), 2);
  EXPECT_EQ(kvt_EraseSelectionSetWithoutUndo(nullptr), kFailed);
}
