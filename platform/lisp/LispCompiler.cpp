#include "LispCompiler.h"

#include "LispInterpreter.h"

#include <QCoreApplication>

#include <array>
#include <new>
#include <vector>

namespace {

using Code = std::unique_ptr<LispCode>;
using Codes = std::vector<Code>;

// Forms nested deeper than this inside one body are left to the interpreter, which bounds its
// own recursion; the compiler's recursion stays small whatever list a program builds.
constexpr int kMaxNesting = 200;

LispValue RunAll(LispInterpreter& lisp, const Codes& codes)
{
  LispValue result;
  for (const Code& code : codes)
    result = code->Run(lisp);
  return result;
}

// A number, a string or nil: itself.
class ConstantCode final : public LispCode
{
public:
  explicit ConstantCode(LispValue value) : m_value(std::move(value)) {}
  LispValue Run(LispInterpreter&) const override { return m_value; }
  bool Test(LispInterpreter&) const override { return !m_value.isNil(); }

private:
  LispValue m_value;
};

// A variable: its symbol's value, whatever binding is current.
class VariableCode final : public LispCode
{
public:
  explicit VariableCode(LispSymbol* symbol) : m_symbol(symbol) {}
  LispValue Run(LispInterpreter&) const override { return m_symbol->value; }
  bool Test(LispInterpreter&) const override { return !m_symbol->value.isNil(); }

private:
  LispSymbol* m_symbol; // held by the body that the code was compiled from
};

// A form that the interpreter evaluates itself.
class InterpretedCode final : public LispCode
{
public:
  explicit InterpretedCode(LispValue form) : m_form(std::move(form)) {}
  LispValue Run(LispInterpreter& lisp) const override { return lisp.Eval(m_form); }

private:
  LispValue m_form;
};

// (quote x), and (function x) of anything but a symbol or a list.
class QuoteCode final : public LispCode
{
public:
  explicit QuoteCode(LispValue value) : m_value(std::move(value)) {}
  LispValue Run(LispInterpreter& lisp) const override
  {
    LispInterpreter::Level level(lisp);
    lisp.Tick();
    return m_value;
  }

private:
  LispValue m_value;
};

// (function name): the symbol's value.
class FunctionOfSymbolCode final : public LispCode
{
public:
  explicit FunctionOfSymbolCode(LispSymbol* symbol) : m_symbol(symbol) {}
  LispValue Run(LispInterpreter& lisp) const override
  {
    LispInterpreter::Level level(lisp);
    lisp.Tick();
    return m_symbol->value;
  }

private:
  LispSymbol* m_symbol;
};

[[noreturn]] void NoFunction(LispInterpreter& lisp, const LispSymbol* symbol)
{
  lisp.Error(QCoreApplication::translate("Lisp", "no function definition: %1").arg(symbol->name));
}

// The function is a value that the caller holds for the whole call.
LispValue Dispatch(LispInterpreter& lisp, const LispValue& function, const LispValue* args, int count)
{
  if (function.type() == LispType::Builtin)
    return lisp.CallBuiltin(static_cast<LispBuiltin*>(function.object()), args, count);
  if (function.type() == LispType::Function)
    return lisp.CallHeldFunction(static_cast<LispFunction*>(function.object()), args, count);
  return lisp.Apply(function, args, count);
}

// The evaluated arguments of a call, made in place in order; those made are destroyed again,
// also when a later one fails.
class ArgumentSlots
{
public:
  static constexpr int kSlots = 8;
  ArgumentSlots() = default;
  ArgumentSlots(const ArgumentSlots&) = delete;
  ArgumentSlots& operator=(const ArgumentSlots&) = delete;
  ~ArgumentSlots()
  {
    for (int i = 0; i < m_count; ++i)
      Data()[i].~LispValue();
  }
  void Add(LispInterpreter& lisp, const LispCode& code)
  {
    new (&Data()[m_count]) LispValue(code.Run(lisp));
    ++m_count;
  }
  LispValue* Data() { return std::launder(reinterpret_cast<LispValue*>(m_storage)); }

private:
  alignas(LispValue) unsigned char m_storage[kSlots * sizeof(LispValue)];
  int m_count = 0;
};

// Evaluates the arguments in order and calls the function found before them.
LispValue CallWith(LispInterpreter& lisp, const LispValue& function, const Codes& codes)
{
  const int count = int(codes.size());
  if (count <= ArgumentSlots::kSlots) {
    ArgumentSlots args;
    for (const Code& code : codes)
      args.Add(lisp, *code);
    return Dispatch(lisp, function, args.Data(), count);
  }
  std::vector<LispValue> args;
  args.reserve(codes.size());
  for (const Code& code : codes)
    args.push_back(code->Run(lisp));
  return Dispatch(lisp, function, args.data(), count);
}

// (name args...): the function is the symbol's value when the call runs.
class CallCode final : public LispCode
{
public:
  CallCode(LispSymbol* symbol, Codes args) : m_symbol(symbol), m_args(std::move(args)) {}
  LispValue Run(LispInterpreter& lisp) const override
  {
    LispInterpreter::Level level(lisp);
    lisp.Tick();
    const LispValue function = m_symbol->value;
    if (function.isNil())
      NoFunction(lisp, m_symbol);
    const int count = int(m_args.size());
    if (function.type() != LispType::Function || count > ArgumentSlots::kSlots)
      return CallWith(lisp, function, m_args);
    ArgumentSlots args;
    for (const Code& code : m_args)
      args.Add(lisp, *code);
    return lisp.CallHeldFunction(static_cast<LispFunction*>(function.object()), args.Data(), count);
  }

private:
  LispSymbol* m_symbol;
  Codes m_args;
};

// ((lambda ...) args...) and other calls whose function is itself a form.
class CallOfFormCode final : public LispCode
{
public:
  CallOfFormCode(Code head, Codes args) : m_head(std::move(head)), m_args(std::move(args)) {}
  LispValue Run(LispInterpreter& lisp) const override
  {
    LispInterpreter::Level level(lisp);
    lisp.Tick();
    const LispValue function = m_head->Run(lisp);
    return CallWith(lisp, function, m_args);
  }

private:
  Code m_head;
  Codes m_args;
};

// The built-ins worked out in place on integers.
enum class Op : std::uint8_t { Add, Subtract, Multiply, Less, Greater, LessEqual, GreaterEqual, Equal, AddOne, SubtractOne };

struct OpName
{
  const char* name;
  Op op;
  int arguments;
};

const OpName kOps[] = {
  {"+", Op::Add, 2},         {"-", Op::Subtract, 2},     {"*", Op::Multiply, 2},      {"<", Op::Less, 2},
  {">", Op::Greater, 2},     {"<=", Op::LessEqual, 2},   {">=", Op::GreaterEqual, 2}, {"=", Op::Equal, 2},
  {"1+", Op::AddOne, 1},     {"1-", Op::SubtractOne, 1},
};

// Integer arithmetic wraps around like the machine's, as the built-ins do.
long long Wrapped(unsigned long long v) { return static_cast<long long>(v); }

// An argument of an integer step: a variable or a constant is read in place, anything else run.
struct Operand
{
  LispSymbol* variable = nullptr;
  const LispCode* code = nullptr; // one of the step's arguments, which it owns
  LispValue constant;             // when there is neither a variable nor code

  // The value of a variable or a constant, where it is.
  const LispValue& InPlace() const { return variable ? variable->value : constant; }

  LispValue Value(LispInterpreter& lisp) const
  {
    if (variable)
      return variable->value;
    if (code)
      return code->Run(lisp);
    return constant;
  }
};

// (op a b) or (op a) of a built-in in kOps: while the symbol holds that built-in and the
// arguments are integers the result is made here; otherwise the built-in (or whatever the
// symbol holds now) is called as any function is.
class IntegerOpCode final : public LispCode
{
public:
  IntegerOpCode(LispSymbol* symbol, LispValue builtin, Op op, std::vector<Operand> operands, Codes args)
    : m_symbol(symbol), m_builtin(std::move(builtin)),
      m_func(static_cast<const LispBuiltin*>(m_builtin.object())->func), m_op(op),
      m_unary(operands.size() == 1), m_a(std::move(operands[0])), m_args(std::move(args))
  {
    if (!m_unary)
      m_b = std::move(operands[1]);
    m_inPlace = !m_a.code && !m_b.code;
  }

  LispValue Run(LispInterpreter& lisp) const override
  {
    LispInterpreter::Level level(lisp);
    lisp.Tick();
    if (!HoldsBuiltin())
      return CallOther(lisp);
    if (m_inPlace) {
      const LispValue& a = m_a.InPlace();
      const LispValue& b = m_unary ? a : m_b.InPlace();
      if (a.type() == LispType::Int && b.type() == LispType::Int)
        return OnIntegers(lisp, a.integer(), b.integer());
    }
    LispValue a = m_a.Value(lisp);
    if (m_unary) {
      if (a.type() == LispType::Int)
        return OnIntegers(lisp, a.integer(), 0);
      return m_func(lisp, &a, 1);
    }
    LispValue b = m_b.Value(lisp);
    if (a.type() == LispType::Int && b.type() == LispType::Int)
      return OnIntegers(lisp, a.integer(), b.integer());
    return CallBuiltin(lisp, std::move(a), std::move(b));
  }

  bool Test(LispInterpreter& lisp) const override { return TestInPlace(lisp); }

  // Test, for a step that runs it in place of a call through the table of virtual functions.
  [[gnu::always_inline]] bool TestInPlace(LispInterpreter& lisp) const
  {
    if (m_op < Op::Less || m_op > Op::Equal)
      return !Run(lisp).isNil();
    LispInterpreter::Level level(lisp);
    lisp.Tick();
    if (!HoldsBuiltin())
      return !CallOther(lisp).isNil();
    if (m_inPlace) {
      const LispValue& a = m_a.InPlace();
      const LispValue& b = m_b.InPlace();
      if (a.type() == LispType::Int && b.type() == LispType::Int)
        return Compare(a.integer(), b.integer());
    }
    LispValue a = m_a.Value(lisp);
    LispValue b = m_b.Value(lisp);
    if (a.type() == LispType::Int && b.type() == LispType::Int)
      return Compare(a.integer(), b.integer());
    return !CallBuiltin(lisp, std::move(a), std::move(b)).isNil();
  }

private:
  // The compiled code holds the built-in, so that the symbol holds that very object while it
  // has not been defined again.
  bool HoldsBuiltin() const
  {
    const LispValue& value = m_symbol->value;
    return value.type() == LispType::Builtin && value.object() == m_builtin.object();
  }

  // The result on two integers (the second one unused by the unary steps).
  LispValue OnIntegers(LispInterpreter& lisp, long long a, long long b) const
  {
    const auto x = static_cast<unsigned long long>(a), y = static_cast<unsigned long long>(b);
    switch (m_op) {
    case Op::Add: return LispValue::Int(Wrapped(x + y));
    case Op::Subtract: return LispValue::Int(Wrapped(x - y));
    case Op::Multiply: return LispValue::Int(Wrapped(x * y));
    case Op::AddOne: return LispValue::Int(Wrapped(x + 1));
    case Op::SubtractOne: return LispValue::Int(Wrapped(x - 1));
    default: return Compare(a, b) ? lisp.True() : LispValue();
    }
  }

  bool Compare(long long a, long long b) const
  {
    switch (m_op) {
    case Op::Less: return a < b;
    case Op::Greater: return a > b;
    case Op::LessEqual: return a <= b;
    case Op::GreaterEqual: return a >= b;
    default: return a == b;
    }
  }

  LispValue CallBuiltin(LispInterpreter& lisp, LispValue a, LispValue b) const
  {
    LispValue args[2] = {std::move(a), std::move(b)};
    return m_func(lisp, args, 2);
  }

  LispValue CallOther(LispInterpreter& lisp) const
  {
    const LispValue function = m_symbol->value;
    if (function.isNil())
      NoFunction(lisp, m_symbol);
    return CallWith(lisp, function, m_args);
  }

  LispSymbol* m_symbol;
  LispValue m_builtin;
  LispBuiltinFunc m_func;
  Op m_op;
  bool m_unary;
  bool m_inPlace; // no operand runs code: both are read where they are
  Operand m_a;
  Operand m_b; // none when unary
  Codes m_args; // the same arguments, for a call of whatever else the symbol holds
};

class PrognCode final : public LispCode
{
public:
  explicit PrognCode(Codes forms) : m_forms(std::move(forms)) {}
  LispValue Run(LispInterpreter& lisp) const override
  {
    LispInterpreter::Level level(lisp);
    lisp.Tick();
    return RunAll(lisp, m_forms);
  }

private:
  Codes m_forms;
};

// The forms of a function's body, which is no form of its own (no level).
class BodyCode final : public LispCode
{
public:
  explicit BodyCode(Codes forms) : m_forms(std::move(forms)) {}
  LispValue Run(LispInterpreter& lisp) const override { return RunAll(lisp, m_forms); }

private:
  Codes m_forms;
};

class SetqCode final : public LispCode
{
public:
  explicit SetqCode(std::vector<std::pair<LispSymbol*, Code>> pairs) : m_pairs(std::move(pairs)) {}
  LispValue Run(LispInterpreter& lisp) const override
  {
    LispInterpreter::Level level(lisp);
    lisp.Tick();
    LispValue value;
    for (const auto& [symbol, code] : m_pairs) {
      value = code->Run(lisp);
      symbol->value = value;
    }
    return value;
  }

private:
  std::vector<std::pair<LispSymbol*, Code>> m_pairs;
};

class IfCode final : public LispCode
{
public:
  IfCode(Code test, Code then, Code otherwise)
    : m_test(std::move(test)), m_then(std::move(then)), m_otherwise(std::move(otherwise)),
      m_integerTest(dynamic_cast<const IntegerOpCode*>(m_test.get()))
  {
  }
  LispValue Run(LispInterpreter& lisp) const override
  {
    LispInterpreter::Level level(lisp);
    lisp.Tick();
    if (m_integerTest ? m_integerTest->TestInPlace(lisp) : m_test->Test(lisp))
      return m_then->Run(lisp);
    return m_otherwise ? m_otherwise->Run(lisp) : LispValue();
  }

private:
  Code m_test;
  const IntegerOpCode* m_integerTest; // the test, when it is an integer step (a comparison, say)
  Code m_then;
  Code m_otherwise; // null when there is none
};

class CondCode final : public LispCode
{
public:
  struct Clause
  {
    Code test;
    Codes body; // empty: the clause's value is its test's
  };
  explicit CondCode(std::vector<Clause> clauses) : m_clauses(std::move(clauses)) {}
  LispValue Run(LispInterpreter& lisp) const override
  {
    LispInterpreter::Level level(lisp);
    lisp.Tick();
    for (const Clause& clause : m_clauses) {
      LispValue test = clause.test->Run(lisp);
      if (!test.isNil())
        return clause.body.empty() ? test : RunAll(lisp, clause.body);
    }
    return LispValue();
  }

private:
  std::vector<Clause> m_clauses;
};

class WhileCode final : public LispCode
{
public:
  WhileCode(Code test, Codes body) : m_test(std::move(test)), m_body(std::move(body)) {}
  LispValue Run(LispInterpreter& lisp) const override
  {
    LispInterpreter::Level level(lisp);
    lisp.Tick();
    LispValue result;
    while (m_test->Test(lisp)) {
      result = RunAll(lisp, m_body);
      lisp.Tick();
    }
    return result;
  }

private:
  Code m_test;
  Codes m_body;
};

class RepeatCode final : public LispCode
{
public:
  RepeatCode(Code count, Codes body) : m_count(std::move(count)), m_body(std::move(body)) {}
  LispValue Run(LispInterpreter& lisp) const override
  {
    LispInterpreter::Level level(lisp);
    lisp.Tick();
    const LispValue count = m_count->Run(lisp);
    if (count.type() != LispType::Int)
      lisp.BadArgument("fixnump", count);
    LispValue result;
    for (long long i = 0; i < count.integer(); ++i) {
      result = RunAll(lisp, m_body);
      lisp.Tick();
    }
    return result;
  }

private:
  Code m_count;
  Codes m_body;
};

class ForeachCode final : public LispCode
{
public:
  ForeachCode(LispSymbol* variable, Code list, Codes body)
    : m_variable(variable), m_list(std::move(list)), m_body(std::move(body))
  {
  }
  LispValue Run(LispInterpreter& lisp) const override
  {
    LispInterpreter::Level level(lisp);
    lisp.Tick();
    const LispValue list = m_list->Run(lisp);
    if (!list.isList())
      lisp.BadArgument("listp", list);
    LispBinding binding(lisp);
    binding.Bind(m_variable, LispValue());
    LispValue result;
    for (LispValue item = list; item.type() == LispType::Cons; item = AsCons(item)->cdr) {
      m_variable->value = AsCons(item)->car;
      result = RunAll(lisp, m_body);
      lisp.Tick();
    }
    return result;
  }

private:
  LispSymbol* m_variable;
  Code m_list;
  Codes m_body;
};

class AndOrCode final : public LispCode
{
public:
  AndOrCode(bool isAnd, Codes forms) : m_and(isAnd), m_forms(std::move(forms)) {}
  LispValue Run(LispInterpreter& lisp) const override
  {
    LispInterpreter::Level level(lisp);
    lisp.Tick();
    for (const Code& form : m_forms)
      if (form->Test(lisp) != m_and)
        return m_and ? LispValue() : lisp.True();
    return m_and ? lisp.True() : LispValue();
  }

private:
  bool m_and;
  Codes m_forms;
};

const LispCons* ConsOrNull(const LispValue& v) { return v.type() == LispType::Cons ? AsCons(v) : nullptr; }

// The items of a proper list; false for a dotted one.
bool Items(const LispValue& list, std::vector<LispValue>& items)
{
  const LispValue* rest = &list;
  for (; rest->type() == LispType::Cons; rest = &AsCons(*rest)->cdr)
    items.push_back(AsCons(*rest)->car);
  return rest->isNil();
}

class Compiler
{
public:
  Code Form(const LispValue& form, int nesting)
  {
    switch (form.type()) {
    case LispType::Symbol:
      return std::make_unique<VariableCode>(AsSymbol(form));
    case LispType::Cons:
      if (nesting > kMaxNesting)
        return std::make_unique<InterpretedCode>(form);
      return List(form, nesting + 1);
    default:
      return std::make_unique<ConstantCode>(form);
    }
  }

  // The forms of a list, up to its first cell that is not a cons (as the interpreter runs them).
  Codes Forms(const LispValue& list, int nesting)
  {
    Codes codes;
    for (const LispValue* rest = &list; rest->type() == LispType::Cons; rest = &AsCons(*rest)->cdr)
      codes.push_back(Form(AsCons(*rest)->car, nesting));
    return codes;
  }

private:
  Code List(const LispValue& form, int nesting)
  {
    const LispCons* cell = AsCons(form);
    if (cell->car.type() == LispType::Symbol && AsSymbol(cell->car)->special != LispSpecial::None)
      if (Code code = Special(AsSymbol(cell->car)->special, cell->cdr, nesting))
        return code;
    if (cell->car.type() == LispType::Symbol && AsSymbol(cell->car)->special != LispSpecial::None)
      return std::make_unique<InterpretedCode>(form);
    std::vector<LispValue> items;
    if (!Items(cell->cdr, items))
      return std::make_unique<InterpretedCode>(form); // the interpreter's "bad argument list"
    Codes args;
    args.reserve(items.size());
    for (const LispValue& item : items)
      args.push_back(Form(item, nesting));
    if (cell->car.type() != LispType::Symbol)
      return std::make_unique<CallOfFormCode>(Form(cell->car, nesting), std::move(args));
    LispSymbol* symbol = AsSymbol(cell->car);
    if (symbol->value.type() == LispType::Builtin) {
      const auto* builtin = static_cast<const LispBuiltin*>(symbol->value.object());
      const int count = int(items.size());
      for (const OpName& op : kOps)
        if (builtin->func && !builtin->native && op.arguments == count && builtin->name == QLatin1String(op.name)
            && builtin->minArgs <= count && (builtin->maxArgs < 0 || builtin->maxArgs >= count)) {
          std::vector<Operand> operands(items.size());
          for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].type() == LispType::Symbol)
              operands[i].variable = AsSymbol(items[i]);
            else if (items[i].type() == LispType::Cons)
              operands[i].code = args[i].get();
            else
              operands[i].constant = items[i];
          }
          return std::make_unique<IntegerOpCode>(symbol, symbol->value, op.op, std::move(operands), std::move(args));
        }
    }
    return std::make_unique<CallCode>(symbol, std::move(args));
  }

  // A special form, compiled when it is well formed; null to leave it to the interpreter.
  Code Special(LispSpecial special, const LispValue& args, int nesting)
  {
    switch (special) {
    case LispSpecial::Quote:
    case LispSpecial::Function: {
      std::vector<LispValue> items;
      if (!Items(args, items) || items.size() != 1)
        return nullptr;
      if (special == LispSpecial::Function && items[0].type() == LispType::Cons)
        return nullptr; // a lambda: a new function each time
      if (special == LispSpecial::Function && items[0].type() == LispType::Symbol)
        return std::make_unique<FunctionOfSymbolCode>(AsSymbol(items[0]));
      return std::make_unique<QuoteCode>(items[0]);
    }
    case LispSpecial::Setq: {
      if (args.isNil())
        return nullptr;
      std::vector<std::pair<LispSymbol*, Code>> pairs;
      for (const LispValue* rest = &args; !rest->isNil();) {
        const LispCons* name = ConsOrNull(*rest);
        const LispCons* value = name ? ConsOrNull(name->cdr) : nullptr;
        if (!value || name->car.type() != LispType::Symbol || AsSymbol(name->car)->constant)
          return nullptr;
        pairs.emplace_back(AsSymbol(name->car), Form(value->car, nesting));
        rest = &value->cdr;
      }
      return std::make_unique<SetqCode>(std::move(pairs));
    }
    case LispSpecial::If: {
      const LispCons* test = ConsOrNull(args);
      const LispCons* then = test ? ConsOrNull(test->cdr) : nullptr;
      if (!then)
        return nullptr;
      const LispCons* otherwise = ConsOrNull(then->cdr);
      if ((otherwise && !otherwise->cdr.isNil()) || (!otherwise && !then->cdr.isNil()))
        return nullptr;
      return std::make_unique<IfCode>(Form(test->car, nesting), Form(then->car, nesting),
                                      otherwise ? Form(otherwise->car, nesting) : nullptr);
    }
    case LispSpecial::Cond: {
      std::vector<CondCode::Clause> clauses;
      for (const LispValue* rest = &args; rest->type() == LispType::Cons; rest = &AsCons(*rest)->cdr) {
        const LispCons* clause = ConsOrNull(AsCons(*rest)->car);
        if (!clause)
          return nullptr; // the interpreter's "bad COND clause", once reached
        clauses.push_back({Form(clause->car, nesting), Forms(clause->cdr, nesting)});
      }
      return std::make_unique<CondCode>(std::move(clauses));
    }
    case LispSpecial::While:
    case LispSpecial::Repeat: {
      const LispCons* cell = ConsOrNull(args);
      if (!cell)
        return nullptr;
      if (special == LispSpecial::While)
        return std::make_unique<WhileCode>(Form(cell->car, nesting), Forms(cell->cdr, nesting));
      return std::make_unique<RepeatCode>(Form(cell->car, nesting), Forms(cell->cdr, nesting));
    }
    case LispSpecial::Foreach: {
      const LispCons* cell = ConsOrNull(args);
      const LispCons* rest = cell ? ConsOrNull(cell->cdr) : nullptr;
      if (!rest || cell->car.type() != LispType::Symbol || AsSymbol(cell->car)->constant)
        return nullptr;
      return std::make_unique<ForeachCode>(AsSymbol(cell->car), Form(rest->car, nesting), Forms(rest->cdr, nesting));
    }
    case LispSpecial::Progn:
      return std::make_unique<PrognCode>(Forms(args, nesting));
    case LispSpecial::And:
    case LispSpecial::Or:
      return std::make_unique<AndOrCode>(special == LispSpecial::And, Forms(args, nesting));
    case LispSpecial::Defun:
    case LispSpecial::Lambda:
    case LispSpecial::None:
      break;
    }
    return nullptr;
  }
};

} // namespace

std::shared_ptr<const LispCode> LispCompiler::CompileBody(const LispValue& body)
{
  Compiler compiler;
  Codes forms = compiler.Forms(body, 0);
  if (forms.size() == 1)
    return std::shared_ptr<const LispCode>(std::move(forms.front()));
  return std::make_shared<BodyCode>(std::move(forms));
}
