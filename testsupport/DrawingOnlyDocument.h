#pragma once
// A document with a drawing of the program's database class and nothing else (no window, view,
// input points or command context): for tests of what works on a document's drawing alone.
#include "CFxDatabaseImpl.h"
#include "CFxDocument.h"

class DrawingOnlyDocument : public CFxDocument
{
public:
  CFxDatabaseImplPtr database;
  CFxDatabase* GetFxDatabase() override { return database.get(); }
  CFxInputPointManager* GetInputPointManager() override { return nullptr; }
  QWidget* GetDocumentWindow() override { return nullptr; }
  QWidget* GetViewWidget() override { return nullptr; }
};
