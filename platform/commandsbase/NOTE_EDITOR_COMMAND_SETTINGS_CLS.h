#pragma once
// NOTE_EDITOR_COMMAND_SETTINGS_CLS: which in-place note editor runs in which document. The
// program's input engine registers its editor for the wait in which the editor takes the keys;
// keyboard shortcuts ask it, so that a key pressed while a note is edited goes to the editor
// instead of running a command.
class CFxDocument;
class CFxNoteEditorTracker;

class NOTE_EDITOR_COMMAND_SETTINGS_CLS
{
public:
  // The editor running in the document, or null.
  static CFxNoteEditorTracker* GetEditorTrackerObject(const CFxDocument* document);
  // Registers the editor of the document (null: none runs); gives back the one registered before.
  static CFxNoteEditorTracker* SetEditorTrackerObject(const CFxDocument* document, CFxNoteEditorTracker* editor);
};
