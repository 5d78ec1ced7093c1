#pragma once
// The document start-up step for the start-up script (the script named with the "b" or "m"
// switch): run once, in the first document that starts. The application hands the script in
// through the source it installs, which gives the script's path once and then an empty path.
#include "CFxString.h"

#include <functional>

class CFxDocument;

// Installs the source of the start-up script (null: none).
void SetStartupScriptSource(std::function<CFxString()> takeScript);
// With a document that has a drawing: takes the start-up script and, when there is one, sends
// "_LOADSCRIPT" and the path (as a token of its own, so a path with blanks stays one) to the
// active document with system and command output suppressed.
void RunStartupScript(CFxDocument* document);
