#pragma once
// CFxDocumentManager: the open documents, the active one, and the making, opening, activation
// and closing of documents. The document subsystem implements it; the service object hands it
// out (GetDocumentManager).
//
// New and open run in two phases. A request of a kind that makes a document (open 0 to 3 and
// 32; new 0, 1, 38 and 40) makes, numbers and lists an empty document and runs the command
// "_.DOCINIT" in it; that command calls back with a loading request (open with kind 43, new
// with kind 44, the request's document and flags), which reads or creates the drawing,
// attaches it and activates the document. When "_.DOCINIT" fails, the half-made document is
// withdrawn (DocumentCreateCanceled, then the closing notifications) and the document that was
// active stays active. Both answer the new document when it is the active one at the end,
// else null.
//
// The password of an open never travels in the command string: the manager keeps it for the
// half-made document, and "_.DOCINIT" takes it with TakeOpenPassword.
//
// Operations after GetActiveDocument answer "nothing" unless the implementation overrides them,
// so that stand-in managers of tests need only what they use.
#include "CFxDocumentIterator.h"
#include "CFxDocumentRequest.h"
#include "CFxString.h"
#include "OdCodePage.h"
#include "OdString.h"

class CFxDatabase;
class CFxDocument;
class CFxDocumentManagerReactor;
class OdDbDatabase;
class OdEdCommandContext;
class QObject;

class CFxDocumentManager
{
public:
  virtual ~CFxDocumentManager() = default;
  // The manager's current document, null when none.
  virtual CFxDocument* GetActiveDocument() = 0;

  // New: a plain kind (0 metric, 1 imperial) or a request record (kinds 38, 40, 44). An empty
  // template means the default drawing, an empty drawing name the automatic name; text is only
  // handed on to "_.DOCINIT".
  virtual CFxDocument* NewDocument(const CFxString& templateFile, int kind, const OdString& text,
                                   const CFxString& drawingName) { return nullptr; }
  virtual CFxDocument* NewDocument(const CFxString& templateFile, const CFxDocumentRequest& request,
                                   const OdString& text, const CFxString& drawingName) { return nullptr; }
  // Open: a plain kind (0 to 3: the open flags recover 1, read-only 2) or a request record
  // (kinds 32, 34 to 36, 43). The code page may be null; the password may be empty.
  virtual CFxDocument* OpenDocument(const CFxString& fileName, const OdCodePageId* codePage, int kind,
                                    const OdString& password) { return nullptr; }
  virtual CFxDocument* OpenDocument(const CFxString& fileName, const OdCodePageId* codePage,
                                    const CFxDocumentRequest& request, const OdString& password) { return nullptr; }
  // Closes the document without asking to save it: DocumentToBeDeactivated (when active), the
  // file lock released, DocumentToBeDestroyed, the engine editor's beginClose, the document's
  // closing step, removal from the list, DocumentDestroyed; then the last document of the list
  // becomes active when the closed one was.
  virtual void CloseDocument(CFxDocument* document) {}
  // The password given with the open that made this half-made document, once; empty afterwards.
  virtual OdString TakeOpenPassword(CFxDocument* document) { return OdString(); }

  virtual unsigned short GetDocumentCount() const { return 0; }
  // The document at the index of the list; null when the index is not below the count.
  virtual CFxDocument* GetDocument(unsigned short index) { return nullptr; }
  virtual CFxDocument* FindDocumentByNumber(unsigned short number) { return nullptr; }
  // The first document whose drawing's file equals the name, letter case ignored.
  virtual CFxDocument* FindDocumentByFileName(const CFxString& fileName) { return nullptr; }
  virtual CFxDocument* FindDocumentByDatabase(const OdDbDatabase* database) { return nullptr; }
  // The document that a command runs in, by the command context the command received.
  virtual CFxDocument* FindDocumentByCommandContext(const OdEdCommandContext* context) { return nullptr; }
  virtual CFxDocumentIteratorPtr NewIterator() { return CFxDocumentIteratorPtr(); }

  // Reactors: added once; a removed reactor is not called again.
  virtual void AddReactor(CFxDocumentManagerReactor* reactor) {}
  virtual void RemoveReactor(CFxDocumentManagerReactor* reactor) {}

  // Activation; both answer the document that was active before. Activating the active
  // document or one that is not open changes nothing.
  virtual CFxDocument* SetActiveDocument(CFxDocument* document) { return GetActiveDocument(); }
  virtual CFxDocument* SetActiveDocumentByWindow(QObject* window) { return GetActiveDocument(); }
  CFxDocument* Activate(CFxDocument* document) { return SetActiveDocument(document); }
  CFxDocument* ActivateByWindow(QObject* window) { return SetActiveDocumentByWindow(window); }
  CFxDocument* ActivateDocument(CFxDocument* document) { return SetActiveDocument(document); }
  // The first open document, in list order, whose drawing the database is; null when none.
  // The same question under the names its callers use.
  CFxDocument* GetDocumentOfDatabase(const OdDbDatabase* database) { return FindDocumentByDatabase(database); }
  CFxDocument* FindDocumentOfDatabase(const OdDbDatabase* database) { return FindDocumentByDatabase(database); }
  CFxDocument* FindDocument(const OdDbDatabase* database) { return FindDocumentByDatabase(database); }

  // The stack of resource modules of the bridge library.
  virtual void PushResourceModule(void* module) {}
  virtual void PushMainResourceModule() {}
  virtual void PopResourceModule() {}
};

// The active document of the service object's document manager; null when no drawing is open
// or there is no service object.
CFxDocument* ACTIVE_DOCUMENT();

// The open document whose drawing the database is, in the service object's document manager;
// null for no database, a database no document holds, or no service object.
CFxDocument* DOCUMENT_OF_DATABASE(const OdDbDatabase* database);
