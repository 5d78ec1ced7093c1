#pragma once
// CFxLISPEngineImpl: one LISP engine instance of a document. It owns an interpreter and
// answers the interpreter's requests through the document's kernel and the service object:
// output on the command line, messages, variables of the document's own drawing (also while
// another drawing is active), commands through
// the command-string entry, "C:" commands, support files and the user's break. A command that
// the evaluation's command calls leave waiting keeps its own stack (CFxCommandFiber): the next
// call answers it, (command) cancels it, and when the evaluation ends it asks the user.
#include "CFxCommandFiber.h"
#include "CFxLISPEngine.h"
#include "LispHost.h"
#include "LispInterpreter.h"

#include <QElapsedTimer>

class OdDbDatabase;

class CFxLISPEngineImpl : public CFxLISPEngine, public LispHost
{
public:
  CFxLISPEngineImpl();
  ~CFxLISPEngineImpl() override;

  // CFxLISPEngine
  void SetKernel(CFxLISPKernel* kernel) override { m_kernel = kernel; }
  void Evaluate(const CFxString& expression, OdResBufPtr& result, bool nested) override;
  void OnStartupFilesLoading() override {}
  void OnDocumentDestroyed() override { m_kernel = nullptr; }
  bool LoadFile(const CFxString& path) override;

  // LispHost
  void Print(const QString& text) override;
  void Alert(const QString& text) override;
  bool GetVar(const QString& name, LispValue& value, QString& error) override;
  bool SetVar(const QString& name, const LispValue& value, QString& error) override;
  CommandResult Command(const std::vector<LispValue>& args, QString& error) override;
  void DefineCommand(const QString& name) override;
  QString FindFile(const QString& name) override;
  bool UserBreak() override;

  LispInterpreter& Interpreter() { return m_lisp; }

private:
  // Evaluates; false after an error, which is reported on the command line.
  bool Run(const QString& text, LispValue& value, bool& cancelled, bool loadFile);
  void ReportError(const QString& message);
  // The drawing of the document that owns this engine; null when it has none (or is gone).
  OdDbDatabase* Drawing() const;

  CFxLISPKernel* m_kernel = nullptr;
  LispInterpreter m_lisp;
  QElapsedTimer m_breakTimer;
  int m_evaluating = 0;
  // The command calls of the evaluation in progress (innermost), null between evaluations.
  CFxCommandFiber::Feeder* m_feeder = nullptr;
};
