#pragma once
// CFxDocument: one open drawing document as the rest of the system sees it. The document
// subsystem implements it. Declared here: the drawing, the input point manager (for the
// suppression of command output), the document's window (parent of message boxes) and its
// view widget (whose cursor a message box keeps), the document's number, its life and command
// state, and its command-line transcript.
class CFxDatabase;
class CFxInputPointManager;
class QTextDocument;
class QWidget;

class CFxDocument
{
public:
  virtual ~CFxDocument() = default;
  // The document's drawing, or null.
  virtual CFxDatabase* GetFxDatabase() = 0;
  // The document's input point manager, or null.
  virtual CFxInputPointManager* GetInputPointManager() = 0;
  // The document's window, or null.
  virtual QWidget* GetDocumentWindow() = 0;
  // The widget that shows the drawing, or null.
  virtual QWidget* GetViewWidget() = 0;

  // The document's number: the smallest one, from 0, that no other open document has.
  unsigned short GetFxNumber() const { return m_fxNumber; }
  // False once the document is closing.
  virtual bool IsAlive() { return true; }
  // True while no command runs in the document (its command context is idle).
  virtual bool IsIdle() { return true; }
  // True while a LISP expression runs as a command in the document.
  virtual bool HasLISPCommand() { return false; }
  // The command-line transcript, one history line per paragraph, owned by the document; null
  // when the document keeps none.
  virtual QTextDocument* GetTranscript() { return nullptr; }

protected:
  void SetFxNumber(unsigned short number) { m_fxNumber = number; }

private:
  unsigned short m_fxNumber = 0;
};
