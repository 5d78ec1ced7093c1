#pragma once
// LispInterpreter: reads and evaluates the LISP dialect of users' ".lsp" files. Variables are
// bound dynamically (defun parameters and the local variables after "/" keep their values for
// the call and get their old values back afterwards). Every problem raises a LispError with a
// message; recursion is bounded and a long run can be stopped with the user's break.
#include "LispCompiler.h"
#include "LispHost.h"
#include "LispValue.h"

#include <QHash>
#include <cstdint>
#include <new>
#include <vector>

class LispInterpreter;

// Puts back the values that dynamic bindings hid, also when an error unwinds the call.
class LispBinding
{
public:
  explicit LispBinding(LispInterpreter& lisp);
  ~LispBinding();
  LispBinding(const LispBinding&) = delete;
  LispBinding& operator=(const LispBinding&) = delete;
  void Bind(LispSymbol* symbol, LispValue value);

private:
  LispInterpreter& m_lisp;
  size_t m_mark;
};

class LispInterpreter
{
public:
  // Deepest nesting of evaluations (calls and forms within forms), and the most stack that
  // nested evaluations may take (whichever limit comes first).
  static constexpr int kMaxDepth = 3000;
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer's red zones make each frame several times larger: the same nesting takes
  // more of the stack (the checks see its own overflow long before the 8 MB end).
  static constexpr long kMaxStackBytes = 6L * 1024 * 1024;
#else
  static constexpr long kMaxStackBytes = 3L * 1024 * 1024;
#endif
  // Deepest nesting of files loaded by files.
  static constexpr int kMaxLoadDepth = 16;
  // Evaluations between two looks at the user's break.
  static constexpr int kBreakInterval = 4096;

  explicit LispInterpreter(LispHost* host = nullptr);
  ~LispInterpreter();
  LispInterpreter(const LispInterpreter&) = delete;
  LispInterpreter& operator=(const LispInterpreter&) = delete;

  LispHost* Host() const { return m_host; }
  void SetHost(LispHost* host) { m_host = host; }

  // The symbol of a name (upper-cased), made on first use.
  LispSymbol* Intern(const QString& name);
  LispValue Symbol(const QString& name) { return LispValue(Intern(name)); }
  LispValue True() const { return LispValue(m_t); }
  // The value of (princ) with no argument: a symbol that prints as nothing.
  LispValue Silent() const { return LispValue(m_silent); }
  bool IsSilent(const LispValue& v) const { return v.type() == LispType::Symbol && AsSymbol(v) == m_silent; }

  // Reads every form of the text and evaluates them in order; the value of the last one.
  // The source names the text in reader errors.
  LispValue EvaluateText(const QString& text, const QString& source = QString());
  LispValue Eval(const LispValue& form)
  {
    switch (form.type()) {
    case LispType::Symbol:
      return AsSymbol(form)->value;
    case LispType::Cons:
      return EvalList(form);
    default:
      return form;
    }
  }
  LispValue Apply(const LispValue& function, const LispValue* args, int count);
  // Apply as an evaluation of its own, measured as EvaluateText's are (a call the program
  // makes from outside any evaluation, or within one).
  LispValue Call(const LispValue& function, const std::vector<LispValue>& args);
  // Calls with arguments already evaluated, after checking how many there are.
  LispValue CallBuiltin(LispBuiltin* builtin, const LispValue* args, int count);
  LispValue CallFunction(LispFunction* function, const LispValue* args, int count);
  // CallFunction for a caller that holds a reference to the function for the whole call (the
  // value it took from a symbol, say), so that redefining the function cannot free its body.
  // Defined below, so that the compiled calls of functions run it in place.
  LispValue CallHeldFunction(LispFunction* function, const LispValue* args, int count);
  // Loads a file: reads and evaluates it; the value of its last form.
  LispValue LoadFile(const QString& name);

  void DefineBuiltin(const char* name, LispBuiltinFunc func, int minArgs, int maxArgs);
  // A function of any number of arguments that the program adds (an add-on library's), and
  // its removal (the symbol's value becomes nil, unless it was defined again since).
  void DefineNative(const QString& name, LispNativeFunc func);
  void RemoveNative(const QString& name, const LispNativeFunc* which = nullptr);

  [[noreturn]] void Error(const QString& message) const;
  // Calls the program's error handler, the function *error* (when it is one), with the
  // error's message, once for each error: from the innermost function call the error leaves,
  // so that the handler sees that call's local variables, or at the outermost evaluation.
  // An error of the handler itself takes the place of the one it handled.
  void RunErrorHandler(LispError& error);
  [[noreturn]] void BadArgument(const char* predicate, const LispValue& value) const;
  QString Print(const LispValue& value, bool quoted) const;

  // One level of evaluation (a form within a form, or a call), counted against the depth limit
  // and the stack, and given back on the way out.
  class Level
  {
  public:
    explicit Level(LispInterpreter& lisp) : m_depth(lisp.m_depth)
    {
      const char probe = 0;
      if (++m_depth > kMaxDepth || reinterpret_cast<std::uintptr_t>(&probe) < lisp.m_stackLimit)
        lisp.TooDeep();
    }
    ~Level() { --m_depth; }
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

  private:
    int& m_depth;
  };

  // Counts one evaluation step; every few thousand asks whether the user wants to stop.
  void Tick()
  {
    if (--m_breakCountdown <= 0)
      CheckBreak();
  }

private:
  LispValue EvalList(const LispValue& form);
  [[noreturn]] void WrongArgumentCount(const LispFunction* function, int count) const;
  void CompileOnSecondCall(LispFunction* function);
  LispValue CallWithManyVariables(LispFunction* function, const LispValue* args);
  template <class Binding>
  LispValue BindAndRun(LispFunction* function, const LispValue* args, Binding& binding);
  LispValue EvalSpecial(LispSpecial special, const LispValue& args);
  LispValue Progn(const LispValue& body);
  [[noreturn]] void TooDeep();
  LispValue MakeFunction(const QString& name, const LispValue& params, const LispValue& body);
  LispValue FunctionFromList(const LispValue& list);
  void CheckBreak();

  friend class LispBinding;
  class StackMark;


  LispHost* m_host = nullptr;
  QHash<QString, LispSymbol*> m_symbols;
  LispSymbol* m_t = nullptr;
  LispSymbol* m_lambda = nullptr;
  LispSymbol* m_slash = nullptr;
  LispSymbol* m_silent = nullptr;
  LispSymbol* m_errorHandler = nullptr; // *ERROR*
  bool m_inErrorHandler = false;
  std::vector<std::pair<LispSymbol*, LispValue>> m_saved;  // values hidden by dynamic bindings
  int m_depth = 0;
  const char* m_stackBase = nullptr; // stack address of the outermost evaluation
  // The lowest address that nested evaluations may reach (kMaxStackBytes below the base; 0
  // while there is no base): one comparison for each level.
  std::uintptr_t m_stackLimit = 0;
  int m_loadDepth = 0;
  int m_breakCountdown = kBreakInterval;
};

inline LispBinding::LispBinding(LispInterpreter& lisp) : m_lisp(lisp), m_mark(lisp.m_saved.size()) {}

inline LispBinding::~LispBinding()
{
  auto& saved = m_lisp.m_saved;
  while (saved.size() > m_mark) {
    saved.back().first->value = std::move(saved.back().second);
    saved.pop_back();
  }
}

inline void LispBinding::Bind(LispSymbol* symbol, LispValue value)
{
  m_lisp.m_saved.emplace_back(symbol, std::move(symbol->value));
  symbol->value = std::move(value);
}

// The bindings of one call's few parameters and local variables, kept on the stack: the old
// values are put back in the reverse order, also when an error unwinds the call.
class LispLocalBindings
{
public:
  static constexpr size_t kCapacity = 8;
  LispLocalBindings() = default;
  LispLocalBindings(const LispLocalBindings&) = delete;
  LispLocalBindings& operator=(const LispLocalBindings&) = delete;
  ~LispLocalBindings()
  {
    for (int i = m_count - 1; i >= 0; --i) {
      Saved& saved = Slots()[i];
      saved.symbol->value = std::move(saved.value);
      saved.~Saved();
    }
  }
  void Bind(LispSymbol* symbol, LispValue value)
  {
    new (&Slots()[m_count]) Saved{symbol, std::move(symbol->value)};
    ++m_count;
    symbol->value = std::move(value);
  }

private:
  struct Saved
  {
    LispSymbol* symbol;
    LispValue value;
  };
  Saved* Slots() { return std::launder(reinterpret_cast<Saved*>(m_storage)); }

  alignas(Saved) unsigned char m_storage[kCapacity * sizeof(Saved)];
  int m_count = 0;
};

template <class Binding>
[[gnu::always_inline]] inline LispValue LispInterpreter::BindAndRun(LispFunction* function, const LispValue* args, Binding& binding)
{
  const size_t params = function->params.size();
  for (size_t i = 0; i < params; ++i)
    binding.Bind(function->params[i], args[i]);
  for (LispSymbol* local : function->locals)
    binding.Bind(local, LispValue());
  try {
    return function->code ? function->code->Run(*this) : Progn(function->body);
  } catch (LispError& error) {
    // Before this call's variables get their old values back.
    RunErrorHandler(error);
    throw;
  }
}

[[gnu::always_inline]] inline LispValue LispInterpreter::CallHeldFunction(LispFunction* function, const LispValue* args, int count)
{
  if (count != int(function->params.size()))
    WrongArgumentCount(function, count);
  Level level(*this);
  if (!function->code)
    CompileOnSecondCall(function);
  if (function->params.size() + function->locals.size() > LispLocalBindings::kCapacity)
    return CallWithManyVariables(function, args);
  LispLocalBindings binding;
  return BindAndRun(function, args, binding);
}
