#pragma once
// CKVTWrapper: the add-on interface object of one document, the most derived class over
// CFxAPIImpl. It holds the frame (the bound document, the per-call reset, undo grouping), the
// forwarding to the document's LISP engine, the command calls and the window and help
// operations. Its declarations of slots are generated from the operation table.
//
// Besides the add-on libraries, the program's own listeners can hear the notifications and
// the database hooks (AddApplication, AddDatabaseHook).
#include "CFxAPIImpl.h"
#include "CFxImages.h"
#include "CFxLISPEngine.h"
#include "CFxListenerList.h"
#include "CKVTSelectionSets.h"

class CFxKVTDialogs;

class CKVTWrapper : public CFxAPIImpl
{
public:
  // A listener of the notifications: the message and its value (null for none).
  using ApplicationEntry = std::function<void(int code, const OdResBuf* value)>;
  // An add-on database hook: the event (4 appended, 1 modified, 2 erased) and the object.
  using DatabaseHook = std::function<void(int event, const OdDbObjectId& id)>;

  static int AddApplication(ApplicationEntry entry);
  static void RemoveApplication(int id);
  static int AddDatabaseHook(DatabaseHook hook);
  static void RemoveDatabaseHook(int id);
  // Tells the program's own listeners.
  static void CallApplications(int code, const OdResBuf* value);
  static bool HasApplications();
  // Installs the maker, so that every document made from now on has an object.
  static void Install();
  static void Uninstall();

  CKVTWrapper();
  ~CKVTWrapper() override;

#define VX_KVT_OVERRIDES_OF_CKVTWrapper
#include "KVTOverrides.h"

  void FireDatabaseHooks(int event, const OdDbObjectId& id) override;

  // The selection sets handed to the add-ons of this document.
  CKVTSelectionSets& SelectionSets() { return m_selectionSets; }

  // Whether the undo-group flag is set (tests).
  bool IsUndoGroupOpen() const { return m_undoGroupOpen; }
  // The add-on dialog library's dialog services of the bound document; null while unbound.
  CFxKVTDialogs* DialogServices() const { return m_dialogs; }

private:
  template <class Node>
  int RunFrom(int code, va_list arguments);
  // Makes, tells and frees the dialog services as the document is bound and unbound.
  void BindDialogServices(CFxDocument* document);
  // Forwards to a dialog-services operation (-5001 without the object).
  template <class... Arguments>
  int DialogService(int operation, Arguments... arguments);
  template <class... Arguments>
  int DialogServiceA(int operation, Arguments... arguments);
  // A query on the curve an entity name gives (the curve slots' common frame).
  template <class Query>
  int CurveQuery(const uint32_t* entity, const void* out, Query query);
  // The bound document's LISP engine; null without one.
  CFxLISPEngine* Engine();
  // A numbered operation of the bound document's engine with its arguments: the output, when
  // given, is first set to null; -5001 without an engine.
  int ForwardToEngine(int operation, const CFxLISPEngine::OperationArguments& arguments);

  CKVTSelectionSets m_selectionSets;
  CFxImages m_images;
  CFxDocument* m_document = nullptr;
  const OdDbDatabase* m_boundDrawing = nullptr; // the drawing whose names go when it is unbound
  bool m_undoGroupOpen = false;
  CFxKVTDialogs* m_dialogs = nullptr;
};
