#pragma once

#include "CFxString.h"

// Opens the first drawing: the given path when it opens, else a new drawing (from the last
// new-file template when AUTONEW is on and one is known, else the default new drawing).
void OpenStartupDocument(const CFxString& path);

// The template of the new drawing made when no start-up drawing opens: the folder and file of
// the current profile's last new-file template when AUTONEW is on and one is known, else empty
// (the default new drawing).
CFxString StartupNewDrawingTemplate();

// Least bodies of the document manager's open and new, until documents exist: they report
// what they were asked on the standard error stream. Open answers whether the file exists.
bool OpenDocumentLeast(const CFxString& path);
void NewDocumentLeast(const CFxString& templatePath);
