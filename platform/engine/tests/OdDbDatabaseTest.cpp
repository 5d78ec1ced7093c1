// The database's object model: ids, open and close with reactors, undo steps and their
// controller, header variables by accessor and by name.
#include <gtest/gtest.h>
#include <QStringList>

#include <functional>

#include <cmath>
#include <limits>

#include <memory>
#include <utility>

#include "CFxDbExtension.h"
#include "CFxRootExtension.h"
#include "OdDbBlockTable.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbDatabase.h"
#include "OdDbDatabaseEdits.h"
#include "OdDbDatabaseReactor.h"
#include "OdDbDictionary.h"
#include "OdDbDwgFiler.h"
#include "OdDbLayerTable.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLayoutManager.h"
#include "OdDbLayout.h"
#include "OdDbLine.h"
#include "OdDbLinetypeTable.h"
#include "OdDbLinetypeTableRecord.h"
#include "OdDbMemoryUndoController.h"
#include "OdDbObjectReactor.h"
#include "OdError.h"
#include "OdMemoryStream.h"
#include "OdResBuf.h"
#include "OdRxDictionary.h"
#include "OdRxObjectImpl.h"
#include "OdStaticRxObject.h"
#include "OdSysVarInfo.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

OdDbDatabasePtr newDatabase()
{
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->initialize();
  return db;
}

OdDbObjectId addLayer(OdDbDatabase* db, const char* name)
{
  OdDbObjectPtr tableObj = db->getLayerTableId().openObject(OdDb::kForWrite);
  OdDbLayerTablePtr table = OdDbLayerTable::cast(tableObj);
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
  layer->setName(OdString(name));
  return table->add(layer);
}

class RecordingReactor : public OdDbDatabaseReactor
{
public:
  std::vector<std::string> events;
  void objectAppended(const OdDbDatabase*, const OdDbObject*) override { events.push_back("appended"); }
  void objectOpenedForModify(const OdDbDatabase*, const OdDbObject*) override { events.push_back("openedForModify"); }
  void objectModified(const OdDbDatabase*, const OdDbObject*) override { events.push_back("modified"); }
  void objectErased(const OdDbDatabase*, const OdDbObject*, bool erased) override
  {
    events.push_back(erased ? "erased" : "unerased");
  }
  void headerSysVarWillChange(const OdDbDatabase*, const OdString& name) override
  {
    events.push_back("will:" + name.qstr().toStdString());
  }
  void headerSysVarChanged(const OdDbDatabase*, const OdString& name) override
  {
    events.push_back("changed:" + name.qstr().toStdString());
  }
};

// A program-side database: its own undo records (ids from 4096) come back to it; the
// engine's go to the base class.
class ProgramDatabase : public OdDbDatabase
{
public:
  std::vector<int> replayed;
  double value = 0.0;

  void setValueWithUndo(double v)
  {
    if (OdDbDwgFiler* f = undoFiler())
    {
      f->wrAddress(OdDbDatabase::desc());
      f->wrInt16(4099);
      f->wrDouble(value);
    }
    value = v;
  }

  void applyPartialUndo(OdDbDwgFiler* filer, OdRxClass* cls) override
  {
    if (cls != OdDbDatabase::desc())
      return OdDbDatabase::applyPartialUndo(filer, cls);
    const OdUInt64 start = filer->tell();
    OdInt16 id = filer->rdInt16();
    if (id < 4096)
    {
      filer->seek(static_cast<OdInt64>(start));
      return OdDbDatabase::applyPartialUndo(filer, cls);
    }
    replayed.push_back(id);
    setValueWithUndo(filer->rdDouble());
  }
};

// A controller that counts what passes through it.
class CountingController : public OdDbMemoryUndoController
{
public:
  int pushes = 0;
  int pops = 0;
  void pushData(OdStreamBuf* s, OdUInt32 n, OdUInt8 type) override
  {
    ++pushes;
    OdDbMemoryUndoController::pushData(s, n, type);
  }
  OdUInt8 popData(OdStreamBuf* s) override
  {
    ++pops;
    return OdDbMemoryUndoController::popData(s);
  }
};

}  // namespace

TEST(OdDbDatabaseTest, NewDrawingHasStandardContents)
{
  OdDbDatabasePtr db = newDatabase();
  OdDbLayerTablePtr layers = OdDbLayerTable::cast(db->getLayerTableId().openObject());
  ASSERT_FALSE(layers.isNull());
  EXPECT_EQ(layers->getAt(OdString(u"0")), db->getLayerZeroId());
  EXPECT_EQ(db->getCLAYER(), db->getLayerZeroId());
  EXPECT_FALSE(db->getModelSpaceId().isNull());
  EXPECT_FALSE(db->getPaperSpaceId().isNull());

  OdDbDictionaryPtr layouts = OdDbDictionary::cast(db->getLayoutDictionaryId().openObject());
  ASSERT_FALSE(layouts.isNull());
  OdDbLayoutPtr model = OdDbLayout::cast(layouts->getAt(OdString(u"Model"), OdDb::kForRead));
  OdDbLayoutPtr paper = OdDbLayout::cast(layouts->getAt(OdString(u"Layout1"), OdDb::kForRead));
  ASSERT_FALSE(model.isNull());
  ASSERT_FALSE(paper.isNull());
  EXPECT_EQ(model->getBlockTableRecordId(), db->getModelSpaceId());
  EXPECT_EQ(paper->getBlockTableRecordId(), db->getPaperSpaceId());
  EXPECT_EQ(db->currentLayoutId(), model->objectId());
  EXPECT_EQ(db->getCTAB(), model->objectId());
}

// The variables computed from the file name keep what the host sets until the database gets
// another file; the login name keeps it for good.
TEST(OdDbDatabaseTest, ComputedFileVariablesKeepWhatTheHostSets)
{
  OdDbDatabasePtr db = newDatabase();
  EXPECT_FALSE(db->getDWGTITLED());
  db->setDWGNAME(OdString(u"Plan7.dwg"));
  db->setDWGPREFIX(OdString(u"/drawings/"));
  db->setDWGTITLED(true);
  db->setLOGINNAME(OdString(u"drafter"));
  EXPECT_EQ(db->getDWGNAME(), OdString(u"Plan7.dwg"));
  EXPECT_EQ(db->getDWGPREFIX(), OdString(u"/drawings/"));
  EXPECT_TRUE(db->getDWGTITLED());
  EXPECT_EQ(db->getLOGINNAME(), OdString(u"drafter"));

  db->setFilename(OdString(u"/work/site.dxf"));
  EXPECT_EQ(db->getDWGNAME(), OdString(u"site.dxf"));
  EXPECT_EQ(db->getDWGPREFIX(), OdString(u"/work/"));
  EXPECT_TRUE(db->getDWGTITLED());
  EXPECT_EQ(db->getLOGINNAME(), OdString(u"drafter"));
  db->setDWGTITLED(false);
  EXPECT_FALSE(db->getDWGTITLED());
}

TEST(OdDbDatabaseTest, IdsSurviveEraseAndOpenRespectsErasedFlag)
{
  OdDbDatabasePtr db = newDatabase();
  OdDbObjectId id = addLayer(db, "Walls");
  EXPECT_FALSE(id.getHandle().isNull());
  EXPECT_EQ(db->getOdDbObjectId(id.getHandle()), id);
  {
    OdDbObjectPtr layer = id.openObject(OdDb::kForWrite);
    ASSERT_EQ(layer->erase(), eOk);
  }
  EXPECT_TRUE(id.isErased());
  EXPECT_TRUE(id.openObject().isNull());
  EXPECT_FALSE(id.openObject(OdDb::kForRead, true).isNull());
  EXPECT_THROW(id.safeOpenObject(), OdError);
  OdDbLayerTablePtr layers = OdDbLayerTable::cast(db->getLayerTableId().openObject());
  EXPECT_TRUE(layers->getAt(OdString(u"Walls")).isNull());
  {
    OdDbObjectPtr layer = id.openObject(OdDb::kForWrite, true);
    ASSERT_EQ(layer->erase(false), eOk);
  }
  EXPECT_FALSE(id.isErased());
  EXPECT_EQ(layers->getAt(OdString(u"walls")), id);
}

// A table finds its records by name however they came to share, lose or change a name: the name
// index it keeps to find names without looking at every record must not hide one.
TEST(OdDbDatabaseTest, RecordsAreFoundByNameAfterErasingAddingAndRenaming)
{
  OdDbDatabasePtr db = newDatabase();
  OdDbLayerTablePtr layers = OdDbLayerTable::cast(db->getLayerTableId().openObject());
  auto erase = [](const OdDbObjectId& id, bool erasing) {
    OdDbObjectPtr o = id.openObject(OdDb::kForWrite, true);
    ASSERT_EQ(o->erase(erasing), eOk);
  };
  auto rename = [](const OdDbObjectId& id, const char16_t* name) {
    OdDbSymbolTableRecordPtr r = OdDbSymbolTableRecord::cast(id.openObject(OdDb::kForWrite));
    r->setName(OdString(name));
  };
  const OdDbObjectId first = addLayer(db, "Walls");
  EXPECT_TRUE(layers->getAt(OdString(u"Doors")).isNull());
  erase(first, true);
  const OdDbObjectId second = addLayer(db, "WALLS");
  EXPECT_EQ(layers->getAt(OdString(u"walls")), second);
  // The first comes back while the second is erased: found though the index names the second.
  erase(second, true);
  erase(first, false);
  EXPECT_EQ(layers->getAt(OdString(u"Walls")), first);
  rename(first, u"Doors");
  EXPECT_EQ(layers->getAt(OdString(u"doors")), first);
  EXPECT_TRUE(layers->getAt(OdString(u"Walls")).isNull());
  erase(second, false);
  EXPECT_EQ(layers->getAt(OdString(u"Walls")), second);
  // Renamed to the name of an erased record, and that record brought back under another name.
  erase(first, true);
  rename(second, u"Doors");
  erase(first, false);
  rename(first, u"Windows");
  EXPECT_EQ(layers->getAt(OdString(u"Doors")), second);
  EXPECT_EQ(layers->getAt(OdString(u"Windows")), first);
  EXPECT_TRUE(layers->getAt(OdString(u"Walls")).isNull());
}

// A name of the longest length is kept; one character more is refused, whether the record is
// added or renamed, with an error that says how long the name was, and the table is unchanged.
TEST(OdDbDatabaseTest, RecordNamesLongerThanTheLimitAreRefusedWithTheirLength)
{
  OdDbDatabasePtr db = newDatabase();
  OdDbLayerTablePtr layers = OdDbLayerTable::cast(db->getLayerTableId().openObject());
  const int before = layers->numRecords();
  const QString longest(OdDbSymbolTableRecord::kMaxNameLength, QLatin1Char('L'));
  const QString tooLong = longest + QLatin1Char('L');
  const OdDbObjectId kept = addLayer(db, longest.toUtf8().constData());
  EXPECT_EQ(layers->getAt(OdString(longest)), kept);

  const auto refused = [&](const std::function<void()>& step) {
    try
    {
      step();
      ADD_FAILURE() << "a name of " << tooLong.size() << " characters was taken";
    }
    catch (const OdError& e)
    {
      EXPECT_EQ(e.code(), eInvalidSymTableRecName);
      EXPECT_TRUE(e.description().qstr().contains(QString::number(tooLong.size()))) << e.description().qstr().toStdString();
    }
  };
  // Named so before it is added, and renamed so in the table.
  refused([&] { addLayer(db, tooLong.toUtf8().constData()); });
  refused([&] {
    OdDbSymbolTableRecordPtr r = OdDbSymbolTableRecord::cast(kept.openObject(OdDb::kForWrite));
    r->setName(OdString(tooLong));
  });
  EXPECT_EQ(layers->numRecords(), before + 1);
  EXPECT_EQ(OdDbSymbolTableRecord::nameOf(kept).qstr(), longest);
  EXPECT_TRUE(layers->getAt(OdString(tooLong)).isNull());
}

namespace {
// Hears header changes; may remove or add another reactor when it hears one.
class HeaderListener : public OdDbDatabaseReactor
{
public:
  int heard = 0;
  OdDbDatabaseReactor* toRemove = nullptr;
  OdDbDatabaseReactor* toAdd = nullptr;
  void headerSysVarChanged(const OdDbDatabase* db, const OdString&) override
  {
    ++heard;
    auto* d = const_cast<OdDbDatabase*>(db);
    if (toRemove)
      d->removeReactor(std::exchange(toRemove, nullptr));
    if (toAdd)
      d->addReactor(std::exchange(toAdd, nullptr));
  }
};
} // namespace

// Every reactor hears a change, more of them than are copied without the heap; one removed
// by an earlier one while it is told hears no more of it, one added then hears the next.
TEST(OdDbDatabaseTest, DatabaseReactorsAddedOrRemovedWhileTold)
{
  OdDbDatabasePtr db = newDatabase();
  std::vector<std::unique_ptr<OdStaticRxObject<HeaderListener>>> all;
  for (int i = 0; i < 20; ++i) {
    all.push_back(std::make_unique<OdStaticRxObject<HeaderListener>>());
    db->addReactor(all.back().get());
  }
  OdStaticRxObject<HeaderListener> late;
  all[0]->toRemove = all[19].get();
  all[1]->toAdd = &late;
  db->setLTSCALE(2.0);
  for (int i = 0; i < 19; ++i)
    EXPECT_EQ(all[size_t(i)]->heard, 1) << i;
  EXPECT_EQ(all[19]->heard, 0) << "removed before its turn";
  EXPECT_EQ(late.heard, 0) << "added while the change was told";
  db->setLTSCALE(3.0);
  EXPECT_EQ(all[0]->heard, 2);
  EXPECT_EQ(all[19]->heard, 0);
  EXPECT_EQ(late.heard, 1);
  for (auto& r : all)
    db->removeReactor(r.get());
  db->removeReactor(&late);
}

TEST(OdDbDatabaseTest, OpenForWriteNotifiesAndCloseReportsModification)
{
  OdDbDatabasePtr db = newDatabase();
  OdDbObjectId id = addLayer(db, "A");
  OdStaticRxObject<RecordingReactor> reactor;
  db->addReactor(&reactor);
  {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(id.openObject(OdDb::kForWrite));
    layer->setColorIndex(1);
    EXPECT_EQ(reactor.events, std::vector<std::string>{"openedForModify"});
  }
  EXPECT_EQ(reactor.events, (std::vector<std::string>{"openedForModify", "modified"}));
  reactor.events.clear();
  {
    // Opened for read: no change, no notification; a write then raises.
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(id.openObject(OdDb::kForRead));
    EXPECT_THROW(layer->setColorIndex(2), OdError);
  }
  {
    // Opened for write but not changed: opened, not modified.
    OdDbObjectPtr layer = id.openObject(OdDb::kForWrite);
  }
  EXPECT_EQ(reactor.events, std::vector<std::string>{"openedForModify"});
  db->removeReactor(&reactor);
}

TEST(OdDbDatabaseTest, UndoAndRedoRestoreObjectsAndHeaderValues)
{
  OdDbDatabasePtr db = newDatabase();
  OdDbObjectId id = addLayer(db, "A");
  OdStaticRxObject<CountingController> controller;
  db->setUndoController(&controller);
  EXPECT_EQ(db->undoFiler(), nullptr);  // no step open yet

  db->startUndoRecord();
  ASSERT_NE(db->undoFiler(), nullptr);
  {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(id.openObject(OdDb::kForWrite));
    layer->setColorIndex(1);
    layer->setColorIndex(3);   // one record per object and step
  }
  db->setLTSCALE(4.0);
  OdDbObjectId added = addLayer(db, "New");
  db->startUndoRecord();       // finishes the step
  EXPECT_EQ(controller.pushes, 1);

  db->undo();
  EXPECT_EQ(controller.pops, 1);
  EXPECT_EQ(OdDbLayerTableRecord::cast(id.openObject())->colorIndex(), 7);
  EXPECT_DOUBLE_EQ(db->getLTSCALE(), 1.0);
  EXPECT_TRUE(added.isErased());
  OdDbLayerTablePtr layers = OdDbLayerTable::cast(db->getLayerTableId().openObject());
  EXPECT_TRUE(layers->getAt(OdString(u"New")).isNull());
  EXPECT_TRUE(db->hasRedo());

  db->redo();
  EXPECT_EQ(OdDbLayerTableRecord::cast(id.openObject())->colorIndex(), 3);
  EXPECT_DOUBLE_EQ(db->getLTSCALE(), 4.0);
  EXPECT_FALSE(added.isErased());
  EXPECT_EQ(controller.pushes, 2);  // the redo's inverse is an undo step again

  db->undo();
  EXPECT_DOUBLE_EQ(db->getLTSCALE(), 1.0);
  EXPECT_THROW(db->undo(), OdError);  // nothing left
  db->setUndoController(nullptr);
}

namespace {

// An object reactor that writes what it hears, and may remove a reactor when told of a change.
class ObjectEvents : public OdDbObjectReactor
{
public:
  ODRX_DECLARE_MEMBERS(ObjectEvents);
  std::vector<std::string>* events = nullptr;
  std::string name;
  OdDbObjectReactor* removeOnModified = nullptr;

  void openedForModify(const OdDbObject*) override { events->push_back(name + ":opened"); }
  void modified(const OdDbObject* object) override
  {
    events->push_back(name + ":modified");
    if (removeOnModified)
      OdDbObjectReactor::removeReactor(object, removeOnModified);
  }
  void erased(const OdDbObject*, bool erasing) override { events->push_back(name + (erasing ? ":erased" : ":unerased")); }
  void goodbye(const OdDbObject*) override { events->push_back(name + ":goodbye"); }
};
ODRX_NO_CONS_DEFINE_MEMBERS(ObjectEvents, OdDbObjectReactor)

} // namespace

TEST(OdDbDatabaseTest, ObjectReactorsHearTheirObjectUntilRemoved)
{
  ObjectEvents::rxInit();
  std::vector<std::string> events;
  OdDbObjectId id;
  {
    OdDbDatabasePtr db = newDatabase();
    id = addLayer(db, "A");
    const OdDbObjectId other = addLayer(db, "B");
    OdStaticRxObject<CountingController> controller;
    db->setUndoController(&controller);
    OdRxObjectPtr first = OdRxObjectPtr(new OdRxObjectImpl<ObjectEvents>(), kOdRxObjAttach);
    OdRxObjectPtr second = OdRxObjectPtr(new OdRxObjectImpl<ObjectEvents>(), kOdRxObjAttach);
    auto* a = static_cast<ObjectEvents*>(first.get());
    auto* b = static_cast<ObjectEvents*>(second.get());
    a->events = b->events = &events;
    a->name = "a";
    b->name = "b";
    {
      OdDbObjectPtr layer = id.openObject(OdDb::kForWrite);
      OdDbObjectReactor::addReactor(layer.get(), a);
      OdDbObjectReactor::addReactor(layer.get(), a); // once only
      OdDbObjectReactor::addReactor(layer.get(), b);
      EXPECT_EQ(OdDbObjectReactor::reactorsOf(layer.get()).size(), 2u);
      EXPECT_EQ(OdDbObjectReactor::findReactor(layer.get(), ObjectEvents::desc()), a);
      EXPECT_EQ(OdDbObjectReactor::findReactor(layer.get(), OdDbDatabaseReactor::desc()), nullptr);
      EXPECT_EQ(OdDbObjectReactor::findReactor(other.openObject().get(), ObjectEvents::desc()), nullptr);
      EXPECT_EQ(OdDbObjectReactor::findReactor(nullptr, ObjectEvents::desc()), nullptr);
    }
    // Opened and closed without a change: opened only. Changed: opened, then modified.
    {
      OdDbObjectPtr layer = id.openObject(OdDb::kForWrite);
    }
    db->startUndoRecord();
    OdDbLayerTableRecord::cast(id.openObject(OdDb::kForWrite))->setColorIndex(3);
    EXPECT_EQ(events, (std::vector<std::string>{"a:opened", "b:opened", "a:opened", "b:opened", "a:modified",
                                                "b:modified"}));
    // The other object's reactors hear nothing of it.
    events.clear();
    OdDbLayerTableRecord::cast(other.openObject(OdDb::kForWrite))->setColorIndex(4);
    EXPECT_TRUE(events.empty());

    // A reactor that removes another while told: the removed one hears no more, then or later.
    a->removeOnModified = b;
    OdDbLayerTableRecord::cast(id.openObject(OdDb::kForWrite))->setColorIndex(5);
    EXPECT_EQ(events, (std::vector<std::string>{"a:opened", "b:opened", "a:modified"}));
    EXPECT_EQ(OdDbObjectReactor::reactorsOf(id.openObject().get()).size(), 1u);
    second.release();

    // Erasing, and undo bringing the changes back.
    events.clear();
    a->removeOnModified = nullptr;
    ASSERT_EQ(id.openObject(OdDb::kForWrite)->erase(), eOk);
    db->startUndoRecord();
    db->undo();
    EXPECT_EQ(OdDbLayerTableRecord::cast(id.openObject())->colorIndex(), 7);
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0], "a:opened");
    EXPECT_EQ(events[1], "a:erased");
    EXPECT_NE(std::find(events.begin(), events.end(), "a:unerased"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "a:modified"), events.end());

    // Removed: nothing more.
    events.clear();
    OdDbObjectReactor::removeReactor(id.openObject().get(), a);
    OdDbLayerTableRecord::cast(id.openObject(OdDb::kForWrite))->setColorIndex(6);
    EXPECT_TRUE(events.empty());

    // Still attached when the drawing goes: goodbye.
    OdDbObjectReactor::addReactor(id.openObject().get(), a);
    db->setUndoController(nullptr);
  }
  EXPECT_EQ(events, std::vector<std::string>{"a:goodbye"});
  ObjectEvents::rxUninit();
}

// Clearing the undo drops the finished steps, the open one and the redo steps alike.
// A header variable's undo record carries its old value whole, whatever its kind: a text
// (one with characters beyond Latin-1 too), an id, a point and a number, several in one step.
TEST(OdDbDatabaseTest, UndoAndRedoRestoreHeaderValuesOfEveryKind)
{
  OdDbDatabasePtr db = newDatabase();
  const OdDbObjectId layer = addLayer(db, "Walls");
  const OdDbObjectId zero = db->getCLAYER();
  db->setDIMPOST(OdString(u"<> mm"));
  db->setINSBASE(OdGePoint3d(1.5, -2.25, 3.0));
  db->startUndoRecord();
  db->setDIMPOST(OdString(u"\u00b5m \u2264 <>"));
  db->setDIMAPOST(OdString(u"[]\u2033"));
  db->setCLAYER(layer);
  db->setINSBASE(OdGePoint3d(-7.0, 0.125, 1e9));
  db->setLTSCALE(6.5);
  db->startUndoRecord();

  db->undo();
  EXPECT_EQ(db->getDIMPOST().qstr(), QStringLiteral("<> mm"));
  EXPECT_TRUE(db->getDIMAPOST().isEmpty());
  EXPECT_EQ(db->getCLAYER(), zero);
  EXPECT_EQ(db->getINSBASE(), OdGePoint3d(1.5, -2.25, 3.0));
  EXPECT_DOUBLE_EQ(db->getLTSCALE(), 1.0);

  db->redo();
  EXPECT_EQ(db->getDIMPOST().qstr(), QString::fromUtf16(u"\u00b5m \u2264 <>"));
  EXPECT_EQ(db->getDIMAPOST().qstr(), QString::fromUtf16(u"[]\u2033"));
  EXPECT_EQ(db->getCLAYER(), layer);
  EXPECT_EQ(db->getINSBASE(), OdGePoint3d(-7.0, 0.125, 1e9));
  EXPECT_DOUBLE_EQ(db->getLTSCALE(), 6.5);
}

TEST(OdDbDatabaseTest, ClearUndoDropsEveryStep)
{
  OdDbDatabasePtr db = newDatabase();
  db->startUndoRecord();
  db->setLTSCALE(2.0);
  db->startUndoRecord();
  db->setLTSCALE(3.0);
  db->startUndoRecord();
  db->undo();
  ASSERT_TRUE(db->hasRedo());
  db->setLTSCALE(5.0);   // in the open step
  ASSERT_TRUE(db->hasUndo());
  db->clearUndo();
  EXPECT_FALSE(db->hasUndo());
  EXPECT_FALSE(db->hasRedo());
  EXPECT_THROW(db->undo(), OdError);
  EXPECT_DOUBLE_EQ(db->getLTSCALE(), 5.0);   // the drawing itself is as it was
  // The step that was open when it was cleared is gone with its half-written record: the next
  // steps begin and undo as any others.
  db->startUndoRecord();
  db->setLTSCALE(7.0);
  db->startUndoRecord();
  db->undo();
  EXPECT_DOUBLE_EQ(db->getLTSCALE(), 5.0);
}

// The version last saved as is the one read until a write succeeds, then the written one; a
// refused write changes nothing.
TEST(OdDbDatabaseTest, LastSavedAsVersionFollowsSuccessfulWrites)
{
  OdDbDatabasePtr db = newDatabase();
  const OdDb::DwgVersion read = db->originalFileVersion();
  EXPECT_EQ(db->lastSavedAsVersion(), read);
  OdMemoryStreamPtr out = OdMemoryStream::createNew();
  EXPECT_THROW(db->writeFile(out, OdDb::kDxf, OdDb::vAC12), OdError);
  EXPECT_EQ(db->lastSavedAsVersion(), read);
  db->writeFile(out, OdDb::kDxf, OdDb::vAC15);
  EXPECT_EQ(db->lastSavedAsVersion(), OdDb::vAC15);
  EXPECT_EQ(db->originalFileVersion(), read);
}

TEST(OdDbDatabaseTest, ProgramRecordsComeBackToTheDatabaseClassNewestFirst)
{
  OdSmartPtr<ProgramDatabase> db(new OdRxObjectImpl<ProgramDatabase>(), kOdRxObjAttach);
  db->initialize();
  db->startUndoRecord();
  db->setValueWithUndo(1.0);
  db->setLTSCALE(2.0);        // an engine record between the program's two
  db->setValueWithUndo(2.0);
  db->undo();
  EXPECT_EQ(db->replayed, (std::vector<int>{4099, 4099}));
  EXPECT_DOUBLE_EQ(db->value, 0.0);
  EXPECT_DOUBLE_EQ(db->getLTSCALE(), 1.0);
  db->redo();
  EXPECT_DOUBLE_EQ(db->value, 2.0);
  EXPECT_DOUBLE_EQ(db->getLTSCALE(), 2.0);
}

TEST(OdDbDatabaseTest, DisabledUndoRecordsNothing)
{
  OdDbDatabasePtr db = newDatabase();
  db->startUndoRecord();
  db->disableUndoRecording(true);
  EXPECT_EQ(db->undoFiler(), nullptr);
  db->setLTSCALE(3.0);
  db->disableUndoRecording(false);
  db->startUndoRecord();
  EXPECT_FALSE(db->hasUndo());
  EXPECT_THROW(db->undo(), OdError);
  EXPECT_DOUBLE_EQ(db->getLTSCALE(), 3.0);
}

TEST(OdDbDatabaseTest, HeaderSettersNotifyOnlyOnChange)
{
  OdDbDatabasePtr db = newDatabase();
  OdStaticRxObject<RecordingReactor> reactor;
  db->addReactor(&reactor);
  db->setLTSCALE(db->getLTSCALE());
  EXPECT_TRUE(reactor.events.empty());
  db->setLTSCALE(2.5);
  EXPECT_EQ(reactor.events, (std::vector<std::string>{"will:LTSCALE", "changed:LTSCALE"}));
  // The free setter stores without notifying.
  reactor.events.clear();
  odDbSetLTSCALE(db, 7.0);
  EXPECT_TRUE(reactor.events.empty());
  EXPECT_DOUBLE_EQ(db->getLTSCALE(), 7.0);
  db->removeReactor(&reactor);
}

TEST(OdDbDatabaseTest, HeaderVariablesByName)
{
  OdDbDatabasePtr db = newDatabase();
  OdResBufPtr rb = db->getSysVar(OdString(u"ltscale"));
  ASSERT_FALSE(rb.isNull());
  EXPECT_EQ(rb->restype(), OdResBuf::kRtDouble);
  EXPECT_DOUBLE_EQ(rb->getDouble(), 1.0);
  db->setSysVar(OdString(u"LTSCALE"), OdResBuf::newRb(OdResBuf::kRtDouble, 2.0));
  EXPECT_DOUBLE_EQ(db->getLTSCALE(), 2.0);
  db->setSysVar(OdString(u"ORTHOMODE"), OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(1)));
  EXPECT_EQ(db->getORTHOMODE(), 1);
  // A value of the wrong kind, a read-only variable, an unknown name.
  EXPECT_THROW(db->setSysVar(OdString(u"LTSCALE"), OdResBuf::newRb(OdResBuf::kRtString, OdString(u"x"))), OdError);
  EXPECT_THROW(db->setSysVar(OdString(u"DWGNAME"), OdResBuf::newRb(OdResBuf::kRtString, OdString(u"x"))), OdError);
  EXPECT_THROW(db->getSysVar(OdString(u"NOSUCHVARIABLE")), OdError);
}

namespace {
OdResBufPtr getSeven(const OdDbDatabase*) { return OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(7)); }
OdResBufPtr getEight(const OdDbDatabase*) { return OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(8)); }
} // namespace

// Reading a variable by name again and again (as a script does) follows every change of the
// variables' dictionary: an entry added under a name asked for before, replaced, or removed.
TEST(OdDbDatabaseTest, VariablesByNameFollowTheirDictionary)
{
  OdDbDatabasePtr db = newDatabase();
  const OdString name(u"VXREADAGAIN");
  EXPECT_THROW(db->getSysVar(name), OdError);
  EXPECT_THROW(db->getSysVar(name), OdError) << "asked twice";
  OdSysVarInfoPtr info = odFindOrCreateSysVarInfo(name);
  info->setGetFunc(&getSeven);
  EXPECT_EQ(db->getSysVar(name)->getInt16(), 7);
  EXPECT_EQ(db->getSysVar(OdString(u"vxreadagain"))->getInt16(), 7);
  EXPECT_DOUBLE_EQ(db->getSysVar(OdString(u"LTSCALE"))->getDouble(), 1.0) << "another name between";
  EXPECT_EQ(db->getSysVar(name)->getInt16(), 7);
  odSysVarDictionary()->remove(name);
  EXPECT_THROW(db->getSysVar(name), OdError) << "removed";
  OdSysVarInfoPtr again = OdRxObjectImpl<OdSysVarInfo>::createObject();
  again->setGetFunc(&getEight);
  odSysVarDictionary()->putAt(name, again.get());
  EXPECT_EQ(db->getSysVar(name)->getInt16(), 8) << "the new entry answers";
  odSysVarDictionary()->remove(name);
  info.release();
  EXPECT_THROW(db->getSysVar(name), OdError);
  // Many names in turn, more than are kept: each answers with its own entry.
  for (int round = 0; round < 2; ++round)
    for (const char16_t* each : {u"LTSCALE", u"ORTHOMODE", u"CLAYER", u"TEXTSTYLE", u"CELTSCALE", u"PDMODE",
                                 u"PDSIZE", u"FILLMODE", u"MIRRTEXT", u"ANGBASE", u"LTSCALE"})
      EXPECT_NO_THROW(db->getSysVar(OdString(each))) << QString::fromUtf16(each).toStdString();
}

// Variables that name a table record read and are set by the record's name.
TEST(OdDbDatabaseTest, RecordVariablesReadAndTakeNames)
{
  OdDbDatabasePtr db = newDatabase();
  const OdDbObjectId walls = addLayer(db.get(), "WALLS");
  OdResBufPtr rb = db->getSysVar(OdString(u"CLAYER"));
  ASSERT_EQ(rb->restype(), OdResBuf::kRtString);
  EXPECT_EQ(rb->getString().qstr(), QStringLiteral("0"));
  db->setSysVar(OdString(u"CLAYER"), OdResBuf::newRb(OdResBuf::kRtString, OdString(u"walls")));
  EXPECT_EQ(db->getCLAYER(), walls);
  EXPECT_EQ(db->getSysVar(OdString(u"CLAYER"))->getString().qstr(), QStringLiteral("WALLS"));
  // A name the table does not have changes nothing.
  EXPECT_THROW(db->setSysVar(OdString(u"CLAYER"), OdResBuf::newRb(OdResBuf::kRtString, OdString(u"NONE"))), OdError);
  EXPECT_EQ(db->getCLAYER(), walls);
  EXPECT_EQ(db->getSysVar(OdString(u"TEXTSTYLE"))->restype(), OdResBuf::kRtString);
}

// Integer variables with a range refuse values outside it, with the range, and keep theirs.
TEST(OdDbDatabaseTest, HeaderVariablesKeepToTheirRanges)
{
  OdDbDatabasePtr db = newDatabase();
  struct Case
  {
    const char16_t* name;
    int value;
    bool accepted;
  };
  const Case cases[] = {
    {u"LUNITS", 99, false}, {u"LUNITS", 0, false}, {u"LUNITS", 4, true}, {u"AUNITS", -7, false},
    {u"AUNITS", 4, true},   {u"LUPREC", 200, false}, {u"LUPREC", 8, true},
  };
  for (const Case& c : cases) {
    const OdString name(c.name);
    const OdInt64 before = db->getSysVar(name)->getInt64();
    try {
      db->setSysVar(name, OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(c.value)));
      EXPECT_TRUE(c.accepted) << name.qstr().toStdString() << " " << c.value;
      EXPECT_EQ(db->getSysVar(name)->getInt64(), c.value);
    } catch (const OdError& e) {
      EXPECT_FALSE(c.accepted) << name.qstr().toStdString() << " " << c.value;
      EXPECT_TRUE(e.description().qstr().contains(QStringLiteral(" to "))) << e.description().qstr().toStdString();
      EXPECT_EQ(db->getSysVar(name)->getInt64(), before);
    }
  }
}

// Scales and sizes set by name take only values above zero, and no real variable takes an
// infinite or undefined value: a refused value leaves the variable as it was. (A drawing read
// keeps what it holds: this is the check of a value set by name.)
TEST(OdDbDatabaseTest, RealVariablesRefuseValuesThatMeanNothing)
{
  OdDbDatabasePtr db = newDatabase();
  struct Case
  {
    const char16_t* name;
    double value;
    bool accepted;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
    {u"LTSCALE", 0.0, false},  {u"LTSCALE", -0.0, false}, {u"LTSCALE", -1.0, false},  {u"LTSCALE", 1e-6, true},   {u"LTSCALE", inf, false},
    {u"CELTSCALE", 0.0, false}, {u"CELTSCALE", 2.5, true},  {u"TEXTSIZE", -2.0, false}, {u"TEXTSIZE", 0.18, true},
    {u"ELEVATION", -4.0, true}, {u"ELEVATION", std::nan(""), false}, {u"USERR1", -inf, false},
    {u"USERR1", -1e300, true},
  };
  for (const Case& c : cases) {
    const OdString name(c.name);
    const double before = db->getSysVar(name)->getDouble();
    bool accepted = true;
    try {
      db->setSysVar(name, OdResBuf::newRb(OdResBuf::kRtDouble, c.value));
    } catch (const OdError& e) {
      accepted = false;
      EXPECT_TRUE(e.description().qstr().contains(name.qstr())) << e.description().qstr().toStdString();
    }
    EXPECT_EQ(accepted, c.accepted) << name.qstr().toStdString() << " " << c.value;
    EXPECT_EQ(db->getSysVar(name)->getDouble(), c.accepted ? c.value : before) << name.qstr().toStdString() << " " << c.value;
  }
  // A drawing's own value is stored as read.
  odDbSetLTSCALE(db, -3.0);
  EXPECT_DOUBLE_EQ(db->getLTSCALE(), -3.0);
}

TEST(OdDbDatabaseTest, DimfitIsReadFromAndWrittenToItsTwoSuccessors)
{
  OdDbDatabasePtr db = newDatabase();
  struct Case { OdInt16 atfit, tmove; int dimfit; };
  // Read: what a drawing's DIMATFIT and DIMTMOVE mean as DIMFIT.
  for (const Case c : {Case{0, 0, 0}, Case{2, 0, 2}, Case{3, 0, 3}, Case{1, 1, 4}, Case{3, 2, 5}}) {
    db->setDIMATFIT(c.atfit);
    db->setDIMTMOVE(c.tmove);
    EXPECT_EQ(db->dimfit(), c.dimfit) << c.atfit << "/" << c.tmove;
  }
  // Write, and read back.
  for (const Case c : {Case{1, 0, 1}, Case{3, 1, 4}, Case{3, 2, 5}, Case{0, 0, 0}}) {
    db->setDimfit(c.dimfit);
    EXPECT_EQ(db->getDIMATFIT(), c.atfit) << c.dimfit;
    EXPECT_EQ(db->getDIMTMOVE(), c.tmove) << c.dimfit;
    EXPECT_EQ(db->dimfit(), c.dimfit);
  }
  db->setDimfit(4);
  for (int bad : {-1, 6, 300}) {
    EXPECT_THROW(db->setDimfit(bad), OdError_InvalidSysvarValue) << bad;
    EXPECT_EQ(db->dimfit(), 4) << "a refused value changed the drawing";
  }
}

TEST(OdDbDatabaseTest, EngineRegistersItsOwnEntriesForTheTakenOverVariables)
{
  OdRxDictionaryPtr dict = OdRxDictionary::cast(odrxSysRegistry()->getAt(OdString(ODDB_SYSVARDICT)));
  ASSERT_FALSE(dict.isNull());
  const char* const names[] = {"BACKZ", "CTAB", "CPLOTSTYLE", "CVPORT", "DWGNAME", "DWGPREFIX",
                               "DWGTITLED", "FRONTZ", "GRIDMODE", "GRIDUNIT", "SNAPANG", "SNAPBASE",
                               "SNAPISOPAIR", "SNAPMODE", "SNAPSTYL", "SNAPUNIT", "SYSCODEPAGE",
                               "TARGET", "UCSFOLLOW", "UCSICON", "UCSVP", "VIEWCTR", "VIEWDIR",
                               "VIEWMODE", "VIEWSIZE", "VIEWTWIST", "WORLDUCS", "LOGINNAME", "DATE",
                               "PERSPECTIVE", "IMAGEFRAME", "OLEFRAME"};
  OdDbDatabasePtr db = newDatabase();
  for (const char* n : names)
  {
    OdSysVarInfo* info = dynamic_cast<OdSysVarInfo*>(dict->getAt(OdString(n)).get());
    ASSERT_NE(info, nullptr) << n;
    ASSERT_NE(info->m_getFunc, nullptr) << n;
    EXPECT_FALSE(info->m_getFunc(db).isNull()) << n;
  }
  // The engine's set function stores without asking the (possibly overridden) setter twice.
  OdSysVarInfo* snapang = dynamic_cast<OdSysVarInfo*>(dict->getAt(OdString(u"SNAPANG")).get());
  ASSERT_NE(snapang->m_setFunc, nullptr);
  snapang->m_setFunc(db, OdResBuf::newRb(OdResBuf::kRtDouble, 0.5));
  EXPECT_DOUBLE_EQ(db->getSNAPANG(), 0.5);
  OdSysVarInfo* viewctr = dynamic_cast<OdSysVarInfo*>(dict->getAt(OdString(u"VIEWCTR")).get());
  EXPECT_EQ(viewctr->m_setFunc, nullptr);
}

TEST(OdDbDatabaseTest, DwgIsRefusedWithTheEnginesError)
{
  OdDbDatabasePtr db = newDatabase();
  const char dwg[] = "AC1015\0\0\0\0\0\0\0\0";
  try
  {
    db->readDxf(dwg, sizeof(dwg));
    FAIL() << "no error";
  }
  catch (const OdError& e)
  {
    EXPECT_EQ(e.code(), eDwgNotSupported);
  }
  OdMemoryStreamPtr out = OdMemoryStream::createNew();
  try
  {
    db->writeFile(out, OdDb::kDwg, OdDb::vAC24);
    FAIL() << "no error";
  }
  catch (const OdError& e)
  {
    EXPECT_EQ(e.code(), eDwgNotSupported);
  }
  EXPECT_EQ(out->length(), 0u);
  EXPECT_THROW(db->writeFile(out, OdDb::kDxf, OdDb::vAC12), OdError);
}

namespace {
struct LoggingRoot : CFxRootExtension
{
  void logError(const OdError* error, const OdString* file, const OdString* line) override
  {
    logged << QStringLiteral("%1 %2 %3").arg(error ? int(error->code()) : -1)
                  .arg(file ? file->qstr() : QString(), line && !line->isEmpty() ? QStringLiteral("line") : QString());
  }
  QStringList logged;
};
} // namespace

// A drawing the engine cannot read is told to the application's log of the engine's errors,
// with where it was raised, and still raised to the reader.
TEST(OdDbDatabaseTest, AFailedReadIsLoggedThroughTheRootHook)
{
  LoggingRoot root;
  CFxRootExtension* previous = GetFxRootExtension();
  SetFxRootExtension(&root);
  OdDbDatabasePtr db = newDatabase();
  const char damaged[] = "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\nnot a group code\n8\n  0\nENDSEC\n  0\nEOF\n";
  int code = eOk;
  try
  {
    db->readDxf(damaged, sizeof(damaged) - 1);
  }
  catch (const OdError& e)
  {
    code = e.code();
  }
  SetFxRootExtension(previous);
  ASSERT_NE(code, eOk);
  EXPECT_EQ(root.logged, QStringList{QStringLiteral("%1 OdDbDatabase.cpp line").arg(code)});
}

TEST(OdDbDatabaseTest, AppendingToALargeBlockKeepsUndoStepsSmall)
{
  OdDbDatabasePtr db = newDatabase();
  struct SizeController : OdDbMemoryUndoController
  {
    std::vector<OdUInt32> sizes;
    void pushData(OdStreamBuf* s, OdUInt32 n, OdUInt8 type) override
    {
      sizes.push_back(n);
      OdDbMemoryUndoController::pushData(s, n, type);
    }
  };
  OdStaticRxObject<SizeController> controller;
  db->setUndoController(&controller);
  std::vector<OdDbObjectId> ids;
  for (int i = 0; i < 500; ++i) {
    db->startUndoRecord();
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(i, 0, 0));
    ids.push_back(space->appendOdDbEntity(line));
  }
  db->startUndoRecord();
  ASSERT_EQ(controller.sizes.size(), 500u);
  // The step of the 500th line is no larger than that of the first.
  EXPECT_EQ(controller.sizes.back(), controller.sizes.front());

  // Undo takes the newest line out of the drawing, redo brings it back in its place.
  db->undo();
  EXPECT_TRUE(ids.back().isErased());
  EXPECT_FALSE(ids[498].isErased());
  OdDbBlockTableRecordIteratorPtr it = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject())->newIterator();
  int count = 0;
  for (; !it->done(); it->step())
    ++count;
  EXPECT_EQ(count, 499);
  db->redo();
  EXPECT_FALSE(ids.back().isErased());
  EXPECT_EQ(OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject())->entityIds().back(), ids.back());
  db->setUndoController(nullptr);
}

// The layout manager's reactors hear a switch of the current layout: the layout left, then the
// one that became current (by name and id); making the current layout current again, or a
// reactor removed, hears nothing.
TEST(OdDbDatabaseTest, LayoutSwitchesAreToldToTheLayoutManagersReactors)
{
  struct Recorder : OdDbLayoutManagerReactor
  {
    QStringList heard;
    std::vector<OdDbObjectId> ids;
    void layoutToBeSwitched(const OdString& name, const OdDbObjectId& id) override
    {
      heard << QStringLiteral("leave ") + name.qstr();
      ids.push_back(id);
    }
    void layoutSwitched(const OdString& name, const OdDbObjectId& id) override
    {
      heard << QStringLiteral("switched ") + name.qstr();
      ids.push_back(id);
    }
  } recorder;
  OdDbDatabasePtr db = newDatabase();
  const OdDbObjectId model = db->findLayoutNamed(OdString(u"Model"));
  const OdDbObjectId sheet = db->findLayoutNamed(OdString(u"Layout1"));
  OdDbLayoutManager& manager = OdDbLayoutManager::instance();
  manager.addReactor(&recorder);
  manager.addReactor(&recorder);  // once only
  db->setCurrentLayout(model);
  db->setCurrentLayout(OdString(u"Layout1"));
  EXPECT_FALSE(db->getTILEMODE());
  db->setCurrentLayout(model);
  manager.removeReactor(&recorder);
  db->setCurrentLayout(sheet);
  EXPECT_EQ(recorder.heard, QStringList({ "leave Model", "switched Layout1", "leave Layout1", "switched Model" }));
  EXPECT_EQ(recorder.ids, (std::vector<OdDbObjectId>{ model, sheet, sheet, model }));
  EXPECT_EQ(db->currentLayoutId(), sheet);
  EXPECT_EQ(sheet.database(), db.get());
}

namespace {

OdDbObjectId addLine(OdDbDatabase* db, const OdDbObjectId& layer)
{
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
  OdDbLinePtr line = OdDbLine::createObject();
  line->setLayer(layer);
  return space->appendOdDbEntity(line);
}

} // namespace

TEST(OdDbDatabaseTest, PurgeLeavesWhatNothingElseUsesOnePassOnly)
{
  OdDbDatabasePtr db = newDatabase();
  const OdDbObjectId used = addLayer(db, "Used");
  const OdDbObjectId unused = addLayer(db, "Unused");
  const OdDbObjectId current = addLayer(db, "Current");
  addLine(db, used);
  db->setCLAYER(current);
  // A line type that only the unused layer names.
  OdDbLinetypeTablePtr linetypes = OdDbLinetypeTable::cast(db->getLinetypeTableId().openObject(OdDb::kForWrite));
  OdDbLinetypeTableRecordPtr dashed = OdDbLinetypeTableRecord::createObject();
  dashed->setName(OdString(u"Dashed"));
  const OdDbObjectId dashedId = linetypes->add(dashed);
  OdDbLayerTableRecord::cast(unused.openObject(OdDb::kForWrite))->setLinetypeObjectId(dashedId);

  OdDbObjectIdArray ids;
  for (const OdDbObjectId& id : OdDbLayerTable::cast(db->getLayerTableId().openObject())->recordIds())
    ids.append(id);
  for (const OdDbObjectId& id : linetypes->recordIds())
    ids.append(id);
  db->purge(ids);
  // One pass: the line type stays while the layer naming it is there.
  EXPECT_EQ(std::vector<OdDbObjectId>(ids.begin(), ids.end()), std::vector<OdDbObjectId>{ unused });

  // The block table naming its records, and a line naming the block it is in, use nothing;
  // model space stays.
  OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db->getBlockTableId().openObject(OdDb::kForWrite));
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
  block->setName(OdString(u"Lonely"));
  const OdDbObjectId blockId = blocks->add(block);
  block->appendOdDbEntity(OdDbLine::createObject());
  OdDbObjectIdArray spaces{ db->getModelSpaceId(), blockId };
  db->purge(spaces);
  EXPECT_EQ(std::vector<OdDbObjectId>(spaces.begin(), spaces.end()), std::vector<OdDbObjectId>{ blockId });
}

namespace {
// A database-library hook that counts one object as the application's own reference, and
// hears what it is asked to count and remove.
class CountingHook : public CFxDbExtension
{
public:
  bool saving = false;
  OdString path;
  bool& savingFlag() override { return saving; }
  OdString& savingPath() override { return path; }
  OdDbObjectId counted;
  std::vector<OdDbObjectId> askedToCount;
  std::vector<OdDbObjectId> askedToRemove;
  bool countMarkedObjects(OdRxObject*, const OdArray<OdDbObjectId>& ids, OdInt32* counts) override
  {
    askedToCount.assign(ids.begin(), ids.end());
    for (OdArray<OdDbObjectId>::size_type i = 0; i < ids.size(); ++i)
      if (ids[i] == counted)
        ++counts[i];
    return false;
  }
  bool removeMarkedObjects(OdRxObject*, OdArray<OdDbObjectId>& ids) override
  {
    askedToRemove.assign(ids.begin(), ids.end());
    return false;
  }
};
} // namespace

// Purge asks the application to count its marked objects among the references of what nothing
// in the drawing uses: one it counts stays; the rest then go to its removal of marked objects.
TEST(OdDbDatabaseTest, PurgeCountsTheApplicationsMarkedObjectsAsReferences)
{
  OdDbDatabasePtr db = newDatabase();
  const OdDbObjectId used = addLayer(db, "Used");
  const OdDbObjectId spare = addLayer(db, "Spare");
  const OdDbObjectId marked = addLayer(db, "Marked");
  addLine(db, used);
  CountingHook hook;
  hook.counted = marked;
  CFxDbExtension* previous = GetFxDbExtension();
  SetFxDbExtension(&hook);
  OdDbObjectIdArray ids{ used, spare, marked };
  db->purge(ids);
  SetFxDbExtension(previous);
  EXPECT_EQ(std::vector<OdDbObjectId>(ids.begin(), ids.end()), std::vector<OdDbObjectId>{ spare });
  EXPECT_EQ(hook.askedToCount, (std::vector<OdDbObjectId>{ spare, marked }));
  EXPECT_EQ(hook.askedToRemove, std::vector<OdDbObjectId>{ spare });
}

TEST(OdDbDatabaseTest, BlockedUndoRecordingJoinsTheStepsOfSeveralCommands)
{
  OdDbDatabasePtr db = newDatabase();
  db->startUndoRecord();
  db->blockUndoRecording(true);
  const OdDbObjectId a = addLayer(db, "A");
  db->startUndoRecord();   // a second command: joined
  const OdDbObjectId b = addLayer(db, "B");
  db->blockUndoRecording(false);
  db->startUndoRecord();   // the next command begins its own step
  const OdDbObjectId c = addLayer(db, "C");
  db->undo();
  EXPECT_TRUE(c.isErased());
  EXPECT_FALSE(b.isErased());
  db->undo();
  EXPECT_TRUE(a.isErased());
  EXPECT_TRUE(b.isErased());
}

namespace {

// A line from the origin to (5,0,0) in model space, with extended data of the application APP.
OdDbObjectId addLineWithData(OdDbDatabase* db)
{
  OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
  OdDbLinePtr line = OdDbLine::createObject();
  line->setEndPoint(OdGePoint3d(5, 0, 0));
  const OdDbObjectId id = model->appendOdDbEntity(line);
  OdResBufPtr data = OdResBuf::newRb(1001, "APP");
  data->setNext(OdResBuf::newRb(1040, 2.5));
  line->setXData(data);
  return id;
}

} // namespace

TEST(OdDbDatabaseTest, AnObjectHandedOverKeepsItsIdAndUndoGivesTheFormerBack)
{
  OdDbDatabasePtr db = newDatabase();
  const OdDbObjectId id = addLineWithData(db);
  OdStaticRxObject<RecordingReactor> reactor;
  db->addReactor(&reactor);
  db->startUndoRecord();
  {
    OdDbLinePtr line = OdDbLine::cast(id.openObject(OdDb::kForWrite));
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setRadius(2);
    ASSERT_EQ(line->handOverTo(circle), eOk);
    EXPECT_FALSE(line->isDBRO());
    EXPECT_EQ(circle->objectId(), id);
    EXPECT_TRUE(circle->isWriteEnabled());
    reactor.events.clear();
  }
  // Closing the new object tells of the change, so that views draw what the id holds now.
  EXPECT_EQ(reactor.events, std::vector<std::string>{"modified"});
  {
    OdDbCirclePtr circle = OdDbCircle::cast(id.openObject());
    ASSERT_FALSE(circle.isNull());
    EXPECT_EQ(circle->radius(), 2);
    EXPECT_EQ(circle->ownerId(), db->getModelSpaceId());
    EXPECT_FALSE(circle->xData(OdString(u"APP")).isNull());
  }
  db->undo();
  {
    OdDbLinePtr line = OdDbLine::cast(id.openObject());
    ASSERT_FALSE(line.isNull()) << "the line is back under its id";
    EXPECT_TRUE(line->endPoint().isEqualTo(OdGePoint3d(5, 0, 0)));
    EXPECT_FALSE(line->xData(OdString(u"APP")).isNull());
  }
  db->redo();
  EXPECT_FALSE(OdDbCircle::cast(id.openObject()).isNull());
  db->removeReactor(&reactor);
}

TEST(OdDbDatabaseTest, HandingOverRefusesWhatCannotGiveOrTakeAnId)
{
  OdDbDatabasePtr db = newDatabase();
  const OdDbObjectId id = addLineWithData(db);
  const OdDbObjectId other = addLineWithData(db);
  OdDbLinePtr loose = OdDbLine::createObject();
  OdDbCirclePtr circle = OdDbCircle::createObject();
  {
    OdDbObjectPtr line = id.openObject(OdDb::kForWrite);
    EXPECT_EQ(line->handOverTo(nullptr), eInvalidInput);
    EXPECT_EQ(line->handOverTo(line), eInvalidInput);
    EXPECT_EQ(line->handOverTo(other.openObject()), eAlreadyInDb);
  }
  EXPECT_EQ(id.openObject(OdDb::kForRead)->handOverTo(circle), eNotOpenForWrite);
  EXPECT_EQ(loose->handOverTo(circle), eNotInDatabase);
  EXPECT_FALSE(circle->isDBRO());
  EXPECT_FALSE(OdDbLine::cast(id.openObject()).isNull());
  // Without its extended data the new object has none.
  {
    OdDbObjectPtr line = id.openObject(OdDb::kForWrite);
    ASSERT_EQ(line->handOverTo(circle, false), eOk);
  }
  EXPECT_TRUE(id.openObject()->xData().isNull());
}
