#pragma once
// A document with a drawing of the program's database class that is its own command context and
// command histories, as the program's document is, with a script engine and no window, view or
// input points: for the tests and benchmarks that run commands on a real drawing. Its input
// answers nothing unless a document made from it gives its own (userIO); the drawing is the one
// it is given.
#include "CFxCommandContextImpl.h"
#include "CFxCommandsHistoryImpl.h"
#include "CFxDatabaseImpl.h"
#include "CFxDocument.h"
#include "CFxScriptEngineImpl.h"

class DrawingCommandDocument : public CFxDocument, public CFxCommandContextImpl, public CFxCommandsHistoryImpl
{
public:
  CFxDatabaseImplPtr database;
  CFxScriptEngineImpl script{this};

  CFxDatabase* GetFxDatabase() override { return database.get(); }
  CFxInputPointManager* GetInputPointManager() override { return nullptr; }
  QWidget* GetDocumentWindow() override { return nullptr; }
  QWidget* GetViewWidget() override { return nullptr; }
  CFxCommandContext* GetCommandContext() override { return this; }
  CFxScriptEngine* GetScriptEngine() override { return &script; }
  CFxDocument* GetDocument() override { return this; }
  OdEdUserIO* userIO() override { return nullptr; }
  OdRxObject* baseDatabase() override { return database.get(); }
  void addRef() override {}
  void release() override {}
};
