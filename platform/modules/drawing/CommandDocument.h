#pragma once
// CommandDocument: the document that a command runs in, found from its command context (a
// document is its own command context).
class CFxDocument;
class OdEdCommandContext;

class CommandDocument
{
public:
  // The document, or null when the context belongs to none (a command run without one).
  static CFxDocument* of(OdEdCommandContext* context);
  // The document's window shows the drawing anew: its sheet tabs and the space shown follow
  // what a command (or an undo or redo of one) made of the drawing's layouts.
  static void refreshWindow(OdEdCommandContext* context);
};
