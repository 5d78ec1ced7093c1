#pragma once
// CFxLISPEngine: one engine instance of the LISP engine library, made for a document by the
// library's exported create function and given back to its delete function. The names of the
// two exported functions are below; both use C linkage.
#include "CFxString.h"
#include "OdResBuf.h"

class CFxLISPKernel;

class CFxLISPEngine
{
public:
  virtual ~CFxLISPEngine() = default;
  // The document's kernel, which the engine asks for commands, variables and files.
  virtual void SetKernel(CFxLISPKernel* kernel) = 0;
  // Evaluates the expressions of the text. The result becomes the value of the last one as
  // result buffers, -5001 after an error (reported with its message) and -5002 when the user
  // cancelled. A nested evaluation runs inside another command and prints no value.
  virtual void Evaluate(const CFxString& expression, OdResBufPtr& result, bool nested) = 0;
  // The document's start-up files are about to load.
  virtual void OnStartupFilesLoading() = 0;
  // The document is being destroyed; the engine no longer calls its kernel.
  virtual void OnDocumentDestroyed() = 0;
  // Loads a LISP file; true when it loaded without error (errors are reported).
  virtual bool LoadFile(const CFxString& path) = 0;
};

#define VX_LISP_CREATE_ENGINE "vxCreateLISPEngine"
#define VX_LISP_DELETE_ENGINE "vxDeleteLISPEngine"
typedef CFxLISPEngine* (*CFxLISPCreateEngineFunc)();
typedef void (*CFxLISPDeleteEngineFunc)(CFxLISPEngine*);
