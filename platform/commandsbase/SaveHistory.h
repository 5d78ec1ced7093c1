#pragma once
// Writes the command history of a document (what its command line showed) to a file, replacing
// the file only once the new one is complete. False, and nothing written, without a document
// or when the file cannot be written.
#include "CFxString.h"

class CFxDocument;

bool SaveHistory(CFxDocument* document, const CFxString& path);
