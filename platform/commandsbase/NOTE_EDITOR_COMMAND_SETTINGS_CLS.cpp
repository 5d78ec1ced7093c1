#include "NOTE_EDITOR_COMMAND_SETTINGS_CLS.h"

#include <map>

namespace {
std::map<CFxDocument*, CFxNoteEditorTracker*>& editors()
{
  static std::map<CFxDocument*, CFxNoteEditorTracker*> running;
  return running;
}
} // namespace

CFxNoteEditorTracker* NOTE_EDITOR_COMMAND_SETTINGS_CLS::GetEditorTrackerObject(CFxDocument* document)
{
  const auto it = editors().find(document);
  return it == editors().end() ? nullptr : it->second;
}

void NOTE_EDITOR_COMMAND_SETTINGS_CLS::SetEditorTrackerObject(CFxDocument* document, CFxNoteEditorTracker* tracker)
{
  if (tracker)
    editors()[document] = tracker;
  else
    editors().erase(document);
}
