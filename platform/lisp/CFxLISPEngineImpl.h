#pragma once
// CFxLISPEngineImpl: one LISP engine instance of a document. It owns an interpreter and
// answers the interpreter's requests through the document's kernel and the service object:
// output on the command line, messages, variables of the document's own drawing (also while
// another drawing is active; ERRNO is the kernel's), commands through
// the command-string entry, "C:" commands, built-in commands undefined and redefined, add-on
// libraries (opened by the kernel), support files and the user's break. A command that
// the evaluation's command calls leave waiting keeps its own stack (CFxCommandFiber): the next
// call answers it, (command) cancels it, and when the evaluation ends it asks the user.
#include "CFxCommandFiber.h"
#include "CFxLISPEngine.h"
#include "LispHost.h"
#include "LispInterpreter.h"
#include "LispPrinter.h"

#include <QElapsedTimer>
#include <QSet>
#include <QStringList>

#include <functional>

#include <memory>
#include <vector>

class OdDbDatabase;

class CFxLISPEngineImpl : public CFxLISPEngine, public LispHost
{
public:
  // The most characters of a result echoed at the command line; a longer one is cut there and
  // followed by "...".
  static constexpr qsizetype kEchoLimit = LispPrinter::kShownLimit;

  CFxLISPEngineImpl();
  ~CFxLISPEngineImpl() override;

  // CFxLISPEngine
  void SetKernel(CFxLISPKernel* kernel) override { m_kernel = kernel; }
  void Evaluate(const CFxString& expression, OdResBufPtr& result, bool nested) override;
  void OnStartupFilesLoading() override {}
  void OnDocumentDestroyed() override;
  bool LoadFile(const CFxString& path) override;
  bool LoadAddOn(const CFxString& path, CFxString& error) override;
  bool UnloadAddOn(const CFxString& path) override;
  int ListAddOnFiles(kvt_resbufW** files) override;
  kvt_resbufW* GetAddOnArguments() override;
  int SetAddOnReturnValue(kvt_resbufW* value) override;
  int DefineAddOnFunction(const char16_t* name, const char16_t* localName, const int* code) override;
  // The numbered operations an add-on reaches through the interface:
  //   0 (value)          a value other than 0 stops the evaluation in progress as Escape does,
  //                      as soon as the add-on function that asks returns (0 withdraws the
  //                      request); -5001 when no evaluation runs;
  //   3 (name, out)      the value of a variable: one node, or a list between 5016 and 5017
  //                      (nil is one 5019 node);
  //   4 (chain, out)     calls the function the first node names (a string) with the values
  //                      of the nodes after it; its value as for 3; -5002 when cancelled;
  //   5 (path)           loads a LISP file; -5002 when cancelled;
  //   6 (name)           5100 when the name is a function (built in, defined or an add-on's);
  //   7 (name)           5100 when the variable has a value other than nil;
  //   9 (out)            the names of the functions of the add-on being loaded or called;
  //   10 (name, chain)   sets the variable to the value of the chain (nil when null);
  //   13 (name)          removes a function (and its command) of the add-on being loaded or
  //                      called;
  //   14 (name, value)   sets the variable to the integer;
  //   17 ()              the engine's dialog handle: 0, it keeps no dialogs of its own;
  //   18, 19, 20         a dialog was made, one ended, all ended: heard, 5100.
  // Else 5100 when done, -5001 (after an error on the command line, for 4 and 5) when not.
  int Operation(int number, const OperationArguments& arguments) override;

  // LispHost
  void Print(const QString& text) override;
  void Alert(const QString& text) override;
  bool GetVar(const QString& name, LispValue& value, QString& error) override;
  bool SetVar(const QString& name, const LispValue& value, QString& error) override;
  CommandResult Command(const std::vector<LispValue>& args, QString& error) override;
  void DefineCommand(const QString& name) override;
  bool UndefineBuiltInCommand(const QString& name, bool undefine) override;
  QString FindFile(const QString& name) override;
  bool UserBreak() override;

  LispInterpreter& Interpreter() { return m_lisp; }

private:
  // An add-on library loaded into this engine (kvt.h).
  struct AddOn
  {
    QString path;
    void* library = nullptr;
    int (*entry)(int, int) = nullptr;
    QSet<QString> functions; // LISP names
    QSet<QString> commands;  // command names ("C:" functions)
    bool unloading = false; // its unload message is being sent
  };
  // Runs an add-on's entry with the add-on as the one being loaded or called.
  int RunEntry(AddOn* addOn, int message, int code);
  LispValue CallAddOnFunction(AddOn* addOn, int code, const QString& name, const LispValue* args, int count);
  AddOn* FindAddOn(const QString& path);
  // Whether the add-on is still loaded here.
  bool Holds(const AddOn* addOn) const;
  // Removes its functions and commands and closes it.
  void Close(AddOn* addOn);

  // Evaluates; false after an error, which is reported on the command line.
  // Evaluates the text (or loads the file it names). With show, the value is printed at the
  // command line as soon as the program ends: before a command it left waiting goes on with
  // the user, so that the value is not printed late, when that command ends.
  bool Run(const QString& text, LispValue& value, bool& cancelled, bool loadFile, bool show = false);
  // The same for any work on the interpreter (a call of a function an add-on asks for).
  bool Run(const std::function<LispValue()>& work, LispValue& value, bool& cancelled, bool show);
  // The variable a name of an add-on gives: the one symbol its text reads as; null for
  // anything else (no text, a number, a list, more than one form).
  LispSymbol* VariableOf(const QString& name);
  // The value as a new chain of the interface into output; false when it has no chain.
  bool HandOut(const LispValue& value, kvt_resbufW** output);
  // The status of an add-on's operation that evaluated: done, cancelled or failed.
  int StatusOf(bool done, bool cancelled) const { return done ? KVT_RESULT_OK : cancelled ? -5002 : KVT_RESULT_ERROR; }
  void ReportError(const QString& message);
  // The drawing of the document that owns this engine; null when it has none (or is gone).
  OdDbDatabase* Drawing() const;

  CFxLISPKernel* m_kernel = nullptr;
  LispInterpreter m_lisp;
  QElapsedTimer m_breakTimer;
  int m_evaluating = 0;
  // The command calls of the evaluation in progress (innermost), null between evaluations.
  CFxCommandFiber::Feeder* m_feeder = nullptr;
  std::vector<std::unique_ptr<AddOn>> m_addOns;
  AddOn* m_current = nullptr;              // the add-on being loaded or called
  kvt_resbufW* m_arguments = nullptr;      // of the add-on function being called
  kvt_resbufW* m_returnValue = nullptr;    // given by it
  bool m_inCall = false;
  bool m_stopRequested = false; // an add-on asked that the evaluation in progress stop
};
