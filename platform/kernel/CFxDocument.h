#pragma once
// CFxDocument: one open drawing document as the rest of the system sees it. The document
// subsystem implements it. Declared here: the drawing, the input point manager (for the
// suppression of command output), the document's window (parent of message boxes), its view
// widget (whose cursor a message box keeps), and the command context and script engine that
// command processing works with.
class CFxCommandContext;
class CFxDatabase;
class CFxInputPointManager;
class CFxScriptEngine;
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
  // The document's command context (the document itself), or null.
  virtual CFxCommandContext* GetCommandContext() { return nullptr; }
  // The document's script engine, or null.
  virtual CFxScriptEngine* GetScriptEngine() { return nullptr; }
};
