#pragma once
// NOTE_EDITOR_COMMAND_SETTINGS_CLS: which document has an in-place note editor running. The
// input engine tells it when an editor starts and ends; the function keys ask it, since only
// F2 acts while a note is being edited.
class CFxDocument;
class CFxNoteEditorTracker;

class NOTE_EDITOR_COMMAND_SETTINGS_CLS
{
public:
  // The editor running in the document, or null.
  static CFxNoteEditorTracker* GetEditorTrackerObject(CFxDocument* document);
  // The editor of the document from now on (null: none runs any more).
  static void SetEditorTrackerObject(CFxDocument* document, CFxNoteEditorTracker* tracker);
};
