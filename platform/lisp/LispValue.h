#pragma once
#include <functional>
// LispValue: one value of the LISP engine. Integers and reals are held in the value itself;
// strings, symbols, conses and functions are heap objects with an intrusive reference count.
// Lists cannot be changed once built and variables are bound dynamically (no closures), so no
// cycle can form between counted objects; freeing never recurses, so lists of any length and
// depth are freed without exhausting the stack.
#include <QString>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

enum class LispType : std::uint8_t { Nil, Int, Real, String, Symbol, Cons, Builtin, Function };

// What a LISP evaluation throws on every problem: the message shown to the user, and whether
// the user's break stopped it.
struct LispError
{
  QString message;
  bool cancelled = false;
  // The file that LOAD was asked for could not be read (a missing file, say): LOAD with a
  // second argument answers that argument instead.
  bool fileNotLoaded = false;
  // The program's *error* function was called for this error (and is not called again); when
  // it returned, it has told the user what it wanted to, and the error shows no message.
  bool handled = false;
  bool quiet = false;
  // Where in a loaded file the form that failed begins ("file, line N"), when it was loaded.
  QString where;
};

// The memory held by the strings and list cells of the LISP programs of the process.
// A runaway program (a string doubled for ever, a list grown in an endless loop) is stopped
// with a LISP error long before it puts the machine's memory at risk, and leaves room for the
// next expression: each outermost evaluation may always take kReserve more than what earlier
// ones left held, up to kLimit + kReserve in all.
namespace LispHeap {
// 1 GiB: some 20 million list cells. A real program's data is far smaller: a list of a
// million points takes some 200 MB.
inline constexpr std::size_t kLimit = std::size_t(1) << 30;
inline constexpr std::size_t kReserve = std::size_t(64) << 20;
// The longest string: 64 Mi characters (128 MB), more than the largest file LOAD reads holds.
inline constexpr qsizetype kMaxStringLength = qsizetype(1) << 26;

extern std::atomic<std::size_t> used;
extern std::atomic<std::size_t> ceiling;

[[noreturn]] void Exhausted(std::size_t bytes);
inline void Take(std::size_t bytes)
{
  const std::size_t now = used.load(std::memory_order_relaxed);
  const std::size_t most = ceiling.load(std::memory_order_relaxed);
  if (now > most || bytes > most - now)
    Exhausted(bytes);
  used.fetch_add(bytes, std::memory_order_relaxed);
}
inline void Give(std::size_t bytes) { used.fetch_sub(bytes, std::memory_order_relaxed); }
// Called as an outermost evaluation starts: sets how far it may go.
void StartEvaluation();
// Refuses a string of this many characters before it is built.
void CheckStringLength(qsizetype length);
} // namespace LispHeap

class LispCode;
class LispInterpreter;
class LispValue;

struct LispObject
{
  explicit LispObject(LispType t) : type(t) {}
  int refs = 0;
  LispType type;
};

// Frees an object whose count reached zero, and everything only it held, without recursion.
void LispFree(LispObject* object);

class LispValue
{
public:
  LispValue() : m_type(LispType::Nil), m_int(0) {}
  static LispValue Int(long long v)
  {
    LispValue x;
    x.m_type = LispType::Int;
    x.m_int = v;
    return x;
  }
  static LispValue Real(double v)
  {
    LispValue x;
    x.m_type = LispType::Real;
    x.m_real = v;
    return x;
  }
  explicit LispValue(LispObject* object) : m_type(object->type), m_obj(object) { ++object->refs; }

  LispValue(const LispValue& o) : m_type(o.m_type), m_int(o.m_int)
  {
    if (isObject())
      ++m_obj->refs;
  }
  LispValue(LispValue&& o) noexcept : m_type(o.m_type), m_int(o.m_int)
  {
    o.m_type = LispType::Nil;
  }
  LispValue& operator=(const LispValue& o)
  {
    LispValue copy(o);
    swap(copy);
    return *this;
  }
  LispValue& operator=(LispValue&& o) noexcept
  {
    LispValue moved(std::move(o));
    swap(moved);
    return *this;
  }
  ~LispValue()
  {
    if (isObject() && --m_obj->refs == 0)
      LispFree(m_obj);
  }
  void swap(LispValue& o) noexcept
  {
    std::swap(m_type, o.m_type);
    std::swap(m_int, o.m_int);
  }

  LispType type() const { return m_type; }
  bool isNil() const { return m_type == LispType::Nil; }
  bool isObject() const { return m_type > LispType::Real; }
  bool isNumber() const { return m_type == LispType::Int || m_type == LispType::Real; }
  bool isList() const { return m_type == LispType::Nil || m_type == LispType::Cons; }
  long long integer() const { return m_int; }
  double real() const { return m_real; }
  double number() const { return m_type == LispType::Int ? double(m_int) : m_real; }
  LispObject* object() const { return m_obj; }
  // Takes the object out without releasing it (the caller owns the reference).
  LispObject* detach()
  {
    LispObject* o = isObject() ? m_obj : nullptr;
    m_type = LispType::Nil;
    return o;
  }

private:
  LispType m_type;
  union {
    long long m_int;
    double m_real;
    LispObject* m_obj;
  };
};

struct LispString : LispObject
{
  explicit LispString(QString t) : LispObject(LispType::String), text(std::move(t))
  {
    LispHeap::CheckStringLength(text.size());
    counted = sizeof(LispString) + 32 + std::size_t(text.capacity()) * sizeof(QChar);
    LispHeap::Take(counted);
  }
  ~LispString() { LispHeap::Give(counted); }
  LispString(const LispString&) = delete;
  LispString& operator=(const LispString&) = delete;
  QString text;
  std::size_t counted = 0; // bytes counted against the LISP heap's limit
};

// A symbol's special-form code: 0 for an ordinary symbol.
enum class LispSpecial : std::uint8_t {
  None, Quote, Function, Setq, Defun, Lambda, If, Cond, While, Repeat, Foreach, Progn, And, Or
};

struct LispSymbol : LispObject
{
  explicit LispSymbol(QString n) : LispObject(LispType::Symbol), name(std::move(n)) {}
  QString name;
  LispValue value;
  LispSpecial special = LispSpecial::None;
  bool constant = false;
};

struct LispCons : LispObject
{
  // The cell and the allocator's word beside it.
  static constexpr std::size_t kCounted = sizeof(LispObject) + 2 * sizeof(LispValue) + 8;
  LispCons(LispValue a, LispValue d) : LispObject(LispType::Cons), car(std::move(a)), cdr(std::move(d))
  {
    LispHeap::Take(kCounted);
  }
  ~LispCons() { LispHeap::Give(kCounted); }
  LispCons(const LispCons&) = delete;
  LispCons& operator=(const LispCons&) = delete;
  LispValue car;
  LispValue cdr;
};

// A built-in function: receives its evaluated arguments.
typedef LispValue (*LispBuiltinFunc)(LispInterpreter& lisp, const LispValue* args, int count);
// A function that the program adds at run time (an add-on library's), with what it needs.
typedef std::function<LispValue(LispInterpreter& lisp, const LispValue* args, int count)> LispNativeFunc;

struct LispBuiltin : LispObject
{
  LispBuiltin(QString n, LispBuiltinFunc f, int min, int max)
    : LispObject(LispType::Builtin), name(std::move(n)), func(f), minArgs(min), maxArgs(max)
  {
  }
  QString name;
  LispBuiltinFunc func;
  LispNativeFunc native; // used in place of func when set
  int minArgs;
  int maxArgs; // -1: any number
};

// A function defined with defun or lambda: parameters, local variables and body. A defun's
// body is compiled when it is defined, a lambda's on its second call (a lambda made again for
// each item of a list runs once and is not worth compiling).
struct LispFunction : LispObject
{
  LispFunction() : LispObject(LispType::Function) {}
  QString name;
  std::vector<LispSymbol*> params;
  std::vector<LispSymbol*> locals;
  LispValue body; // list of forms
  std::shared_ptr<const LispCode> code; // the body compiled, once made
  int calls = 0; // calls before the body was compiled
};

inline LispCons* AsCons(const LispValue& v) { return static_cast<LispCons*>(v.object()); }
inline LispSymbol* AsSymbol(const LispValue& v) { return static_cast<LispSymbol*>(v.object()); }
inline LispString* AsString(const LispValue& v) { return static_cast<LispString*>(v.object()); }

inline LispValue MakeCons(LispValue a, LispValue d) { return LispValue(new LispCons(std::move(a), std::move(d))); }
inline LispValue MakeString(const QString& s) { return LispValue(new LispString(s)); }
