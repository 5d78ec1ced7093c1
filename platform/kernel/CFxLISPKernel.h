#pragma once
// CFxLISPKernel: what a document offers its LISP engine instance: commands defined by LISP
// code ("C:" functions), built-in commands undefined and redefined, help of LISP commands,
// libraries, the drawing's ERRNO, and the document's add-on interface object. The program's
// LISP bridge implements it, one per document.
class CFxDocument;
class CFxString;
class CFxLISPEngine;

class CFxLISPKernel
{
public:
  // 0 on success, -1 when the name is empty or unknown.
  virtual int UndefineBuiltInCommand(const wchar_t* name, short mode) = 0;
  virtual int DefineCommand(const wchar_t* name, int value) = 0;
  virtual int UndefineCommand(const wchar_t* name) = 0;
  virtual int SetCommandHelp(const wchar_t* name, const wchar_t* helpFile, const CFxString& topic) = 0;
  // The handle of the library of that file, opened with dlopen (RTLD_NOW | RTLD_LOCAL); the
  // caller closes it. Null when it cannot be opened (dlerror says why).
  virtual void* LoadLibrary(const wchar_t* fileName) = 0;
  virtual short GetErrno() = 0;
  virtual void SetErrno(short value) = 0;
  virtual CFxLISPEngine* GetEngine() = 0;
  virtual void* GetAddOnApi() = 0;
  // The document that owns the kernel and its engine: the engine reads and writes this
  // document's drawing, whichever document is active. Null when the kernel has none.
  virtual CFxDocument* GetDocument() const = 0;
  virtual ~CFxLISPKernel() = default;
};
