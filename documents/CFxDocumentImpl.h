#pragma once
// CFxDocumentImpl: one open drawing. It is the document of the kernel interface, the command
// context of every command that runs in it (the stack of running commands, CFxCommandContextImpl),
// its command and input histories (CFxCommandsHistoryImpl), and a reactor of its drawing
// database (which keeps DBMOD up to date). It owns the per-drawing services that exist for its
// whole life: the working selection set, the script engine, the prompts' user input, the
// command-line transcript (at most 100 lines) and its window, made by the main frame when
// there is one.
//
// User input: the interactive input that the program installs (CFxDocumentInput: the view and
// the command line, with the document's queued command input answering first; scripts answer
// through it too). Without interactive input the prompts take their answers only from the
// input queued in the document's command parser (CFxTokenUserIO::createForContext): a bad
// answer ends the command, no answer left cancels it.
//
// Reactors: besides its drawing's database reactor, the document hears the host services'
// layout manager (from Initialize to its closing step): when its drawing's current layout
// changes, the display device shows the new layout (an empty sheet first gets its viewports);
// it also watches its display device, whose notifications need nothing of it.
//
// Add-on notifications: entities appended, modified and erased in the drawing are told to the
// add-on interface's database hooks (codes 4, 1 and 2) and a modification to the loaded add-on
// applications (code 9), through the document's add-on API object (CFxAPI).
//
// Life: made by the document manager (which numbers and lists it and calls Initialize), given
// a drawing with AttachDatabase (again for a new drawing: each attachment detaches first),
// closed with SaveHistoryAndClear (after which it is never attached again), destroyed when the
// last reference goes.
#include "CFxWorkingSetHolder.h"
#include "CFxCommandContextImpl.h"
#include "CFxCommandsHistoryImpl.h"
#include "CFxDatabase.h"
#include "CFxDatabaseReactor.h"
#include "CFxDeviceReactor.h"
#include "CFxDocument.h"
#include "CFxLayoutManagerReactor.h"
#include "OdEdUserIO.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class CFxAPI;
class CFxActionRecorder;
class CFxDisplayDeviceImpl;
class CFxDocumentInput;
class CFxDocumentManagerImpl;
class CFxLISPKernelImpl;
class CFxDocumentWindow;
class CFxScriptEngineImpl;
class CFxWorkingSelectionSet;
class QTextDocument;

class CFxDocumentImpl : public CFxDocument,
                        public CFxWorkingSetHolder,
                        public CFxCommandContextImpl,
                        public CFxCommandsHistoryImpl,
                        public CFxDatabaseReactor,
                        public CFxLayoutManagerReactor,
                        public CFxDeviceReactor
{
public:
  CFxDocumentImpl();
  ~CFxDocumentImpl() override;
  CFxDocumentImpl(const CFxDocumentImpl&) = delete;
  CFxDocumentImpl& operator=(const CFxDocumentImpl&) = delete;

  // A new document with one reference.
  static OdSmartPtr<CFxDocumentImpl> Create();

  // Run-time class: the registered "CFxDocumentImpl"; queryX answers the document itself for
  // that class and its bases.
  OdRxClass* isA() const override;
  OdRxObject* queryX(const OdRxClass* cls) const override;
  void addRef() override = 0;
  void release() override = 0;

  // ---- CFxDocument ----
  CFxDatabase* GetFxDatabase() override { return m_database.get(); }
  // The interactive input engine, which is the document's input point manager; null when the
  // program installed no interactive input.
  CFxInputPointManager* GetInputPointManager() override;
  QWidget* GetDocumentWindow() override { return m_widget.data(); }
  QWidget* GetViewWidget() override;
  CFxDocumentWindow* GetFxDocumentWindow() override { return m_widget ? m_window : nullptr; }
  OdEdCommandContext* GetCommandContext() override { return this; }
  bool IsAlive() const override { return !m_closing; }
  bool IsCommandActive() override { return IsBusy(); }
  CFxScriptEngine* GetScriptEngine() override;
  // The document's LISP bridge; its engine is made when the first drawing is attached.
  CFxLISPKernel* GetLISPKernel() override;
  CFxString GetCommandLineText() override;
  QTextDocument* GetTranscript() override { return m_transcript.get(); }
  CFxWorkingSelectionSet* GetWorkingSelectionSet() { return m_workingSet.get(); }
  CFxSelectionSetImplPrivate* GetWorkingSet() override;
  CFxDisplayDeviceImpl* GetFxDisplayDevice() override { return m_device.get(); }
  CFxDrawingView* GetDrawingView() override;
  CFxUserIO* GetFxUserIO() override;
  OdDbUserIO* GetUserIO() override;
  CFxSelectionSet* GetMainSelectionSet() override;
  CFxSelectionSet* CreateSelectionSet(bool fromView, bool nested) override;
  bool IsSelecting() override;
  bool IsOptionSelecting() override;
  bool IsPolygonSelecting() override;
  const CFxView* GetActiveFxView() override;
  void Redraw() override;
  // The view is painted again (REDRAW, REGEN, a program's redraw or regeneration): what add-ons
  // drew over it as temporary vectors goes.
  void OnRedrawStarted() override;
  // Idle again after a command or LISP expression: the window's title and tabs follow the
  // drawing.
  void beginQuiescentState() override;
  void ShrinkMemory() override;
  // The histories' previous or next input, converted with the drawing's units; a recalled
  // point is also shown as the last point.
  // The prompt's end takes the recalled point's mark away.
  void endPrompt(PromptKind kind, int status) override;
  bool RecallInput(bool previous, CFxString& text) override;
  CFxAPI* GetKVTWrapper() override { return m_api.get(); }
  CFxDocumentInput* GetDocumentInput() override { return m_input.get(); }
  // The document's action recorder, made with the document when the program installed one.
  CFxActionRecorder* GetActionRecorder() override { return m_recorder.get(); }

  // ---- Command context ----
  // The interactive input when the program installed one (CFxDocumentInput), else the answers
  // from the input queued in the document's command parser.
  OdEdUserIO* userIO() override;
  // A prompt of the interactive input waits, or one reads the queued input.
  bool IsPromptPending() const override;
  OdRxObject* baseDatabase() override;
  // ---- Histories ----
  CFxDocument* GetDocument() override { return this; }
  // A remembered keyword is recalled in the local form of the waiting prompt's keyword, and
  // only when that prompt offers it.
  bool AcceptKeyword(const CFxString& keyword, CFxString& local) const override;

  // ---- Life ----
  void SetNumber(OdUInt16 number) { SetFxNumber(number); }
  // The manager that lists the document and tells its reactors of attachments.
  void SetManager(CFxDocumentManagerImpl* manager) { m_manager = manager; }
  // The step after creation, before any drawing exists.
  void Initialize();
  // Detaches the drawing it has, then takes this one: database reactor added, the input
  // history listening to the prompts, a display device made that shows the drawing's current
  // layout in the window's view, DBMOD 0, and the document manager's DatabaseAttached sent.
  void AttachDatabase(CFxDatabase* database);
  // DatabaseDetached sent, display device deleted, reactor and history listener removed, drawing
  // released. Nothing without a drawing.
  void DetachDatabase();
  // The closing step: command history written to "history.txt" in the profile's log-file
  // folder, the histories emptied, the repeat flag cleared, drawing detached, the document no
  // longer alive.
  void SaveHistoryAndClear();

  // ---- Database reactor: DBMOD (1 objects changed, 4 header values, 8 viewports) ----
  void objectAppended(const OdDbDatabase* db, const OdDbObject* object) override;
  void objectModified(const OdDbDatabase* db, const OdDbObject* object) override;
  void objectErased(const OdDbDatabase* db, const OdDbObject* object, bool erased = true) override;
  void headerSysVarChanged(const OdDbDatabase* db, const OdString& name) override;

  // ---- Layout-manager reactor (only this document's drawing counts) ----
  // The device shows the layout that became current.
  void layoutSwitched(const OdString& name, const OdDbObjectId& layoutId) override;
  // The device lets go of the layout that is left.
  void OnLayoutLeaving(const OdString& name, const OdDbObjectId& layoutId) override;

private:
  // Marks the recalled point in the view, or takes the mark away when none is recalled.
  void ShowRecalledPoint();
  void AddModifiedFlags(short flags);
  void MakeDisplayDevice();
  // The size the device shows: the view's when it is shown, else the window's.
  QSize DeviceSize() const;
  bool IsOwnLayout(const OdDbObjectId& layoutId) const;

  CFxDocumentManagerImpl* m_manager = nullptr;
  CFxDatabasePtr m_database;
  std::unique_ptr<CFxWorkingSelectionSet> m_workingSet;
  std::unique_ptr<CFxScriptEngineImpl> m_script;
  std::unique_ptr<CFxLISPKernelImpl> m_lisp;
  OdEdUserIOPtr m_queuedInput;   // the prompts without interactive input
  std::unique_ptr<CFxDisplayDeviceImpl> m_device;   // while a drawing is attached
  CFxDocumentWindow* m_window = nullptr;
  QPointer<QWidget> m_widget;   // the window as a widget, cleared when it is deleted
  std::unique_ptr<QTextDocument> m_transcript;
  std::unique_ptr<CFxDocumentInput> m_input;
  std::unique_ptr<CFxAPI> m_api;
  std::unique_ptr<CFxActionRecorder> m_recorder;  // null when the program installed none   // the add-on API object; null without an add-on interface
  bool m_closing = false;
};

typedef OdSmartPtr<CFxDocumentImpl> CFxDocumentImplPtr;
