/*
 * Holds the registered editor as a bare pointer; storing null unregisters it.
 */
#include "CFxEditorSaveEvents.h"

namespace {
CFxEditorSaveEvents* g_events = nullptr;
}

void SetFxEditorSaveEvents(CFxEditorSaveEvents* events)
{
  g_events = events;
}

CFxEditorSaveEvents* GetFxEditorSaveEvents()
{
  return g_events;
}
