// The recorder on a drawing with change recording on: an object changed while it records gets
// an attachment (an object reactor) when it is opened for change, and its change becomes an
// object-modified record holding the changed properties, which play on another drawing's
// objects through the property protocol as a macro's property records do. Attachments never
// outlive the recording.
#include <gtest/gtest.h>

#include "CFxActionMacroImpl.h"
#include "CFxActionRecorderImpl.h"
#include "CFxActionRecordsImpl.h"
#include "CFxDocumentManager.h"
#include "CFxSystemServicesFake.h"

#include <QRegularExpression>
#include "CFxActionRecords.h"
#include "CFxPropertyBase.h"
#include "CFxPropertyRows.h"
#include "CFxSelectionSet.h"
#include "DrawingOnlyDocument.h"
#include "EngineDatabaseScope.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLine.h"
#include "OdEditorImpl.h"
#include "OdSysVarInfo.h"

namespace {

class ActionRecorderChanges : public ::testing::Test
{
protected:
  void SetUp() override
  {
    CFxPropertyBase::rxInit();
    CFxPropertyRows::Attach();
    CFxActionRecordClassesInit();
    document.database = EngineDatabaseScope::newDatabase();
  }
  void TearDown() override
  {
    document.database.release();
    CFxActionRecordClassesUninit();
    CFxPropertyRows::Detach();
    CFxPropertyBase::rxUninit();
  }
  static OdDbObjectId AddLine(OdDbDatabase* db)
  {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(0, 0, 0));
    line->setEndPoint(OdGePoint3d(10, 0, 0));
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    return space->appendOdDbEntity(line.get());
  }
  static bool Attached(const OdDbObjectId& id)
  {
    return CFxObjectAttachment::Find(id.openObject().get()) != nullptr;
  }

  EngineDatabaseScope engine;
  DrawingOnlyDocument document;
};

} // namespace

TEST_F(ActionRecorderChanges, AChangedObjectGivesItsPropertyRecordsWhichPlayOnAnotherDrawing)
{
  const OdDbObjectId id = AddLine(document.database.get());
  CFxActionRecorderImpl recorder(&document);
  recorder.StartRecording(true, nullptr);
  {
    OdDbLinePtr line = OdDbLine::cast(id.openObject(OdDb::kForWrite));
    EXPECT_TRUE(Attached(id)); // the snapshot waits on the object for its change
    line->setColorIndex(1);
  }
  EXPECT_FALSE(Attached(id)); // reported: the attachment is gone
  CFxActionRecordArray records;
  recorder.StopRecording(records);

  ASSERT_EQ(records.size(), 1u);
  const auto* modified = dynamic_cast<const CFxObjectModified*>(records[0].get());
  ASSERT_NE(modified, nullptr);
  EXPECT_EQ(modified->GetObjectHandle(), id.getHandle());
  ASSERT_EQ(modified->GetChanges().size(), 1u);
  const CFxPropertyChangedPtr change = modified->GetChanges()[0];
  EXPECT_EQ(change->GetName().toQString(), QStringLiteral("Color"));

  // Played as a macro plays a property record: on the object of another drawing.
  DrawingOnlyDocument other;
  other.database = EngineDatabaseScope::newDatabase();
  const OdDbObjectId target = AddLine(other.database.get());
  OdDbObjectPtr object = target.openObject(OdDb::kForWrite);
  CFxPropertyBase* pe = CFxPropertyBase::GetPropertyPE(object.get());
  ASSERT_NE(pe, nullptr);
  EXPECT_EQ(pe->SetPropertyValue(change->GetValue(&other), object.get(), change->GetName().toQString(),
                                 change->GetCategory().toQString(), change->GetTag(&other), OdDbObjectId::kNull),
            5100);
  object.release();
  EXPECT_EQ(OdDbLine::cast(target.openObject())->colorIndex(), 1);
}

// The model space an entity is added to has no properties: an opening for change gives an
// object-modified record of no changes when the change is reported, without an attachment;
// openings that report no change wait for it as one.
TEST_F(ActionRecorderChanges, AnObjectWithoutPropertiesGivesItsRecordWithoutAnAttachment)
{
  const OdDbObjectId space = document.database->getModelSpaceId();
  CFxActionRecorderImpl recorder(&document);
  recorder.StartRecording(true, nullptr);
  for (int i = 0; i < 2; ++i) {
    OdDbObjectPtr opened = space.openObject(OdDb::kForWrite);
    opened->downgradeOpen();
    opened->upgradeOpen();  // opened twice before the change: one record
    EXPECT_TRUE(OdDbObjectReactor::reactorsOf(opened.get()).empty());
  }
  AddLine(document.database.get());
  CFxActionRecordArray records;
  recorder.StopRecording(records);

  int modified = 0, added = 0;
  for (const CFxActionRecordPtr& record : records) {
    if (const auto* m = dynamic_cast<const CFxObjectModified*>(record.get())) {
      ++modified;
      EXPECT_EQ(m->GetObjectHandle(), space.getHandle());
      EXPECT_TRUE(m->GetChanges().empty());
    } else if (dynamic_cast<const CFxObjectAdded*>(record.get())) {
      ++added;
    }
  }
  EXPECT_EQ(modified, 1);
  EXPECT_EQ(added, 1);
  EXPECT_EQ(records.size(), 2u);

  // An opening whose change is not reported when the recording stops leaves nothing behind.
  recorder.StartRecording(true, nullptr);
  OdDbObjectPtr held = space.openObject(OdDb::kForWrite);
  recorder.StopRecording(records);
  EXPECT_TRUE(records.isEmpty());
  held.release();
  recorder.StartRecording(true, nullptr);
  recorder.StopRecording(records);
  EXPECT_TRUE(records.isEmpty());
}

TEST_F(ActionRecorderChanges, AttachmentsGoWhenTheRecordingStopsAndNoneIsMadeWithoutChangeRecording)
{
  const OdDbObjectId id = AddLine(document.database.get());
  CFxActionRecorderImpl recorder(&document);
  recorder.StartRecording(true, nullptr);
  {
    // Opened twice before any change: one attachment.
    OdDbObjectPtr first = id.openObject(OdDb::kForWrite);
    first->downgradeOpen();
    first->upgradeOpen();
    EXPECT_EQ(OdDbObjectReactor::reactorsOf(first.get()).size(), 1u);
  }
  // Opened for change and never changed: the attachment waits, until the recording stops.
  EXPECT_TRUE(Attached(id));
  CFxActionRecordArray records;
  recorder.StopRecording(records);
  EXPECT_FALSE(Attached(id));
  EXPECT_TRUE(records.isEmpty());

  // Without change recording the same change records nothing and attaches nothing.
  recorder.StartRecording(false, nullptr);
  {
    OdDbLinePtr line = OdDbLine::cast(id.openObject(OdDb::kForWrite));
    EXPECT_FALSE(Attached(id));
    line->setColorIndex(3);
  }
  recorder.StopRecording(records);
  EXPECT_TRUE(records.isEmpty());

  // A recorder that goes while an object waits takes its attachment with it.
  {
    CFxActionRecorderImpl going(&document);
    going.StartRecording(true, nullptr);
    OdDbObjectPtr opened = id.openObject(OdDb::kForWrite);
    opened.release();
    EXPECT_TRUE(Attached(id));
  }
  EXPECT_FALSE(Attached(id));
}

// An added object's changes are taken when first read, from the object as it was added: a later
// change while recording (even one the palette makes with change recording off) or after a
// pause does not leak into them.
TEST_F(ActionRecorderChanges, AnAddedObjectsChangesAreThoseItWasAddedWith)
{
  struct Case
  {
    const char* what;
    bool flagOffForTheChange;
    bool pauseBeforeTheChange;
  };
  for (const Case& c : {Case{"changed while recording", false, false}, Case{"changed with the flag off", true, false},
                        Case{"changed during a pause", false, true}}) {
    SCOPED_TRACE(c.what);
    CFxActionRecorderImpl recorder(&document);
    recorder.StartRecording(true, nullptr);
    const OdDbObjectId id = AddLine(document.database.get());
    if (c.pauseBeforeTheChange)
      recorder.Pause();
    const bool kept = recorder.GetRecordChangesFlag();
    if (c.flagOffForTheChange)
      recorder.GetRecordChangesFlag() = false;
    {
      OdDbLinePtr line = OdDbLine::cast(id.openObject(OdDb::kForWrite));
      line->setColorIndex(5);
      line->setEndPoint(OdGePoint3d(20, 0, 0));
    }
    recorder.GetRecordChangesFlag() = kept;
    if (c.pauseBeforeTheChange)
      recorder.Resume();
    CFxActionRecordArray records;
    recorder.StopRecording(records);
    ASSERT_FALSE(records.isEmpty());
    const auto* added = dynamic_cast<const CFxObjectAdded*>(records[0].get());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetObjectHandle(), id.getHandle());
    QStringList names;
    for (const CFxPropertyChangedPtr& change : added->GetChanges()) {
      names << change->GetName().toQString();
      CFxVariant value = change->GetValue(&document);
      EXPECT_NE(change->GetName().toQString(), QStringLiteral("Color")) << "the later colour leaked in";
      if (change->GetName().toQString() == QStringLiteral("End X"))
        EXPECT_EQ(value.GetReal(), 10.0);
    }
    EXPECT_TRUE(names.contains(QStringLiteral("End X"))) << names.join(QLatin1Char(',')).toStdString();
    // The recorded change itself, where it was recorded.
    const CFxObjectModified* modified = nullptr;
    for (const CFxActionRecordPtr& record : records)
      if (auto* m = dynamic_cast<const CFxObjectModified*>(record.get()); m && m->GetObjectHandle() == id.getHandle())
        modified = m;
    if (!c.flagOffForTheChange && !c.pauseBeforeTheChange) {
      ASSERT_NE(modified, nullptr);
      EXPECT_EQ(modified->GetChanges().size(), 2u);
    } else {
      EXPECT_EQ(modified, nullptr);
    }
  }
}

// Of many added objects, each keeps the changes it was added with, whichever of them is changed
// later and in whatever order (the last one first, then the first, then one between).
TEST_F(ActionRecorderChanges, ManyAddedObjectsEachKeepTheChangesTheyWereAddedWith)
{
  CFxActionRecorderImpl recorder(&document);
  recorder.StartRecording(true, nullptr);
  std::vector<OdDbObjectId> ids;
  for (int i = 0; i < 50; ++i)
    ids.push_back(AddLine(document.database.get()));
  for (const std::size_t changed : {std::size_t(49), std::size_t(0), std::size_t(17), std::size_t(17)}) {
    OdDbLinePtr line = OdDbLine::cast(ids[changed].openObject(OdDb::kForWrite));
    line->setEndPoint(OdGePoint3d(20, 0, 0));
  }
  CFxActionRecordArray records;
  recorder.StopRecording(records);
  std::size_t added = 0;
  for (const CFxActionRecordPtr& record : records) {
    const auto* a = dynamic_cast<const CFxObjectAdded*>(record.get());
    if (!a)
      continue;
    ++added;
    bool endX = false;
    for (const CFxPropertyChangedPtr& change : a->GetChanges())
      if (change->GetName().toQString() == QStringLiteral("End X")) {
        endX = true;
        EXPECT_EQ(change->GetValue(&document).GetReal(), 10.0) << a->GetObjectHandle().ascii().qstr().toStdString();
      }
    EXPECT_TRUE(endX) << a->GetObjectHandle().ascii().qstr().toStdString();
  }
  EXPECT_EQ(added, ids.size());
}

// A pause works out the changes of no new object that stays as it was added (a long recording
// paused before its drawing closes would otherwise compare tens of thousands only to drop them):
// the one changed during the pause has its changes taken before the change, the other keeps
// waiting. A recorder that goes while paused leaves no watch on the drawing behind.
TEST_F(ActionRecorderChanges, APauseTakesTheChangesOfTheObjectsChangedDuringItOnly)
{
  OdDbDatabase* db = document.database.get();
  CFxActionRecordArray records;
  {
    CFxActionRecorderImpl recorder(&document);
    recorder.StartRecording(true, nullptr);
    const OdDbObjectId untouched = AddLine(db);
    const OdDbObjectId changed = AddLine(db);
    recorder.Pause();
    OdDbLine::cast(changed.openObject(OdDb::kForWrite))->setEndPoint(OdGePoint3d(20, 0, 0));
    recorder.Resume();
    recorder.Pause();
    recorder.StopRecording(records);
    const auto added = [&records](const OdDbObjectId& id) -> const CFxObjectAddedImpl* {
      for (const CFxActionRecordPtr& record : records)
        if (auto* a = dynamic_cast<const CFxObjectAddedImpl*>(record.get()); a && a->GetObjectHandle() == id.getHandle())
          return a;
      return nullptr;
    };
    ASSERT_NE(added(untouched), nullptr);
    ASSERT_NE(added(changed), nullptr);
    EXPECT_TRUE(added(untouched)->IsDeferred());
    EXPECT_FALSE(added(changed)->IsDeferred());
    for (const CFxPropertyChangedPtr& change : added(changed)->GetChanges())
      if (change->GetName().toQString() == QStringLiteral("End X"))
        EXPECT_EQ(change->GetValue(&document).GetReal(), 10.0);

    CFxActionRecorderImpl going(&document);
    going.StartRecording(true, nullptr);
    AddLine(db);
    going.Pause();
  }
  // Both recorders are gone: a change now reaches no watch of theirs.
  const OdDbObjectId later = AddLine(db);
  OdDbLine::cast(later.openObject(OdDb::kForWrite))->setColorIndex(2);
  EXPECT_FALSE(records.isEmpty());
}

// A selection keeps a handle and a class for each selected object; an object that cannot be
// opened (erased meanwhile) keeps its handle and a null class.
TEST_F(ActionRecorderChanges, ASelectionOfAnErasedObjectKeepsANullClass)
{
  OdDbDatabase* db = document.database.get();
  const OdDbObjectId kept = AddLine(db);
  const OdDbObjectId erased = AddLine(db);
  ASSERT_EQ(erased.openObject(OdDb::kForWrite)->erase(true), eOk);
  CFxSelectionSet set;
  set.SetIdArray({kept, erased});

  auto record = NewRecord<CFxUserSelectionImpl>(2);
  record->SetSelectionSet(&set);
  record->CaptureSelection();
  ASSERT_EQ(record->GetHandles().size(), 2u);
  EXPECT_EQ(record->GetHandles()[0], kept.getHandle());
  EXPECT_EQ(record->GetHandles()[1], erased.getHandle());
  EXPECT_EQ(record->GetClasses(), (std::vector<OdRxClass*>{OdDbLine::desc(), nullptr}));
}

// New objects made under the same drawing defaults are compared with one shared fresh twin;
// a default changed between two objects (the current colour) gives the later one a twin of its
// own. The lines here keep their own colour (ByLayer) whatever is current, so the one made
// while red was current differs from its moment's default in its colour, and the others not.
TEST_F(ActionRecorderChanges, NewObjectsAreComparedWithTheDefaultsOfTheirMoment)
{
  CFxActionRecorderImpl recorder(&document);
  recorder.StartRecording(true, nullptr);
  OdDbDatabase* db = document.database.get();
  const OdDbObjectId first = AddLine(db);
  const OdDbObjectId second = AddLine(db);
  db->setCECOLOR(OdInt16(1));
  const OdDbObjectId red = AddLine(db);
  db->setCECOLOR(OdInt16(256));
  const OdDbObjectId last = AddLine(db);
  CFxActionRecordArray records;
  recorder.StopRecording(records);
  std::map<OdDbHandle, QStringList> changed;
  for (const CFxActionRecordPtr& record : records)
    if (const auto* added = dynamic_cast<const CFxObjectAdded*>(record.get()))
      for (const CFxPropertyChangedPtr& change : added->GetChanges())
        changed[added->GetObjectHandle()] << change->GetName().toQString();
  ASSERT_EQ(changed.size(), 4u);
  for (const OdDbObjectId& id : {first, second, last}) {
    EXPECT_EQ(changed[id.getHandle()], changed[first.getHandle()]);
    EXPECT_FALSE(changed[id.getHandle()].contains(QStringLiteral("Color")));
    EXPECT_TRUE(changed[id.getHandle()].contains(QStringLiteral("End X")));
  }
  QStringList expected = changed[first.getHandle()];
  expected << QStringLiteral("Color");
  expected.sort();
  QStringList got = changed[red.getHandle()];
  got.sort();
  EXPECT_EQ(got, expected) << got.join(',').toStdString();
}

namespace {
// A drawing that plays macros: it has its recorder (for the playing mark) and is the active one.
class PlayingDocument : public DrawingOnlyDocument
{
public:
  CFxActionRecorder* GetActionRecorder() override { return recorder; }
  CFxActionRecorder* recorder = nullptr;
};

class OneDocument : public CFxDocumentManager
{
public:
  CFxDocument* GetActiveDocument() override { return active; }
  CFxDocument* active = nullptr;
};

// The parser's replies to the replayed commands, one per command in order (a cancel by the user
// clears the playing mark as the input engine does), and the answer to the error question.
struct PlaybackServices : CFxSystemServicesFake
{
  std::vector<int> replies;
  bool userCancels = false;
  int answer = 7;
  int sent = 0;
  CFxActionRecorderImpl* recorder = nullptr;
  OdResBufPtr SendCommand(const CFxExpressionParserData*, const OdResBufPtr&) override
  {
    const int status = sent < int(replies.size()) ? replies[size_t(sent)] : 5100;
    ++sent;
    if (status == -5002 && userCancels)
      recorder->ClearPlaying();
    return OdResBuf::newRb(status);
  }
  int MessageBox(const CFxString& text, const CFxString& title, unsigned flags) override
  {
    CFxSystemServicesFake::MessageBox(text, title, flags);
    return answer;
  }
};

// A playback's world: the services above registered, the drawing that plays, its recorder,
// and the drawing active; everything is put back when it ends.
struct PlaybackScope
{
  PlaybackServices services;
  CFxSystemServices* previous = GetFxSystemServices();
  PlayingDocument playing;
  CFxActionRecorderImpl recorder{ &playing };
  OneDocument documents;

  explicit PlaybackScope(const CFxDatabaseImplPtr& database)
  {
    SetFxSystemServices(&services);
    playing.database = database;
    playing.recorder = &recorder;
    documents.active = &playing;
    services.documents = &documents;
    services.recorder = &recorder;
  }
  ~PlaybackScope()
  {
    playing.database.release();
    SetFxSystemServices(previous);
  }
};
} // namespace

TEST_F(ActionRecorderChanges, PlaybackAsksOnFailuresGoesOnAfterACommandsOwnCancelAndStopsAtTheUsers)
{
  struct Case
  {
    const char* what;
    int commands;           // command records, then one property record when asked
    bool property;
    std::vector<int> replies;
    bool userCancels;
    int answer;
    int result, sent, boxes;
    const char* last;       // the last line written, empty for none
  } cases[] = {
      { "no actions", 0, false, {}, false, 7, 5100, 0, 0, "" },
      { "a property change on an empty pickfirst set", 0, true, {}, false, 7, 5100, 0, 0, "completed" },
      { "a failure answered No", 2, false, { -5001 }, false, 7, -5001, 1, 1, "aborted" },
      { "a failure answered Yes", 2, false, { -5001, 5100 }, false, 6, 5100, 2, 1, "completed" },
      { "a command's own cancel", 2, false, { -5002, 5100 }, false, 7, 5100, 2, 0, "completed" },
      { "the user's cancel", 2, false, { -5002, 5100 }, true, 7, -5002, 1, 0, "" },
  };
  for (const Case& c : cases) {
    PlaybackScope scope(document.database);
    PlaybackServices& services = scope.services;
    CFxActionRecorderImpl& recorder = scope.recorder;
    PlayingDocument& playing = scope.playing;
    services.replies = c.replies;
    services.userCancels = c.userCancels;
    services.answer = c.answer;

    CFxActionRecordArray actions;
    for (int i = 0; i < c.commands; ++i)
      actions.append(NewRecord<CFxUserCommandImpl>(CFxString("_LINE"), CFxString("LINE"), false));
    if (c.property)
      actions.append(NewRecord<CFxPropertyChangedImpl>());
    const CFxActionMacroImplPtr macro = CFxActionMacroImpl::Create();
    macro->SetNames(CFxString("M"), CFxString("M"));
    macro->CopyActions(actions);

    EXPECT_EQ(macro->Run(nullptr), c.result) << c.what;
    EXPECT_EQ(services.sent, c.sent) << c.what;
    EXPECT_EQ(services.boxes.size(), size_t(c.boxes)) << c.what;
    EXPECT_FALSE(recorder.IsPlaying()) << c.what;
    EXPECT_FALSE(playing.database->isUndoRecordingBlocked()) << c.what;
    // Each command sent is echoed first; the last line tells how playback ended.
    EXPECT_EQ(services.printed.filter(QStringLiteral("Play of")).size(), QString::fromLatin1(c.last).isEmpty() ? 0 : 1)
        << c.what;
    if (*c.last)
      EXPECT_TRUE(services.printed.last().contains(QString::fromLatin1(c.last))) << c.what;
    EXPECT_EQ(services.printed.filter(QRegularExpression(QStringLiteral("^\\n.*: $"))).size(), services.sent) << c.what;
  }
}

// A record of a macro played while another was recorded plays its commands one by one: each
// command gets a chain of its own, as the command line drops what a played command leaves.
TEST_F(ActionRecorderChanges, APlayedMacrosRecordPlaysItsCommandsOneByOne)
{
  PlaybackScope scope(document.database);
  CFxActionRecordArray records;
  QString name;
  ASSERT_TRUE(CFxActionMacroImpl::ReadMacro("<macro name='x'>"
                                            "<action type='command' name='INNER' action_macro='1'>"
                                            "<action type='command' name='_LINE'/>"
                                            "<action type='command' name='_CIRCLE'/>"
                                            "</action>"
                                            "<action type='command' name='_ARC'/>"
                                            "</macro>",
                                            QStringLiteral("x.am"), &name, records));
  const CFxActionMacroImplPtr macro = CFxActionMacroImpl::Create();
  macro->SetNames(CFxString("M"), CFxString("M"));
  macro->CopyActions(records);
  EXPECT_EQ(macro->Run(nullptr), 5100);
  EXPECT_EQ(scope.services.sent, 3);
}

// A property changed and set back before the change is reported is no change; two changed are two.
TEST_F(ActionRecorderChanges, OnlyPropertiesThatEndDifferentAreRecorded)
{
  const OdDbObjectId id = AddLine(document.database.get());
  CFxActionRecorderImpl recorder(&document);
  recorder.StartRecording(true, nullptr);
  {
    OdDbLinePtr line = OdDbLine::cast(id.openObject(OdDb::kForWrite));
    const OdUInt16 colour = line->colorIndex();
    line->setColorIndex(1);
    line->setColorIndex(colour);
  }
  {
    OdDbLinePtr line = OdDbLine::cast(id.openObject(OdDb::kForWrite));
    line->setColorIndex(4);
    line->setEndPoint(OdGePoint3d(20, 0, 0));
  }
  CFxActionRecordArray records;
  recorder.StopRecording(records);
  std::vector<size_t> counts;
  for (const CFxActionRecordPtr& r : records)
    if (const auto* modified = dynamic_cast<const CFxObjectModified*>(r.get()))
      counts.push_back(modified->GetChanges().size());
  ASSERT_EQ(counts.size(), 2u);
  EXPECT_EQ(counts[0], 0u);
  EXPECT_GE(counts[1], 2u);  // the colour and the end point (and what the end point moves with it)
}

namespace {

// A variable whose value is a number that its value mapping shows as a name.
OdResBufPtr ShelfValue(const OdDbDatabase*)
{
  return OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(2));
}

void ShelfMap(OdDbDatabase*, OdResBuf* value, int direction)
{
  if (direction != 0 || value->restype() != OdResBuf::kRtInt16)
    return;
  const int number = value->getInt16();
  value->setRestype(OdResBuf::kRtString);
  value->setString(OdString(QStringLiteral("Shelf %1").arg(number)));
}

} // namespace

// A variable changed in the recording drawing while changes are recorded gives a record of the
// value the user sees (through the variable's value mapping, as CTAB shows a layout's name);
// with change recording off, in another drawing or for a name no variable has, nothing.
TEST_F(ActionRecorderChanges, AVariableIsRecordedWithTheValueTheUserSees)
{
  OdSysVarInfoPtr info = odFindOrCreateSysVarInfo(OdString(u"VXSHELF"));
  info->setGetFunc(&ShelfValue);
  info->setMapFunc(&ShelfMap);
  auto* editor = dynamic_cast<OdEditorImpl*>(odedEditor());
  ASSERT_NE(editor, nullptr);
  OdDbDatabasePtr other = EngineDatabaseScope::newDatabase();
  const auto recorded = [&](bool changes, OdDbDatabase* db, const char16_t* name) {
    CFxActionRecorderImpl recorder(&document);
    recorder.StartRecording(changes, nullptr);
    editor->fire_sysVarChanged(db, OdString(name));
    CFxActionRecordArray records;
    recorder.StopRecording(records);
    return records;
  };

  const CFxActionRecordArray records = recorded(true, document.database.get(), u"VXSHELF");
  ASSERT_EQ(records.size(), 1u);
  const auto* variable = dynamic_cast<const CFxSysVarChanged*>(records[0].get());
  ASSERT_NE(variable, nullptr);
  EXPECT_EQ(variable->GetName().toQString(), QStringLiteral("VXSHELF"));
  const OdResBufPtr value = variable->GetValue();
  ASSERT_FALSE(value.isNull());
  EXPECT_EQ(value->restype(), OdResBuf::kRtString);
  EXPECT_EQ(value->getString().qstr(), QStringLiteral("Shelf 2"));

  EXPECT_TRUE(recorded(false, document.database.get(), u"VXSHELF").isEmpty());
  EXPECT_TRUE(recorded(true, other.get(), u"VXSHELF").isEmpty());
  EXPECT_TRUE(recorded(true, document.database.get(), u"VXNOSUCHVARIABLE").isEmpty());
  odSysVarDictionary()->remove(OdString(u"VXSHELF"));
}
