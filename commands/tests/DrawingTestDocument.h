#pragma once
// A document with a real drawing, a command context, its histories and (given a LISP module) its
// own LISP engine: for the tests of the command languages, whose toggles and LISP code read and
// write the drawing's variables.
#include "CFxLISPKernelImpl.h"
#include "CommandTestSupport.h"
#include "CommandsTestEnvironment.h"

class DrawingTestDocument : public CFxDocument, public CFxCommandContextImpl, public CFxCommandsHistoryImpl
{
public:
  explicit DrawingTestDocument(CFxLISPModule* module = nullptr) : kernel(this, module)
  {
    if (module)
      kernel.Attach(nullptr);
  }
  CFxDatabaseImplPtr database = newCommandsDatabase();
  CFxLISPKernelImpl kernel;
  CFxScriptEngineImpl script{this};

  CFxDatabase* GetFxDatabase() override { return database.get(); }
  CFxInputPointManager* GetInputPointManager() override { return nullptr; }
  QWidget* GetDocumentWindow() override { return nullptr; }
  QWidget* GetViewWidget() override { return nullptr; }
  CFxCommandContext* GetCommandContext() override { return this; }
  CFxScriptEngine* GetScriptEngine() override { return &script; }
  CFxLISPKernel* GetLISPKernel() override { return &kernel; }
  CFxDocument* GetDocument() override { return this; }
  OdEdUserIO* userIO() override { return nullptr; }
  OdRxObject* baseDatabase() override { return database.get(); }
  void addRef() override {}
  void release() override {}
};
