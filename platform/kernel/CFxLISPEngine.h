#pragma once
// CFxLISPEngine: one engine instance of the LISP engine library, made for a document by the
// library's exported create function and given back to its delete function. The names of the
// two exported functions are below; both use C linkage.
#include "CFxString.h"
#include "OdResBuf.h"

#include <kvt.h>

#include <cstdint>
#include <functional>

class CFxLISPKernel;

// What the add-on interface hands to a numbered operation of an engine: a text (null reads as
// empty), a value or flag, a chain of the interface to read (the caller's; it may be hostile)
// and the place for a chain handed out (the caller's to free; null when nothing comes back).
struct CFxLISPOperationArguments
{
  const char16_t* text = nullptr;
  int value = 0;
  const kvt_resbufW* input = nullptr;
  kvt_resbufW** output = nullptr;
};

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

  // Add-on libraries of the C interface (kvt.h) loaded into this engine, and the engine
  // operations that the add-on interface forwards to by number. Chains are the interface's
  // (KVTChains); an engine without add-on support answers the engine's failure (-5001).
  //
  // Loads the library for this engine's document and runs its load entry; false with the
  // reason (nothing stays loaded then).
  virtual bool LoadAddOn(const CFxString& path, CFxString& error);
  // Runs the library's unload entry, removes its functions and commands and closes it; false
  // when it is not loaded here.
  virtual bool UnloadAddOn(const CFxString& path);
  // Operation 1: the loaded add-on files, a new chain of path strings; 5100.
  virtual int ListAddOnFiles(kvt_resbufW** files);
  // Operation 2: a copy of the arguments of the add-on function being called; null outside a call.
  virtual kvt_resbufW* GetAddOnArguments();
  // Operation 8: the value of the add-on function being called; the engine takes the chain.
  virtual int SetAddOnReturnValue(kvt_resbufW* value);
  // Operations 11 (no code) and 12: defines a function of the add-on being loaded or called;
  // a name beginning with "C:" also becomes a command.
  virtual int DefineAddOnFunction(const char16_t* name, const char16_t* localName, const int* code);
  using OperationArguments = CFxLISPOperationArguments;
  // The other numbered operations (0, 3 to 7, 9, 10, 13, 14, 17 to 20) with their arguments:
  // the engine's status (5100 done, -5001 failed or not known to this engine, -5002
  // cancelled), or the value the operation gives (17: the dialog handle).
  virtual int Operation(int number, const OperationArguments& arguments = OperationArguments());

  // A number that changes whenever any engine of the process loads or closes an add-on
  // library. What was found in the loaded libraries (their notification entries) stays valid
  // while it stands.
  static std::uint64_t AddOnsGeneration();

  // Whatever keeps a function of an add-on library (a hook, a tracker's painter) lets it go
  // when an engine closes the library: each listener is told, before the library's code may be
  // unmapped, its base address, the document of the engine that closes it (null when that
  // document is going, with everything it holds) and whether no engine holds it any more (last).
  // It asks FunctionIn of each function it holds. The number names the listener for its removal.
  using LibraryClosingListener = std::function<void(const void* base, const void* document, bool last)>;
  static std::uint64_t AddLibraryClosingListener(LibraryClosingListener listener);
  static void RemoveLibraryClosingListener(std::uint64_t id);
  // Whether the function lies in the library mapped at base (null never does).
  static bool FunctionIn(const void* function, const void* base);

  // While one lives, the add-on libraries that engines close stay mapped: a notification that
  // calls into libraries found before may lead one of them to be unloaded (an add-on running
  // ADDONUNLOAD from its own notification). The last one to go closes them.
  class NotifyingScope
  {
  public:
    NotifyingScope();
    ~NotifyingScope();
    NotifyingScope(const NotifyingScope&) = delete;
    NotifyingScope& operator=(const NotifyingScope&) = delete;
  };

protected:
  // Engines call it after each load and close of an add-on library.
  static void AddOnsChanged();
  // Closes a library an engine opened (dlclose), or keeps it until the last NotifyingScope ends.
  static void CloseLibrary(void* library);
  // Engines call LibraryOpened for each library they hold open (a library opened by several
  // engines counts once for each), and LibraryClosing before they close it: the listeners are
  // told, the function given being any function of the library.
  static void LibraryOpened(void* library);
  static void LibraryClosing(void* library, const void* functionOfIt, const void* document);
};

#define VX_LISP_CREATE_ENGINE "vxCreateLISPEngine"
#define VX_LISP_DELETE_ENGINE "vxDeleteLISPEngine"
typedef CFxLISPEngine* (*CFxLISPCreateEngineFunc)();
typedef void (*CFxLISPDeleteEngineFunc)(CFxLISPEngine*);
