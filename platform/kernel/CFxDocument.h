#pragma once
// CFxDocument: one open drawing document as the rest of the system sees it. The document
// subsystem implements it; documents are reference counted like every engine object (the
// document manager's list holds one reference per open document).
//
// The first four operations are what the service object needs (drawing, input point manager,
// window, view). Operations added after them answer "nothing" unless the implementation
// overrides them, so that stand-in documents of tests need only what they use.
#include "CFxString.h"
#include "OdRxObject.h"

class CFxAPI;
class CFxActionRecorder;
class CFxDocumentInput;
class CFxLISPEngine;
class CFxDatabase;
class CFxDisplayDeviceImpl;
class CFxDrawingView;
class CFxDocumentWindow;
class CFxInputPointManager;
class CFxScriptEngine;
class CFxSelectionSet;
class CFxUserIO;
class CFxView;
class OdDbUserIO;
class OdEdCommandContext;
class QTextDocument;
class QWidget;

class CFxLISPKernel;

class CFxDocument : public OdRxObject
{
public:
  ~CFxDocument() override = default;
  // The document's drawing, or null.
  virtual CFxDatabase* GetFxDatabase() = 0;
  // The document's input point manager, or null.
  virtual CFxInputPointManager* GetInputPointManager() = 0;
  // The document's window, or null.
  virtual QWidget* GetDocumentWindow() = 0;
  // The widget that shows the drawing, or null.
  virtual QWidget* GetViewWidget() = 0;

  // The document's window as the main window's subsystem made it; null when there is none.
  virtual CFxDocumentWindow* GetFxDocumentWindow() { return nullptr; }
  // The command context that commands running in this document receive; null when none.
  virtual OdEdCommandContext* GetCommandContext() { return nullptr; }
  // False once the document is closing (its drawing detached, never attached again).
  virtual bool IsAlive() const { return true; }
  // A command runs in the document.
  virtual bool IsCommandActive() { return false; }
  // What the command line showed for this document (its last lines), as plain text.
  virtual CFxString GetCommandLineText() { return CFxString(); }
  // The command-line transcript of the document (its last 100 lines), which the command window
  // fills; null when the document keeps none.
  virtual QTextDocument* GetTranscript() { return nullptr; }
  // The document's LISP kernel, or null when it has none.
  virtual CFxLISPKernel* GetLISPKernel() { return nullptr; }
  // The LISP engine instance of the document's kernel; null without one.
  CFxLISPEngine* GetLISPEngine();
  // A reference or block is being edited in place: the drawing's "REFEDIT" history stack
  // carries the name of the reference being edited. False without a drawing.
  bool IsRefEditActive();
  // The document's script engine; null when none.
  virtual CFxScriptEngine* GetScriptEngine() { return nullptr; }
  // The render library's display device that shows the drawing in the document's view; it
  // exists exactly while a drawing is attached (null otherwise).
  virtual CFxDisplayDeviceImpl* GetFxDisplayDevice() { return nullptr; }
  // The same device as the commands see it; null while no drawing is attached.
  virtual CFxDrawingView* GetDrawingView() { return nullptr; }
  // The document's input engine, as the kernel's interface and as the drawing engine's
  // user input; null when the document has none.
  virtual CFxUserIO* GetFxUserIO() { return nullptr; }
  virtual OdDbUserIO* GetUserIO() { return nullptr; }
  // The pickfirst set (the entities selected while no command runs); null without input.
  virtual CFxSelectionSet* GetMainSelectionSet() { return nullptr; }
  // A new selection set over the drawing shown in the document's view, owned by the caller;
  // nested sets pick the entities inside blocks. Null while no drawing is attached.
  virtual CFxSelectionSet* CreateSelectionSet(bool fromView, bool nested)
  {
    (void)fromView;
    (void)nested;
    return nullptr;
  }
  // The input engine's waiting prompt selects entities; it was asked through the selection
  // with mode flags and a filter (not the plain "Specify entities"); it has gone on to ask for
  // the points of a fence or polygon. All false while no prompt waits.
  virtual bool IsSelecting() { return false; }
  virtual bool IsOptionSelecting() { return false; }
  virtual bool IsPolygonSelecting() { return false; }
  // The display device's active view, read-only; null without a device.
  virtual const CFxView* GetActiveFxView() { return nullptr; }
  // Redraws the view; frees what the display device keeps for speed. Nothing without a device.
  virtual void Redraw() {}
  virtual void ShrinkMemory() {}
  // Earlier input of the kind the waiting prompt asks for, as the command line shows it: the
  // previous value (previous true, the Up key) or the next one (Down). False when the document
  // has no drawing, and the line then stays as it is; true with an empty text when there is
  // nothing further to recall.
  virtual bool RecallInput(bool previous, CFxString& text)
  {
    (void)previous;
    (void)text;
    return false;
  }
  // The document's add-on programming interface object; null when there is none.
  virtual CFxAPI* GetKVTWrapper() { return nullptr; }
  // The document's interactive input (prompts, pickfirst set); null when it has none.
  virtual CFxDocumentInput* GetDocumentInput() { return nullptr; }
  // The document's action recorder; null when it has none (nothing is recorded).
  virtual CFxActionRecorder* GetActionRecorder() { return nullptr; }

  // The document's number: the smallest that no other open document had when it was made.
  // Commands such as "_SETACTIVEDOCUMENT" name documents by it.
  OdUInt16 GetFxNumber() const { return m_number; }

  // Reference counting for documents that live as members (tests); heap documents are
  // OdRxObjectImpl and count.
  void addRef() override {}
  void release() override {}

protected:
  void SetFxNumber(OdUInt16 number) { m_number = number; }

private:
  OdUInt16 m_number = 0;
};

typedef OdSmartPtr<CFxDocument> CFxDocumentPtr;
