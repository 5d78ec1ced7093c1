/*
 * Evaluates LISP programs by walking their forms and raises LispError exceptions when something
 * goes wrong. Text or a loaded file goes through the reader one form at a time into Eval; lists go
 * on to EvalList, which hands special forms to EvalSpecial and otherwise evaluates the arguments
 * and calls a builtin or a function. Variables live in the symbols themselves, so a call hides the
 * old values and puts them back on the way out. Depth, stack base and break countdown are shared
 * by nested evaluations, and small guard objects restore the first two when an exception passes
 * through. Memory accounting and the freeing of objects come first.
 */
#include "LispInterpreter.h"

#include "CFxBoundedFile.h"

#include <cstddef>

#include "LispBuiltins.h"
#include "LispCompiler.h"
#include "LispPrinter.h"
#include "LispReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <new>

namespace LispHeap {

std::atomic<std::size_t> used{0};
// Starts at kLimit and is moved by StartEvaluation, to at most kReserve above it.
std::atomic<std::size_t> ceiling{kLimit};

void Exhausted(std::size_t bytes)
{
  throw LispError{QCoreApplication::translate("Lisp",
                                              "out of LISP memory: the program's strings and lists hold %1 MB, "
                                              "%2 more bytes would pass the bound of %3 MB")
                    .arg(used.load(std::memory_order_relaxed) >> 20)
                    .arg(bytes)
                    .arg(kLimit >> 20),
                  false};
}

// Gives a new outermost evaluation room to work even when earlier ones left memory nearly full.
// With use at kLimit less half of kReserve, the ceiling becomes kLimit plus half of kReserve, so a
// whole kReserve is free. Use is capped at kLimit in the sum, so repeated evaluations cannot push
// the ceiling up step by step.
void StartEvaluation()
{
  const std::size_t now = used.load(std::memory_order_relaxed);
  ceiling.store(std::max(kLimit, std::min(now, kLimit) + kReserve), std::memory_order_relaxed);
}

// A string of exactly kMaxStringLength characters still passes.
void CheckStringLength(qsizetype length)
{
  if (length > kMaxStringLength)
    throw LispError{QCoreApplication::translate("Lisp",
                                                "string too long: %1 characters, more than the bound of %2")
                      .arg(length)
                      .arg(kMaxStringLength),
                    false};
}

} // namespace LispHeap

// Frees an object whose count has reached zero, together with whatever it alone kept alive. The
// work goes through a list instead of recursion, so a list of a million cells does not need a
// million stack frames. A call that arrives while the loop below is running only adds its object
// to the list and returns.
void LispFree(LispObject* object)
{
  static thread_local std::vector<LispObject*> pending;
  static thread_local bool draining = false;
  pending.push_back(object);
  if (draining)
    return;
  draining = true;
  // Takes over the reference held in a field and gives it up here. The field is empty afterwards,
  // so the delete that follows does not release the same reference again.
  auto drop = [](LispValue& v) {
    if (LispObject* o = v.detach())
      if (--o->refs == 0)
        pending.push_back(o);
  };
  while (!pending.empty()) {
    // The entry is taken off before its fields are dropped, because drop appends to the same
    // vector.
    LispObject* o = pending.back();
    pending.pop_back();
    switch (o->type) {
    case LispType::Cons: {
      auto* c = static_cast<LispCons*>(o);
      drop(c->car);
      drop(c->cdr);
      delete c;
      break;
    }
    case LispType::String:
      delete static_cast<LispString*>(o);
      break;
    case LispType::Symbol: {
      auto* s = static_cast<LispSymbol*>(o);
      drop(s->value);
      delete s;
      break;
    }
    case LispType::Builtin:
      delete static_cast<LispBuiltin*>(o);
      break;
    case LispType::Function: {
      auto* f = static_cast<LispFunction*>(o);
      drop(f->body);
      delete f;
      break;
    }
    default:
      break;
    }
  }
  draining = false;
}

namespace {

// The evaluated arguments of one call: the first few in place (only those that are there are
// ever made or destroyed), any more in a vector.
class LispArguments
{
public:
  LispArguments() = default;
  LispArguments(const LispArguments&) = delete;
  LispArguments& operator=(const LispArguments&) = delete;
  ~LispArguments()
  {
    // After a spill into the vector the eight local slots are moved from but still constructed, so
    // they are destroyed here as well.
    for (int i = 0; i < std::min(m_count, kLocal); ++i)
      Local()[i].~LispValue();
  }
  void Add(LispValue value)
  {
    if (m_count < kLocal) {
      new (&Local()[m_count]) LispValue(std::move(value));
    } else {
      // The ninth argument moves the first eight into the vector, so that Data can hand out one
      // unbroken array. This makes a pointer taken from Data earlier useless: add all arguments
      // first, then call Data.
      if (m_count == kLocal)
        m_more.assign(std::make_move_iterator(Local()), std::make_move_iterator(Local() + kLocal));
      m_more.push_back(std::move(value));
    }
    ++m_count;
  }
  // With exactly eight arguments the values are still in place; the vector is used from nine on.
  const LispValue* Data() const { return m_count <= kLocal ? Local() : m_more.data(); }
  int Count() const { return m_count; }

private:
  static constexpr int kLocal = 8;
  LispValue* Local() { return std::launder(reinterpret_cast<LispValue*>(m_local)); }
  const LispValue* Local() const { return std::launder(reinterpret_cast<const LispValue*>(m_local)); }

  // Raw bytes, so that a call with two arguments constructs two values and not eight.
  alignas(LispValue) unsigned char m_local[kLocal * sizeof(LispValue)];
  int m_count = 0;
  std::vector<LispValue> m_more;
};

} // namespace

LispInterpreter::LispInterpreter(LispHost* host) : m_host(host)
{
  m_t = Intern(QStringLiteral("T"));
  // T evaluates to itself. The symbol thereby holds a reference to itself, which the destructor
  // breaks by clearing the values.
  m_t->value = LispValue(m_t);
  m_t->constant = true;
  m_lambda = Intern(QStringLiteral("LAMBDA"));
  m_slash = Intern(QStringLiteral("/"));
  m_errorHandler = Intern(QStringLiteral("*ERROR*"));
  // Made outside the symbol table, so Intern cannot return it and the destructor has to release it
  // separately.
  m_silent = new LispSymbol(QString());
  ++m_silent->refs;
  m_silent->constant = true;
  // EvalList looks at this mark before the symbol's value, so giving one of these names a value
  // does not change what a form that starts with it does.
  const std::pair<const char*, LispSpecial> specials[] = {
    {"QUOTE", LispSpecial::Quote}, {"FUNCTION", LispSpecial::Function}, {"SETQ", LispSpecial::Setq},
    {"DEFUN", LispSpecial::Defun}, {"LAMBDA", LispSpecial::Lambda},     {"IF", LispSpecial::If},
    {"COND", LispSpecial::Cond},   {"WHILE", LispSpecial::While},       {"REPEAT", LispSpecial::Repeat},
    {"FOREACH", LispSpecial::Foreach}, {"PROGN", LispSpecial::Progn},   {"AND", LispSpecial::And},
    {"OR", LispSpecial::Or}};
  for (const auto& s : specials)
    Intern(QString::fromLatin1(s.first))->special = s.second;
  LispBuiltins::Register(*this);
  // PI and PAUSE are not marked constant, so a program can assign to them like any other variable.
  Intern(QStringLiteral("PI"))->value = LispValue::Real(3.14159265358979323846);
  // A backslash handed to command makes the prompt it reaches wait for the user.
  Intern(QStringLiteral("PAUSE"))->value = MakeString(QStringLiteral("\\"));
}

LispInterpreter::~LispInterpreter()
{
  // Hidden values go first, as they may hold references to symbols and functions.
  m_saved.clear();
  // Values first, so that no symbol is freed while another symbol's value still holds it.
  for (LispSymbol* s : std::as_const(m_symbols))
    s->value = LispValue();
  // Gives up the table's own reference; a symbol that something else still refers to is not freed
  // here.
  for (LispSymbol* s : std::as_const(m_symbols))
    if (--s->refs == 0)
      LispFree(s);
  if (--m_silent->refs == 0)
    LispFree(m_silent);
}

// Names differing only in case give the same symbol: "foo" and "Foo" both become FOO. The table
// keeps a reference until the interpreter is destroyed, so plain pointers such as m_slash stay
// valid and symbols can be compared by address.
LispSymbol* LispInterpreter::Intern(const QString& name)
{
  const QString key = name.toUpper();
  auto it = m_symbols.constFind(key);
  if (it != m_symbols.constEnd())
    return it.value();
  auto* symbol = new LispSymbol(key);
  ++symbol->refs;
  m_symbols.insert(key, symbol);
  return symbol;
}

// A negative maxArgs means no upper bound. Whatever value the symbol had before is replaced.
void LispInterpreter::DefineBuiltin(const char* name, LispBuiltinFunc func, int minArgs, int maxArgs)
{
  LispSymbol* symbol = Intern(QString::fromLatin1(name));
  symbol->value = LispValue(new LispBuiltin(symbol->name, func, minArgs, maxArgs));
}

void LispInterpreter::DefineNative(const QString& name, LispNativeFunc func)
{
  LispSymbol* symbol = Intern(name);
  // There is no plain function here, only the native one set on the next line, which CallBuiltin
  // tests first. The range 0 to -1 accepts any number of arguments.
  auto* builtin = new LispBuiltin(symbol->name, nullptr, 0, -1);
  builtin->native = std::move(func);
  symbol->value = LispValue(builtin);
}

void LispInterpreter::RemoveNative(const QString& name, const LispNativeFunc*)
{
  LispSymbol* symbol = Intern(name);
  // A name that has since been given a function, a list or a plain builtin keeps that value.
  if (symbol->value.type() == LispType::Builtin && static_cast<LispBuiltin*>(symbol->value.object())->native)
    symbol->value = LispValue();
}

void LispInterpreter::Error(const QString& message) const
{
  throw LispError{message, false};
}

void LispInterpreter::RunErrorHandler(LispError& error)
{
  if (error.handled || m_inErrorHandler)
    return;
  // Read while the failing call's variables are still bound, so a function that has *ERROR* among
  // its local variables gets its own handler. The copy keeps the handler alive even if it assigns
  // *ERROR* while it runs.
  const LispValue handler = m_errorHandler->value;
  if (handler.type() != LispType::Function && handler.type() != LispType::Cons)
    return;
  // An error of nesting too deep is handled further out, where the handler has room to run.
  constexpr int kHandlerDepth = 500;
  const char probe = 0;
  // Returning leaves the error unhandled; BindAndRun rethrows it and the next call outwards tries
  // again. With a depth limit of 3000 the handler first runs at depth 2500 or less, and with no
  // more than half of the stack allowance used.
  if (m_depth > kMaxDepth - kHandlerDepth || (m_stackBase && m_stackBase - &probe > kMaxStackBytes / 2))
    return;
  // Marked before the handler runs, so that the calls further out do not run it again for the same
  // error.
  error.handled = true;
  struct Inside
  {
    bool& flag;
    ~Inside() { flag = false; }
  } inside{m_inErrorHandler};
  m_inErrorHandler = true;
  // The handler gets a full interval before the user's break is looked at again.
  m_breakCountdown = kBreakInterval;
  const LispValue message = MakeString(error.message);
  try {
    Apply(handler, &message, 1);
    // Reached only when the handler returns normally. The error itself still goes on outwards,
    // since BindAndRun rethrows it.
    error.quiet = true;
  } catch (LispError& failed) {
    // The handler's own error replaces the first one and counts as handled, otherwise each
    // enclosing call would start the handler again.
    failed.handled = true;
    throw;
  }
}

void LispInterpreter::BadArgument(const char* predicate, const LispValue& value) const
{
  Error(QCoreApplication::translate("Lisp", "bad argument type: %1: %2").arg(QString::fromLatin1(predicate), LispPrinter::Shown(value, true)));
}

QString LispInterpreter::Print(const LispValue& value, bool quoted) const
{
  return LispPrinter::Print(value, quoted);
}

// Called from the constructor of Level. An exception there means Level's destructor does not run,
// so the count is taken back here; the reason has to be noted before that. Entering level 3001 of
// 3000 gives the first message and leaves the depth at 3000.
void LispInterpreter::TooDeep()
{
  const bool deep = m_depth > kMaxDepth;
  --m_depth;
  if (deep)
    Error(QCoreApplication::translate("Lisp", "stack overflow: evaluation nested more than %1 deep").arg(kMaxDepth));
  Error(QCoreApplication::translate("Lisp", "stack overflow: evaluation nested too deep for the stack"));
}

void LispInterpreter::CheckBreak()
{
  // Reset before the exception, so that the next evaluation does not start with a spent countdown.
  m_breakCountdown = kBreakInterval;
  if (m_host && m_host->UserBreak())
    throw LispError{QCoreApplication::translate("Lisp", "Function cancelled"), true};
}

// The stack is measured from the outermost evaluation on the same stack: an evaluation nested
// in a command that runs on a stack of its own (a command fed across LISP command calls) starts
// measuring again on that stack. The mark lies in the frame of the evaluation that makes it;
// the base before it comes back when it ends.
class LispInterpreter::StackMark
{
public:
  // Nested frames lie at lower addresses, so the distance down from the old base tells whether
  // this is the same stack. A negative distance, or one beyond the limit, is taken as another
  // stack and starts a new base. With 3 MB allowed and a limit of 6 MB, a mark 4 MB down keeps the
  // old base, and the next Level refuses to go on.
  StackMark(LispInterpreter& lisp, long limit) : m_lisp(lisp), m_previous(lisp.m_stackBase)
  {
    const char* here = reinterpret_cast<const char*>(this);
    const std::ptrdiff_t used = m_previous ? m_previous - here : 0;
    if (!m_previous || used < 0 || used > limit)
      SetBase(here);
  }
  ~StackMark() { SetBase(m_previous); }
  StackMark(const StackMark&) = delete;
  StackMark& operator=(const StackMark&) = delete;

private:
  void SetBase(const char* base)
  {
    m_lisp.m_stackBase = base;
    const auto address = reinterpret_cast<std::uintptr_t>(base);
    // The subtraction must not wrap below zero. Without a base the address is 0, which gives a
    // limit of 0, and the comparison in Level then lets every address pass.
    m_lisp.m_stackLimit = address > std::uintptr_t(kMaxStackBytes) ? address - std::uintptr_t(kMaxStackBytes) : 0;
  }

  LispInterpreter& m_lisp;
  const char* m_previous;
};

LispValue LispInterpreter::Call(const LispValue& function, const std::vector<LispValue>& args)
{
  const StackMark mark(*this, 2 * kMaxStackBytes);
  // Has to come before Level, which raises the depth above zero. A call made from within a running
  // evaluation leaves the ceiling alone.
  if (m_depth == 0)
    LispHeap::StartEvaluation();
  const Level level(*this);
  return Apply(function, args.data(), int(args.size()));
}

LispValue LispInterpreter::EvaluateText(const QString& text, const QString& source)
{
  const StackMark mark(*this, 2 * kMaxStackBytes);
  if (m_depth == 0)
    LispHeap::StartEvaluation();
  LispReader reader(*this, text, source);
  LispValue form;
  LispValue result;
  // Each form is evaluated before the next is read, so the forms ahead of a syntax error have
  // already taken effect. Text without forms gives nil.
  while (reader.Next(form)) {
    try {
      result = Eval(form);
    } catch (LispError& error) {
      // The innermost source wins: when one file loads another, the inner EvaluateText fills in
      // the place first and the outer one leaves it. The error is caught by reference, so the
      // rethrown object carries the place.
      if (!source.isEmpty() && error.where.isEmpty())
        error.where = QCoreApplication::translate("Lisp", "%1, line %2").arg(source).arg(reader.FormLine());
      throw;
    }
  }
  return result;
}

LispValue LispInterpreter::LoadFile(const QString& name)
{
  // Tested before the count goes up, so sixteen files may be open within each other and the
  // seventeenth is refused.
  if (m_loadDepth >= kMaxLoadDepth)
    throw LispError{QCoreApplication::translate("Lisp", "LOAD failed: files loaded by files nested more than %1 deep: \"%2\"").arg(kMaxLoadDepth).arg(name), false, true};
  QString path = name;
  // For "setup", a regular file of that very name is taken first, then "setup.lsp". A name that
  // already has a suffix is left as it is.
  if (!QFileInfo(path).isFile() && QFileInfo(path).suffix().isEmpty())
    path += QStringLiteral(".lsp");
  if (!QFileInfo(path).isFile() && m_host) {
    QString found = m_host->FindFile(path);
    // The host is asked for the name with the extension first, then for the name as the program
    // gave it.
    if (found.isEmpty() && path != name)
      found = m_host->FindFile(name);
    if (!found.isEmpty())
      path = found;
  }
  // A source file is small; a file far larger than any program, or no regular file, is not read.
  constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;
  QByteArray bytes;
  QString why;
  if (!QFileInfo::exists(path))
    throw LispError{QCoreApplication::translate("Lisp", "LOAD failed: \"%1\"").arg(name), false, true};
  if (!CFxBoundedFile::Read(path, kMaxFileSize, bytes, &why))
    throw LispError{QCoreApplication::translate("Lisp", "LOAD failed: \"%1\": %2").arg(name, why), false, true};
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8(bytes);
  // One invalid sequence makes the whole file be decoded again as Latin-1, which has a character
  // for each byte and so cannot fail.
  if (utf8.hasError())
    text = QString::fromLatin1(bytes);
  // Counted only once the text is in hand, so the failures above have nothing to undo.
  ++m_loadDepth;
  struct Restore
  {
    int& depth;
    ~Restore() { --depth; }
  } restore{m_loadDepth};
  return EvaluateText(text, QFileInfo(path).fileName());
}

// Evaluates a call or special form. The caller must keep the form alive, because the cells are
// walked by pointer and reference without being copied.
LispValue LispInterpreter::EvalList(const LispValue& form)
{
  Level level(*this);
  Tick();
  LispCons* cell = AsCons(form);
  const LispValue& head = cell->car;
  LispValue function;
  if (head.type() == LispType::Symbol) {
    LispSymbol* symbol = AsSymbol(head);
    if (symbol->special != LispSpecial::None)
      return EvalSpecial(symbol->special, cell->cdr);
    // The function is fetched before the arguments are evaluated, and this copy holds it for the
    // whole call. If an argument redefines the function, the old definition still runs to its end.
    function = symbol->value;
    if (function.isNil())
      Error(QCoreApplication::translate("Lisp", "no function definition: %1").arg(symbol->name));
  } else {
    // This covers a head such as (lambda (x) x) in ((lambda (x) x) 5), which evaluates to a
    // function.
    function = Eval(head);
  }
  // The arguments, evaluated in order.
  LispArguments arguments;
  for (const LispValue* rest = &cell->cdr; !rest->isNil();) {
    // A dotted tail is noticed only when it is reached: (f a . b) evaluates a and then fails.
    if (rest->type() != LispType::Cons)
      Error(QCoreApplication::translate("Lisp", "bad argument list: %1").arg(LispPrinter::Shown(form, true)));
    LispCons* arg = AsCons(*rest);
    arguments.Add(Eval(arg->car));
    rest = &arg->cdr;
  }
  if (function.type() == LispType::Builtin)
    return CallBuiltin(static_cast<LispBuiltin*>(function.object()), arguments.Data(), arguments.Count());
  // The local variable already holds a reference, so the extra one that CallFunction takes is not
  // needed.
  if (function.type() == LispType::Function)
    return CallHeldFunction(static_cast<LispFunction*>(function.object()), arguments.Data(), arguments.Count());
  return Apply(function, arguments.Data(), arguments.Count());
}

LispValue LispInterpreter::Apply(const LispValue& function, const LispValue* args, int count)
{
  switch (function.type()) {
  case LispType::Builtin:
    return CallBuiltin(static_cast<LispBuiltin*>(function.object()), args, count);
  case LispType::Function:
    return CallFunction(static_cast<LispFunction*>(function.object()), args, count);
  case LispType::Cons: {
    // A quoted lambda list: '(lambda (x) ...)
    LispValue made = FunctionFromList(function);
    // The new function is owned by the local value until the call is over.
    return CallHeldFunction(static_cast<LispFunction*>(made.object()), args, count);
  }
  case LispType::Symbol: {
    LispValue value = AsSymbol(function)->value;
    // Only one step is followed: a symbol whose value is another symbol or a quoted lambda list is
    // refused as a bad function.
    if (value.type() == LispType::Builtin || value.type() == LispType::Function)
      return Apply(value, args, count);
    break;
  }
  default:
    break;
  }
  Error(QCoreApplication::translate("Lisp", "bad function: %1").arg(LispPrinter::Shown(function, true)));
}

LispValue LispInterpreter::CallBuiltin(LispBuiltin* builtin, const LispValue* args, int count)
{
  if (count < builtin->minArgs)
    Error(QCoreApplication::translate("Lisp", "too few arguments: %1").arg(builtin->name));
  if (builtin->maxArgs >= 0 && count > builtin->maxArgs)
    Error(QCoreApplication::translate("Lisp", "too many arguments: %1").arg(builtin->name));
  if (builtin->native)
    return builtin->native(*this, args, count);
  return builtin->func(*this, args, count);
}

LispValue LispInterpreter::CallFunction(LispFunction* function, const LispValue* args, int count)
{
  const LispValue keep(function); // the body lives while it runs, even when the function is redefined
  return CallHeldFunction(function, args, count);
}

void LispInterpreter::WrongArgumentCount(const LispFunction* function, int count) const
{
  // Called when the counts are known to differ, so whatever is not too few is too many.
  if (count < int(function->params.size()))
    Error(QCoreApplication::translate("Lisp", "too few arguments: %1").arg(function->name));
  Error(QCoreApplication::translate("Lisp", "too many arguments: %1").arg(function->name));
}

// A function without compiled code is walked by Progn on its first call and compiled on the
// second, which spares the compiling for one that runs once. DEFUN compiles at once, so this
// serves functions made from lambda forms.
void LispInterpreter::CompileOnSecondCall(LispFunction* function)
{
  if (++function->calls >= 2)
    function->code = LispCompiler::CompileBody(function->body);
}

// Used when parameters and local variables together exceed the eight that LispLocalBindings can
// hold, say five and four. The old values then go to m_saved, which can grow.
LispValue LispInterpreter::CallWithManyVariables(LispFunction* function, const LispValue* args)
{
  LispBinding binding(*this);
  return BindAndRun(function, args, binding);
}

// Evaluates the forms in order and gives the last value, or nil for an empty body. It ends quietly
// at a tail that is not a cell.
LispValue LispInterpreter::Progn(const LispValue& body)
{
  LispValue result;
  for (const LispValue* rest = &body; rest->type() == LispType::Cons; rest = &AsCons(*rest)->cdr)
    result = Eval(AsCons(*rest)->car);
  return result;
}

LispValue LispInterpreter::MakeFunction(const QString& name, const LispValue& params, const LispValue& body)
{
  if (!params.isList())
    Error(QCoreApplication::translate("Lisp", "bad argument list: %1").arg(LispPrinter::Shown(params, true)));
  auto* function = new LispFunction;
  // Owns the function from here on, so that the errors below do not leak it.
  LispValue result(function);
  function->name = name;
  bool locals = false;
  for (LispValue rest = params; !rest.isNil();) {
    if (rest.type() != LispType::Cons)
      Error(QCoreApplication::translate("Lisp", "bad argument list: %1").arg(LispPrinter::Shown(params, true)));
    const LispValue& item = AsCons(rest)->car;
    if (item.type() != LispType::Symbol || AsSymbol(item)->constant)
      Error(QCoreApplication::translate("Lisp", "bad argument list: %1").arg(LispPrinter::Shown(params, true)));
    LispSymbol* symbol = AsSymbol(item);
    // The slash is a separator and not a variable: (a b / c) gives parameters a and b and local
    // variable c.
    if (symbol == m_slash && !locals)
      locals = true;
    else
      (locals ? function->locals : function->params).push_back(symbol);
    rest = AsCons(rest)->cdr;
  }
  function->body = body;
  return result;
}

LispValue LispInterpreter::FunctionFromList(const LispValue& list)
{
  LispCons* cell = AsCons(list);
  // The callers have checked that the list is a cell. The head is compared by address, which works
  // because symbols are interned. (lambda) alone is refused, while (lambda ()) is accepted and
  // returns nil when called.
  if (cell->car.type() != LispType::Symbol || AsSymbol(cell->car) != m_lambda || cell->cdr.type() != LispType::Cons)
    Error(QCoreApplication::translate("Lisp", "bad function: %1").arg(LispPrinter::Shown(list, true)));
  LispCons* rest = AsCons(cell->cdr);
  return MakeFunction(QStringLiteral("LAMBDA"), rest->car, rest->cdr);
}

namespace {

// The forms of a special form, checked as a proper list.
std::vector<LispValue> Forms(const LispInterpreter& lisp, const LispValue& args, const char* name)
{
  std::vector<LispValue> forms;
  for (LispValue rest = args; !rest.isNil(); rest = AsCons(rest)->cdr) {
    if (rest.type() != LispType::Cons)
      lisp.Error(QCoreApplication::translate("Lisp", "bad argument list: %1").arg(QString::fromLatin1(name)));
    forms.push_back(AsCons(rest)->car);
  }
  return forms;
}

} // namespace

// The arguments arrive unevaluated, and each case decides what to evaluate and how often.
LispValue LispInterpreter::EvalSpecial(LispSpecial special, const LispValue& args)
{
  switch (special) {
  case LispSpecial::Quote:
  case LispSpecial::Function: {
    const std::vector<LispValue> forms = Forms(*this, args, special == LispSpecial::Quote ? "QUOTE" : "FUNCTION");
    if (forms.size() != 1)
      Error(special == LispSpecial::Quote ? QCoreApplication::translate("Lisp", "bad quote") : QCoreApplication::translate("Lisp", "bad function"));
    if (special == LispSpecial::Function && forms[0].type() == LispType::Cons)
      return FunctionFromList(forms[0]);
    // Gives the symbol's value at this moment, which is nil if nothing has been assigned.
    if (special == LispSpecial::Function && forms[0].type() == LispType::Symbol)
      return AsSymbol(forms[0])->value;
    return forms[0];
  }
  case LispSpecial::Setq: {
    // (setq name value [name value] ...)
    if (args.isNil())
      Error(QCoreApplication::translate("Lisp", "too few arguments: SETQ"));
    LispValue value;
    for (const LispValue* rest = &args; !rest->isNil();) {
      if (rest->type() != LispType::Cons || AsCons(*rest)->cdr.type() != LispType::Cons)
        Error(QCoreApplication::translate("Lisp", "too few arguments: SETQ"));
      const LispCons* name = AsCons(*rest);
      const LispCons* form = AsCons(name->cdr);
      if (name->car.type() != LispType::Symbol)
        BadArgument("symbolp", name->car);
      LispSymbol* symbol = AsSymbol(name->car);
      if (symbol->constant)
        Error(QCoreApplication::translate("Lisp", "attempt to set a constant: %1").arg(symbol->name));
      // Pairs are assigned one after another, so (setq a 1 b a) sets b to 1. If a later pair
      // fails, the earlier ones stay assigned.
      value = Eval(form->car);
      symbol->value = value;
      rest = &form->cdr;
    }
    return value;
  }
  case LispSpecial::Defun: {
    if (args.type() != LispType::Cons || AsCons(args)->car.type() != LispType::Symbol || AsCons(args)->cdr.type() != LispType::Cons)
      Error(QCoreApplication::translate("Lisp", "bad DEFUN syntax"));
    LispSymbol* name = AsSymbol(AsCons(args)->car);
    // A function stored under a special form's name could not be called by that name, as EvalList
    // goes by the mark first.
    if (name->constant || name->special != LispSpecial::None)
      Error(QCoreApplication::translate("Lisp", "attempt to redefine a protected symbol: %1").arg(name->name));
    LispCons* rest = AsCons(AsCons(args)->cdr);
    LispValue function = MakeFunction(name->name, rest->car, rest->cdr);
    static_cast<LispFunction*>(function.object())->code = LispCompiler::CompileBody(rest->cdr);
    // Assigned only after the function is built and compiled, so an error on the way leaves the
    // old definition in place.
    name->value = std::move(function);
    // Names are upper case already, so the prefix test needs one spelling: c:foo is stored as
    // C:FOO and the host is told FOO.
    if (name->name.startsWith(QLatin1String("C:")) && name->name.size() > 2 && m_host)
      m_host->DefineCommand(name->name.mid(2));
    return LispValue(name);
  }
  case LispSpecial::Lambda: {
    if (args.type() != LispType::Cons)
      Error(QCoreApplication::translate("Lisp", "bad LAMBDA syntax"));
    return MakeFunction(QStringLiteral("LAMBDA"), AsCons(args)->car, AsCons(args)->cdr);
  }
  case LispSpecial::If: {
    // (if test then [else])
    const LispCons* test = args.type() == LispType::Cons ? AsCons(args) : nullptr;
    const LispCons* then = test && test->cdr.type() == LispType::Cons ? AsCons(test->cdr) : nullptr;
    if (!then)
      Error(QCoreApplication::translate("Lisp", "too few arguments: IF"));
    const LispCons* otherwise = then->cdr.type() == LispType::Cons ? AsCons(then->cdr) : nullptr;
    // The shape is checked before the test is evaluated, so a malformed IF has no side effects.
    if ((otherwise && !otherwise->cdr.isNil()) || (!otherwise && !then->cdr.isNil()))
      Error(QCoreApplication::translate("Lisp", "too many arguments: IF"));
    if (!Eval(test->car).isNil())
      return Eval(then->car);
    return otherwise ? Eval(otherwise->car) : LispValue();
  }
  case LispSpecial::Cond: {
    for (LispValue rest = args; rest.type() == LispType::Cons; rest = AsCons(rest)->cdr) {
      const LispValue& clause = AsCons(rest)->car;
      if (clause.type() != LispType::Cons)
        Error(QCoreApplication::translate("Lisp", "bad COND clause: %1").arg(LispPrinter::Shown(clause, true)));
      LispValue test = Eval(AsCons(clause)->car);
      if (!test.isNil())
        return AsCons(clause)->cdr.isNil() ? test : Progn(AsCons(clause)->cdr);
    }
    return LispValue();
  }
  case LispSpecial::While: {
    if (args.type() != LispType::Cons)
      Error(QCoreApplication::translate("Lisp", "too few arguments: WHILE"));
    const LispValue test = AsCons(args)->car;
    const LispValue body = AsCons(args)->cdr;
    LispValue result;
    while (!Eval(test).isNil()) {
      result = Progn(body);
      // Tick runs only in EvalList, so a loop such as (while T) would not count a single step
      // without this.
      if (--m_breakCountdown <= 0)
        CheckBreak();
    }
    return result;
  }
  case LispSpecial::Repeat: {
    if (args.type() != LispType::Cons)
      Error(QCoreApplication::translate("Lisp", "too few arguments: REPEAT"));
    const LispValue count = Eval(AsCons(args)->car);
    // Only an integer is accepted, so 3.0 is an error. The count is evaluated once; zero or less
    // skips the body and gives nil.
    if (count.type() != LispType::Int)
      BadArgument("fixnump", count);
    const LispValue body = AsCons(args)->cdr;
    LispValue result;
    for (long long i = 0; i < count.integer(); ++i) {
      result = Progn(body);
      if (--m_breakCountdown <= 0)
        CheckBreak();
    }
    return result;
  }
  case LispSpecial::Foreach: {
    if (args.type() != LispType::Cons || AsCons(args)->car.type() != LispType::Symbol
        || AsCons(args)->cdr.type() != LispType::Cons)
      Error(QCoreApplication::translate("Lisp", "bad FOREACH syntax"));
    LispSymbol* variable = AsSymbol(AsCons(args)->car);
    if (variable->constant)
      Error(QCoreApplication::translate("Lisp", "attempt to set a constant: %1").arg(variable->name));
    LispCons* rest = AsCons(AsCons(args)->cdr);
    // Evaluated before the variable is bound, so the list expression still sees its outer value.
    // The copy keeps the list alive if the body assigns the variable it came from.
    const LispValue list = Eval(rest->car);
    if (!list.isList())
      BadArgument("listp", list);
    const LispValue body = rest->cdr;
    LispBinding binding(*this);
    // Saves the outer value once; each round then overwrites the variable directly, and the
    // binding puts the old value back at the end or when an error leaves the loop.
    binding.Bind(variable, LispValue());
    LispValue result;
    for (LispValue item = list; item.type() == LispType::Cons; item = AsCons(item)->cdr) {
      variable->value = AsCons(item)->car;
      result = Progn(body);
      if (--m_breakCountdown <= 0)
        CheckBreak();
    }
    return result;
  }
  case LispSpecial::Progn:
    return Progn(args);
  case LispSpecial::And: {
    for (LispValue rest = args; rest.type() == LispType::Cons; rest = AsCons(rest)->cdr)
      if (Eval(AsCons(rest)->car).isNil())
        return LispValue();
    // The result is T and not the last value, also for (and) without arguments.
    return True();
  }
  case LispSpecial::Or: {
    for (LispValue rest = args; rest.type() == LispType::Cons; rest = AsCons(rest)->cdr)
      if (!Eval(AsCons(rest)->car).isNil())
        return True();
    return LispValue();
  }
  case LispSpecial::None:
    break;
  }
  return LispValue();
}
