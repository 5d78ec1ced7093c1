#pragma once
// CFxDocumentImpl: one open drawing. It is the document of the kernel interface, the command
// context of every command that runs in it, and a reactor of its drawing database (which keeps
// DBMOD up to date). It owns the per-drawing services that exist for its whole life: the
// working selection set, the command-line transcript (at most 100 lines) and its window, made
// by the main frame when there is one.
//
// Life: made by the document manager (which numbers and lists it and calls Initialize), given
// a drawing with AttachDatabase (again for a new drawing: each attachment detaches first),
// closed with SaveHistoryAndClear (after which it is never attached again), destroyed when the
// last reference goes.
#include "CFxDatabase.h"
#include "CFxDatabaseReactor.h"
#include "CFxDocument.h"
#include "OdEdCommandContext.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class CFxDisplayDeviceImpl;
class CFxDocumentInput;
class CFxDocumentManagerImpl;
class CFxDocumentWindow;
class CFxWorkingSelectionSet;
class QTextDocument;

class CFxDocumentImpl : public CFxDocument, public OdEdCommandContext, public CFxDatabaseReactor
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
  CFxInputPointManager* GetInputPointManager() override { return nullptr; }
  QWidget* GetDocumentWindow() override { return m_widget.data(); }
  QWidget* GetViewWidget() override;
  CFxDocumentWindow* GetFxDocumentWindow() override { return m_widget ? m_window : nullptr; }
  OdEdCommandContext* GetCommandContext() override { return this; }
  bool IsAlive() const override { return !m_closing; }
  CFxString GetCommandLineText() override;
  QTextDocument* GetTranscript() override { return m_transcript.get(); }
  CFxWorkingSelectionSet* GetWorkingSelectionSet() { return m_workingSet.get(); }
  CFxDisplayDeviceImpl* GetFxDisplayDevice() override { return m_device.get(); }
  CFxDrawingView* GetDrawingView() override;

  // ---- Command context ----
  // The document's interactive input; null when the program installed none.
  OdEdUserIO* userIO() override;
  OdRxObject* baseDatabase() override;

  // ---- Life ----
  void SetNumber(OdUInt16 number) { SetFxNumber(number); }
  // The manager that lists the document and tells its reactors of attachments.
  void SetManager(CFxDocumentManagerImpl* manager) { m_manager = manager; }
  // The step after creation, before any drawing exists.
  void Initialize();
  // Detaches the drawing it has, then takes this one: database reactor added, a display device
  // made that shows the drawing's current layout in the window's view, DBMOD 0, and the
  // document manager's DatabaseAttached sent.
  void AttachDatabase(CFxDatabase* database);
  // DatabaseDetached sent, display device deleted, reactor removed, drawing released. Nothing
  // without a drawing.
  void DetachDatabase();
  // The closing step: command history written to "history.txt" in the profile's log-file
  // folder, drawing detached, the document no longer alive.
  void SaveHistoryAndClear();

  // ---- Database reactor: DBMOD (1 objects changed, 4 header values, 8 viewports) ----
  void objectAppended(const OdDbDatabase* db, const OdDbObject* object) override;
  void objectModified(const OdDbDatabase* db, const OdDbObject* object) override;
  void objectErased(const OdDbDatabase* db, const OdDbObject* object, bool erased = true) override;
  void headerSysVarChanged(const OdDbDatabase* db, const OdString& name) override;

private:
  void AddModifiedFlags(short flags);
  void MakeDisplayDevice();

  CFxDocumentManagerImpl* m_manager = nullptr;
  CFxDatabasePtr m_database;
  std::unique_ptr<CFxWorkingSelectionSet> m_workingSet;
  std::unique_ptr<CFxDisplayDeviceImpl> m_device;   // while a drawing is attached
  CFxDocumentWindow* m_window = nullptr;
  QPointer<QWidget> m_widget;   // the window as a widget, cleared when it is deleted
  std::unique_ptr<QTextDocument> m_transcript;
  std::unique_ptr<CFxDocumentInput> m_input;
  bool m_closing = false;
};

typedef OdSmartPtr<CFxDocumentImpl> CFxDocumentImplPtr;
