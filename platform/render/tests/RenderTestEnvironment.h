#pragma once
// The render tests start the engine once for the whole program, and build small drawings.
#include "OdDbDatabase.h"
#include "OdDbEntity.h"

#include <QStringList>

namespace rendertest {
// A new drawing with its standard tables (metric).
OdDbDatabasePtr newDrawing();
// Appends the entity to the drawing's model space and returns its id.
OdDbObjectId addToModelSpace(OdDbDatabase* db, OdDbEntity* entity);
// A line of model space from (x1, y1) to (x2, y2).
OdDbObjectId addLine(OdDbDatabase* db, double x1, double y1, double x2, double y2);
// Every test drawing (the .dxf files of the render tests' data folder and its subfolders), sorted.
QStringList testDrawingPaths();
}
