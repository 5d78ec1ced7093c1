#pragma once

#include "CFxString.h"

// Opens the first drawing: the given path when it opens, else a new drawing (from the last
// new-file template when AUTONEW is on and one is known, else the default new drawing).
void OpenStartupDocument(const CFxString& path);

// The template of the new drawing made when no start-up drawing opens: the folder and file of
// the current profile's last new-file template when AUTONEW is on and one is known, else empty
// (the default new drawing).
CFxString StartupNewDrawingTemplate();

// Opens a drawing file in a new document as the user interface does (an interactive open, its
// record's last field the given open options); true when a document has it.
bool OpenDrawing(const CFxString& path, int openOptions = 0);

// Names the drawing of the active document on the command line.
void ReportCurrentDrawing();

// Opens a drawing that a later program instance named (as it was named; it is looked up along
// the support paths here). A drawing that cannot be found is reported once. True when a
// document has the drawing; the main window makes a new drawing otherwise.
bool OpenDrawingFromInstance(const CFxString& name);
