#pragma once
// A document with a real drawing, a command context, its histories and (given a LISP module) its
// own LISP engine: for the tests of the command languages, whose toggles and LISP code read and
// write the drawing's variables.
#include "CFxLISPKernelImpl.h"
#include "CommandTestSupport.h"
#include "CommandsTestEnvironment.h"
#include "DrawingCommandDocument.h"

class DrawingTestDocument : public DrawingCommandDocument
{
public:
  explicit DrawingTestDocument(CFxLISPModule* module = nullptr) : kernel(this, module)
  {
    database = newCommandsDatabase();
    if (module)
      kernel.Attach(nullptr);
  }
  CFxLISPKernelImpl kernel;

  CFxLISPKernel* GetLISPKernel() override { return &kernel; }
};
