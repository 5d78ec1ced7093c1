#pragma once
// CFxActionRecorderImpl: the action recorder of one document. While it records it listens to
// the document's input (prompts and their answers), the command stack (commands that start and
// end), the document's drawing (objects added and changed, variables) and the document manager
// (another document made active pauses it), and keeps what it hears as a tree of action records:
// a record finished while a command runs is filed into that command's record.
//
// States: idle; recording (every listener registered, the red indicator by the cursor); paused
// (only the document-manager listener: another document is active). The playing mark is apart
// from them: a macro plays in the document.
#include <QStringList>
#include <map>
#include <unordered_map>
#include <vector>

#include "CFxActionRecorder.h"
#include "CFxActionRecordsImpl.h"
#include "CFxDatabaseReactor.h"
#include "CFxDocumentManagerReactor.h"
#include "CFxEditorReactor.h"
#include "CFxInputContextReactor.h"
#include "CFxTracker.h"
#include "CFxObjectAttachment.h"
#include "OdStaticRxObject.h"
#include "OdSysVarInfo.h"

class CFxCommandContext;
class CFxDocument;
class CFxInputPointManagerImpl;
class CFxUserIO;
class OdDbDatabase;
class OdDbObject;

// A row of the tool-bar controls' table: the property a control changes, the current-style
// variable, the command and option the change is recorded as when objects are selected (the
// variable's name alone otherwise), and the kind of the value prompt.
struct CFxToolbarProperty
{
  const char* property;
  const char* variable;
  const char* command;
  const char* option;
  int valueMode;
};
// The row of the property (case counts); null for any other property.
const CFxToolbarProperty* MapToolbarProperty(const QString& property);

// The recording indicator: a red dot beside the cursor while the document records.
class CFxActionRecorderTracker : public CFxTracker
{
public:
  explicit CFxActionRecorderTracker(const class CFxActionRecorderImpl& recorder) : m_recorder(recorder) {}
  QString Name() const override { return QStringLiteral("CFxActionRecorderTracker"); }
  using CFxTracker::Update;
  // The dot follows the manager's cursor point when drawn: nothing to keep.
  void Update(CFxTrackerContext* context, CFxHitTestInfo* event) override
  {
    (void)context;
    (void)event;
  }
  // Drawn only while recording, with the view showing the cursor (it lies in the view's
  // rectangle) and the view's cursor not hidden by another tracker.
  void DrawTracker(CFxTrackerContext* context, const CFxHitTestInfo* event) const override;

private:
  const CFxActionRecorderImpl& m_recorder;
};

class CFxActionRecorderImpl : public CFxActionRecorder, public CFxInputContextReactor, public CFxDocumentManagerReactor
{
public:
  explicit CFxActionRecorderImpl(CFxDocument* document = nullptr);
  ~CFxActionRecorderImpl() override;
  CFxActionRecorderImpl(const CFxActionRecorderImpl&) = delete;
  CFxActionRecorderImpl& operator=(const CFxActionRecorderImpl&) = delete;

  // ---- CFxActionRecorder
  void StartRecording(bool recordChanges, void* context) override;
  void StopRecording(CFxActionRecordArray& records) override;
  void* GetRecordingContext() const override { return m_context; }
  bool IsRecording() const override { return m_recording; }
  bool IsPlaying() const override { return m_playing; }
  void Pause() override;
  void Resume() override;
  bool& GetRecordChangesFlag() override { return *RecordingFlag(); }
  bool* RecordingFlag() override { return &m_recordChanges; }
  void RecordPropertyChange(OdDbObject* object, const CFxPropertyDescription* description, const CFxVariant& value,
                            const CFxVariant& tag) override;
  void RecordSelectionMode(CFxSelectionSet* set, int mode, const OdArray<OdGePoint3d>& points, void* unused) override;
  void RecordLayerCommandStart(const CFxString& layer, const CFxString& option) override;
  void RecordLayerCommandEnd(void* unused1, void* unused2) override;
  void RecordCustomAction(void* owner, const std::vector<CFxCustomActionData>& data) override;

  void SetDocument(CFxDocument* document) { m_document = document; }
  CFxDocument* GetDocument() const { return m_document; }
  void SetPlaying() { m_playing = true; }
  void ClearPlaying() { m_playing = false; }
  // The user cancelled a prompt of a playing macro: the playback stops, and the input still
  // queued for it is dropped (nothing of it runs later).
  void CancelPlayback() override;
  void SetLastResultType(int type) override { m_lastResultType = type; }
  // An answer of a selection prompt: a keyword typed at it (its status -5005), or its end.
  void RecordSelectionResult(int status, CFxUserIO* io);
  void RecordSelectionWord(int status, const QString& word);
  // Whether the listeners are registered (recording and not paused).
  bool IsListening() const { return m_listening; }
  const CFxActionRecorderTracker& Tracker() const { return m_tracker; }

  // ---- Input-context events
  void BeginGetPoint(CFxUserIO*) override { BeginInteraction(0); }
  void EndGetPoint(int status, CFxUserIO* io, const OdGePoint3d& point) override;
  void BeginGetAngle(CFxUserIO*) override { BeginInteraction(1); }
  void EndGetAngle(int status, CFxUserIO* io, double value) override { RecordRealAnswer(status, io, value, 5004); }
  void BeginGetDistance(CFxUserIO*) override { BeginInteraction(2); }
  void EndGetDistance(int status, CFxUserIO* io, double value) override { RecordRealAnswer(status, io, value, 5001); }
  void BeginGetOrientation(CFxUserIO*) override { BeginInteraction(3); }
  void EndGetOrientation(int status, CFxUserIO* io, double value) override { RecordRealAnswer(status, io, value, 5004); }
  void BeginGetCorner(CFxUserIO*) override { BeginInteraction(4); }
  void EndGetCorner(int status, CFxUserIO* io, const OdGePoint3d& point) override;
  void BeginGetScaleFactor(CFxUserIO*) override { BeginInteraction(5); }
  void EndGetScaleFactor(int status, CFxUserIO* io, double value) override { RecordRealAnswer(status, io, value, 5001); }
  void BeginGetString(CFxUserIO*) override { BeginInteraction(6); }
  void EndGetString(int status, CFxUserIO* io, const CFxString& text) override { RecordStringAnswer(status, io, text); }
  void BeginGetKeyword(CFxUserIO*) override { BeginInteraction(7); }
  void EndGetKeyword(int status, CFxUserIO* io, const CFxString& text) override { RecordStringAnswer(status, io, text); }
  void BeginGetColor(CFxUserIO*) override { BeginInteraction(8); }
  void EndGetColor(int status, CFxUserIO* io, int value) override { RecordIntegerAnswer(status, io, value); }
  void BeginGetInteger(CFxUserIO*) override { BeginInteraction(9); }
  void EndGetInteger(int status, CFxUserIO* io, int value) override { RecordIntegerAnswer(status, io, value); }
  void BeginGetReal(CFxUserIO*) override { BeginInteraction(10); }
  void EndGetReal(int status, CFxUserIO* io, double value) override { RecordRealAnswer(status, io, value, 5001); }
  void BeginEntsel(CFxUserIO* io) override { BeginSelection(0, io); }
  void EndEntsel(int status, CFxUserIO* io, const std::vector<OdDbObjectId>& ids) override;
  void BeginNentsel(CFxUserIO* io) override { BeginSelection(1, io); }
  void EndNentsel(int status, CFxUserIO* io, const OdDbObjectId& id) override;
  void BeginSSGet(CFxUserIO* io) override { BeginSelection(2, io); }
  void EndSSGet(int status, CFxUserIO* io, const std::vector<OdDbObjectId>& ids) override;
  void SelectionStep(CFxUserIO*, CFxSelectionSet* set, int mode, const std::vector<OdGePoint3d>& points) override;
  void SelectionAnswer(int status, CFxUserIO* io, const QString& typed) override;

  // ---- Command stack
  void commandWillStart(OdEdCommand* command, OdEdCommandContext* context);
  void commandEnded(OdEdCommand* command, OdEdCommandContext* context);
  void commandFailed(OdEdCommand* command, OdEdCommandContext* context);

  // ---- Editor and drawing
  void RecordVariableChange(const OdDbDatabase* db, const OdString& name);
  void modelessOperationWillStart(const OdString& context);
  void modelessOperationEnded(const OdString& context);
  void objectAppended(const OdDbDatabase* db, const OdDbObject* object);
  void objectOpenedForModify(const OdDbDatabase* db, const OdDbObject* object);
  void objectModified(const OdDbDatabase* db, const OdDbObject* object);

  // ---- Document manager
  void DocumentToBeDeactivated(CFxDocument* document) override;
  void DocumentActivated(CFxDocument* document) override;
  void DocumentToBeDestroyed(CFxDocument* document) override;

  // The question asked when a prompt was answered by Enter alone (its default taken): true keeps
  // the default the prompt returned, false replays Enter (the default current at playback).
  bool AskEnterQuestion() const;

private:
  class EditorEvents : public CFxEditorReactor
  {
  public:
    explicit EditorEvents(CFxActionRecorderImpl& owner) : m_owner(owner) {}
    void commandWillStart(OdEdCommand* c, OdEdCommandContext* x) override { m_owner.commandWillStart(c, x); }
    void commandEnded(OdEdCommand* c, OdEdCommandContext* x) override { m_owner.commandEnded(c, x); }
    void commandCancelled(OdEdCommand* c, OdEdCommandContext* x) override { m_owner.commandEnded(c, x); }
    void commandFailed(OdEdCommand* c, OdEdCommandContext* x) override { m_owner.commandFailed(c, x); }
    void sysVarChanged(OdDbDatabase* db, const OdString& name) override { m_owner.RecordVariableChange(db, name); }
    void modelessOperationWillStart(const OdString& text) override { m_owner.modelessOperationWillStart(text); }
    void modelessOperationEnded(const OdString& text) override { m_owner.modelessOperationEnded(text); }

  private:
    CFxActionRecorderImpl& m_owner;
  };
  class DatabaseEvents : public OdDbDatabaseReactor
  {
  public:
    explicit DatabaseEvents(CFxActionRecorderImpl& owner) : m_owner(owner) {}
    void objectAppended(const OdDbDatabase* db, const OdDbObject* o) override { m_owner.objectAppended(db, o); }
    void objectOpenedForModify(const OdDbDatabase* db, const OdDbObject* o) override
    {
      m_owner.objectOpenedForModify(db, o);
    }
    void objectModified(const OdDbDatabase* db, const OdDbObject* o) override { m_owner.objectModified(db, o); }
    void headerSysVarChanged(const OdDbDatabase* db, const OdString& name) override
    {
      m_owner.RecordVariableChange(db, name);
    }

  private:
    CFxActionRecorderImpl& m_owner;
  };

  // While the recording pauses with new objects whose changes are not taken yet, the drawing is
  // watched for one thing only: an object opened for change has its changes taken first (the
  // pause records nothing, and costs nothing for objects that stay as they were added).
  class DeferredWatch : public OdDbDatabaseReactor
  {
  public:
    explicit DeferredWatch(CFxActionRecorderImpl& owner) : m_owner(owner) {}
    void objectOpenedForModify(const OdDbDatabase* db, const OdDbObject* o) override
    {
      m_owner.objectOpenedForModifyPaused(db, o);
    }

  private:
    CFxActionRecorderImpl& m_owner;
  };

  void Listen(bool on);
  // The watch of the paused recording's new objects, set or taken off.
  void WatchDeferred(bool on);
  void objectOpenedForModifyPaused(const OdDbDatabase* db, const OdDbObject* object);
  // Whether a command event with this context belongs to another document than the recorder's,
  // and the context as the program's kind (null when it is not). The document's own context is
  // known once the recorder listens, so the events of its commands need no run-time cast.
  bool IsOtherDocument(OdEdCommandContext* context, CFxCommandContext** fx = nullptr) const;
  bool HasPickfirst() const;
  // The value a control's change left: the first selected object's, else the variable's; null
  // when it cannot be read.
  OdResBufPtr GetPropertyValue(const QString& variable) const;
  CFxInputPointManagerImpl* InputManager() const;
  OdDbDatabase* Database() const;
  void AppendRecord(const CFxActionRecordPtr& record);
  void AppendRecord(CFxActionRecordPtr&& record);
  // A record handed over to AppendRecord without touching its reference count.
  template <class T> static CFxActionRecordPtr Handed(OdSmartPtr<T>&& record)
  {
    return CFxActionRecordPtr(record.detach(), kOdRxObjAttach);
  }
  void BeginInteraction(int mode);
  void BeginSelection(int mode, CFxUserIO* io);
  void EndSelection(const std::vector<OdDbObjectId>& ids);
  // Files the innermost prompt record with its answer (value(answer) fills it for status 5100).
  template <class Value> void RecordAnswer(int status, CFxUserIO* io, const Value& value);
  void RecordRealAnswer(int status, CFxUserIO* io, double value, int type);
  void RecordIntegerAnswer(int status, CFxUserIO* io, int value);
  void RecordStringAnswer(int status, CFxUserIO* io, const CFxString& text);
  void DropOpenRecords();
  void DropAttachments();
  // Takes the changes of the deferred object-added record of the object and forgets it.
  void TakeAddedChanges(const OdDbObject* object);

  bool m_recording = false;
  bool m_playing = false;
  bool m_recordChanges = false;
  bool m_listening = false;
  void* m_context = nullptr;
  CFxDocument* m_document = nullptr;
  CFxActionRecorderTracker m_tracker{*this};
  OdStaticRxObject<EditorEvents> m_editorEvents{*this};
  OdStaticRxObject<DatabaseEvents> m_databaseEvents{*this};
  OdStaticRxObject<DeferredWatch> m_deferredWatch{*this};
  OdDbDatabase* m_listenedDatabase = nullptr;
  OdDbDatabase* m_watchedDatabase = nullptr;
  CFxInputPointManagerImpl* m_listenedInput = nullptr;
  OdEdCommandContext* m_ownContext = nullptr;
  CFxCommandContext* m_ownFxContext = nullptr;
  CFxActionRecordArray m_records;
  CFxFreshTwins m_twins;
  std::vector<OdSmartPtr<CFxUserCommandImpl>> m_commands;
  // The open record of a variable typed as a command while its name's question is still to come.
  const CFxUserCommandImpl* m_variableCommand = nullptr;
  // The records filed into the open commands, the innermost's last: each open command's begin
  // here. A command gets its records when it ends, in an array of their number.
  std::vector<CFxActionRecordPtr> m_openActions;
  std::vector<std::size_t> m_openStarts;
  void OpenCommand(OdSmartPtr<CFxUserCommandImpl>&& command);
  // The innermost open command, taken off; with its records when keep (else they are dropped).
  OdSmartPtr<CFxUserCommandImpl> CloseCommand(bool keep);
  std::vector<OdSmartPtr<CFxUserInteractionImpl>> m_interactions;
  std::vector<OdSmartPtr<CFxUserSelectionImpl>> m_selections;
  // The attachments on objects opened for change and not yet reported changed (one per object),
  // all removed when the recording stops.
  std::vector<CFxObjectAttachmentPtr> m_attachments;
  // The same for objects of classes without properties, whose records (of no changes) wait here,
  // by the object and its id (an object made later in the place of a gone one has another id).
  struct PlainWaiting
  {
    const OdDbObject* object;
    OdDbObjectId id;
    OdSmartPtr<CFxObjectModifiedImpl> record;
  };
  std::vector<PlainWaiting> m_plainWaiting;
  // The object-added records whose changes are not taken yet, by their object's handle: taken
  // before the object is opened for change (also while the recording pauses). At the end
  // of the recording they go with the records as they are (taken when first read). New objects
  // get handles one after the other: a vector from the first one's handle finds each with one
  // look-up, where a hash table of a long recording's many records would miss the cache on each.
  class DeferredAdded
  {
  public:
    bool Empty() const { return m_count == 0; }
    void Add(quint64 handle, const OdSmartPtr<CFxObjectAddedImpl>& record);
    // The record of the handle, taken out; null when there is none.
    OdSmartPtr<CFxObjectAddedImpl> Take(quint64 handle);
    void Clear();

  private:
    quint64 m_base = 0;
    std::vector<OdSmartPtr<CFxObjectAddedImpl>> m_byHandle;  // from m_base on
    std::unordered_map<quint64, OdSmartPtr<CFxObjectAddedImpl>> m_others;  // before m_base or far after
    std::size_t m_count = 0;
  };
  DeferredAdded m_deferredAdded;
  int m_lastResultType = 5100;
  // The variables' descriptions found so far in this recording, by name: a recording hears the
  // same few variables change over and over.
  struct KnownVariable
  {
    OdString name;
    OdSysVarInfoPtr info;
    CFxString text;  // the name as the records keep it (shared by them all)
  };
  std::vector<KnownVariable> m_variableInfos;
  std::size_t m_lastVariable = 0;
  // The variable's entry (made at its first change); null for a name no variable has.
  const KnownVariable* VariableInfo(const OdString& name);
};
