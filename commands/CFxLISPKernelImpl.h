#pragma once
// CFxLISPKernelImpl: the LISP side of one document. It owns the document's engine instance
// (made through the program's LISP module on the first database attach), passes expressions
// to it, and answers the engine: commands that LISP code defines ("C:" functions, one command
// group per document), built-in commands undefined and redefined, their help, libraries and
// the drawing's ERRNO.
#include "CFxLISPKernel.h"
#include "CFxString.h"
#include "OdEdCommand.h"
#include "OdResBuf.h"

class CFxDocument;
class CFxLISPModule;

class CFxLISPKernelImpl : public CFxLISPKernel
{
public:
  // The module that makes engine instances; null takes the service object's.
  explicit CFxLISPKernelImpl(CFxDocument* document, CFxLISPModule* module = nullptr);
  ~CFxLISPKernelImpl() override;

  int UndefineBuiltInCommand(const wchar_t* name, short mode) override;
  int DefineCommand(const wchar_t* name, int value) override;
  int UndefineCommand(const wchar_t* name) override;
  int SetCommandHelp(const wchar_t* name, const wchar_t* helpFile, const CFxString& topic) override;
  void* LoadLibrary(const wchar_t* fileName) override;
  short GetErrno() override;
  void SetErrno(short value) override;
  CFxLISPEngine* GetEngine() override { return m_engine; }
  void* GetAddOnApi() override { return m_addOnApi; }

  // A database was attached to the document for the first time: the engine is made.
  void Attach(void* addOnApi);
  // The expression evaluated by the engine; without an engine the result stays as it is.
  void Evaluate(const CFxString& expression, OdResBufPtr& result, bool nested);
  // Loads a LISP file into the engine; false without an engine or after an error.
  bool LoadFile(const CFxString& path);
  void NotifyStartup();
  void NotifyDestroy();
  // The LISP command of that name defined in this document, or null.
  OdEdCommandPtr FindCommand(const CFxString& name) const;
  // The command group of the commands this document's LISP code defines.
  CFxString GetLISPGroupName() const;
  CFxDocument* GetDocument() const override { return m_document; }

private:
  CFxLISPModule* Module() const;

  CFxDocument* m_document = nullptr;
  void* m_addOnApi = nullptr;
  CFxLISPEngine* m_engine = nullptr;
  CFxLISPModule* m_module = nullptr;
};
