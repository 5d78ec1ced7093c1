/*
 * Fills the system registry with the engine's services at start and takes them out again at
 * shutdown. One editor object serves both the editor and the event key.
 */
#include "OdEngineClasses.h"
#include "OdEditorImpl.h"
#include "OdRxObjectImpl.h"

OdEdCommandStackPtr odedCreateCommandStack();

void odrxInitEngineServices()
{
  OdRxDictionary* registry = odrxSysRegistry();
  OdEditorImplPtr editor = OdRxObjectImpl<OdEditorImpl>::createObject();
  registry->putAt(ODED_EDITOR_KEY, editor.get());
  registry->putAt(ODRX_EVENT_KEY, editor.get());
  registry->putAt(ODED_COMMAND_STACK_KEY, odedCreateCommandStack().get());
  // The result is dropped: the call is made so that the dictionary exists from here on.
  odSysVarDictionary();
}

void odrxUninitEngineServices()
{
  OdRxDictionary* registry = odrxSysRegistry();
  // Drop the reactors first: they may hold objects whose classes go away next.
  if (OdEditorImpl* editor = dynamic_cast<OdEditorImpl*>(odedEditor()))
    editor->removeAllReactors();
  registry->remove(ODED_EDITOR_KEY);
  registry->remove(ODRX_EVENT_KEY);
  registry->remove(ODED_COMMAND_STACK_KEY);
  registry->remove(ODDB_SYSVARDICT);
}
