/*
 * Maps each document's address to its running editor; neither is owned here.
 */
#include "NOTE_EDITOR_COMMAND_SETTINGS_CLS.h"

#include <map>

namespace {
std::map<const CFxDocument*, CFxNoteEditorTracker*>& Editors()
{
  static std::map<const CFxDocument*, CFxNoteEditorTracker*> editors;
  return editors;
}
} // namespace

CFxNoteEditorTracker* NOTE_EDITOR_COMMAND_SETTINGS_CLS::GetEditorTrackerObject(const CFxDocument* document)
{
  // Looks up with find, since operator[] would add a null entry for every document asked about.
  auto it = Editors().find(document);
  return it == Editors().end() ? nullptr : it->second;
}

CFxNoteEditorTracker* NOTE_EDITOR_COMMAND_SETTINGS_CLS::SetEditorTrackerObject(const CFxDocument* document,
                                                                             CFxNoteEditorTracker* editor)
{
  // Read before the map changes, so that a caller can put the earlier editor back.
  CFxNoteEditorTracker* previous = GetEditorTrackerObject(document);
  if (editor)
    Editors()[document] = editor;
  else
    Editors().erase(document);
  return previous;
}
