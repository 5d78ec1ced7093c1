#pragma once
// Writes the program's command history (every command run and LISP expression evaluated, one
// line each with the answers given to its prompts) to a file, numbers in the units of the
// document's drawing (plain numbers without a document or a drawing), replacing the file only
// once the new one is complete. False, and nothing written, when the file cannot be written.
#include "CFxString.h"

class CFxDocument;

bool SaveHistory(CFxDocument* document, const CFxString& path);
