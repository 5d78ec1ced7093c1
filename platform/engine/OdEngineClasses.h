/*
 * Gathers the headers of the engine's service classes and names those classes in one list, so that
 * code handling all of them need not repeat the names. The two functions below then create and
 * remove the service objects themselves, which is a separate step from handling the classes.
 */
#pragma once
// The engine services registered after the core classes (result buffers, editor, commands,
// system variables); used by odInitialize and odUninitialize.
#include "OdEdCommand.h"
#include "OdEdCommandStack.h"
#include "OdEditorImpl.h"
#include "OdResBuf.h"
#include "OdSysVarInfo.h"
#include "OdEdUserIO.h"
#include "OdDbUserIO.h"
#include "OdEdCommandContext.h"

// X is a macro of one argument, expanded once for each class with nothing in between, so it must
// bring its own semicolon or separator. Order matters to users that need a base first: OdRxEvent
// stands before OdEditor, and that before OdEditorImpl.
#define OD_ENGINE_CLASSES(X)                                                                   \
  X(OdResBuf)                                                                                  \
  X(OdSysVarInfo)                                                                              \
  X(OdRxEventReactor)                                                                          \
  X(OdEditorReactor)                                                                           \
  X(OdRxEvent)                                                                                 \
  X(OdEditor)                                                                                  \
  X(OdEditorImpl)                                                                              \
  X(OdEdCommand)                                                                               \
  X(OdEdCommandStackReactor)                                                                   \
  X(OdEdCommandStack)                                                                          \
  X(OdEdCommandContext)                                                                        \
  X(OdEdInputTracker)                                                                          \
  X(OdEdUserIO)                                                                                \
  X(OdDbUserIO)                                                                                \
  X(OdDbSelectionSet)                                                                          \
  X(OdEdLispEngineReactor)

// Creates the editor, the command stack and the system-variable dictionary in the registry.
void odrxInitEngineServices();
// Empties the editor of its reactors before removing the registry entries, so call it while the
// reactors' classes still exist.
void odrxUninitEngineServices();
