/*
 * Implements the interpreter's built-in functions for arithmetic, comparison, strings, points,
 * lists and the host program, and binds them to their Lisp names. A built-in gets the interpreter,
 * a pointer to its arguments and their count, and returns a LispValue; a default-constructed one
 * is nil. Small helpers check argument types and report a mismatch through BadArgument, and the
 * code after such a call relies on it not returning. Register passes the table of names, functions
 * and argument limits to the interpreter, and the functions index their arguments relying on those
 * limits. Variables, commands and output go through Host(), which may be null.
 */
#include "LispBuiltins.h"

#include "CFxUnitsFormatter.h"

#include "LispInterpreter.h"
#include "LispListBuilder.h"
#include "LispListItems.h"
#include "LispPrinter.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using Args = const LispValue*;

// Accepts integers and reals alike and gives the value as a double. Some callers use it just for
// the type check and then read the argument themselves, so that an integer is not forced through a
// double.
double Num(LispInterpreter& lisp, const LispValue& v)
{
  if (!v.isNumber())
    lisp.BadArgument("numberp", v);
  return v.number();
}

// Stricter than Num: a real is refused even when it is whole, so 2.0 does not pass for 2.
long long Int(LispInterpreter& lisp, const LispValue& v)
{
  if (v.type() != LispType::Int)
    lisp.BadArgument("fixnump", v);
  return v.integer();
}

// The reference points into the string object held by v, so it must not be used after that object
// is gone.
const QString& Str(LispInterpreter& lisp, const LispValue& v)
{
  if (v.type() != LispType::String)
    lisp.BadArgument("stringp", v);
  return AsString(v)->text;
}

LispValue Bool(LispInterpreter& lisp, bool b) { return b ? lisp.True() : LispValue(); }

// Checks that every argument is a number; true when one of them is a real.
bool AnyReal(LispInterpreter& lisp, Args a, int n)
{
  bool real = false;
  for (int i = 0; i < n; ++i) {
    // Called for its check alone. It runs for every argument, also after a real has been found, so
    // a later non-number is still reported.
    Num(lisp, a[i]);
    real = real || a[i].type() == LispType::Real;
  }
  return real;
}

void CheckList(LispInterpreter& lisp, const LispValue& v)
{
  if (!v.isList())
    lisp.BadArgument("listp", v);
}

// Integer arithmetic wraps around like the machine's, without undefined behaviour.
long long Wrap(unsigned long long v) { return static_cast<long long>(v); }

// Works on unsigned values because signed overflow is undefined in C++, while unsigned arithmetic
// wraps. Any op other than '+' and '-' multiplies, so division must be handled by the caller.
long long IntOp(long long r, long long v, char op)
{
  switch (op) {
  case '+': return Wrap(static_cast<unsigned long long>(r) + static_cast<unsigned long long>(v));
  case '-': return Wrap(static_cast<unsigned long long>(r) - static_cast<unsigned long long>(v));
  default: return Wrap(static_cast<unsigned long long>(r) * static_cast<unsigned long long>(v));
  }
}

// Folds the arguments from left to right. The kind of arithmetic is chosen once for the whole
// call: one real among the arguments makes every step real. So (/ 7 2) is 3, and (/ 7 2 2.0) is
// 7.0 / 2 / 2.0 = 1.75, not 3 / 2.0. A single argument is negated by '-' and returned as it is by
// the other operations.
LispValue Arith(LispInterpreter& lisp, Args a, int n, char op)
{
  // The common case first: two integers, no division.
  if (n == 2 && op != '/' && a[0].type() == LispType::Int && a[1].type() == LispType::Int)
    return LispValue::Int(IntOp(a[0].integer(), a[1].integer(), op));
  if (n == 0)
    return LispValue::Int(0);
  // Also the type check for the whole call; the unchecked reads of integer() and number() below
  // depend on it.
  const bool real = AnyReal(lisp, a, n);
  if (!real) {
    long long r = a[0].integer();
    if (n == 1 && op == '-')
      return LispValue::Int(Wrap(0ULL - static_cast<unsigned long long>(r)));
    for (int i = 1; i < n; ++i) {
      const long long v = a[i].integer();
      if (op != '/') {
        r = IntOp(r, v, op);
        continue;
      }
      if (v == 0)
        lisp.Error(QCoreApplication::translate("Lisp", "divide by zero"));
      // The smallest integer divided by -1 has no 64-bit result and can trap on some processors,
      // so it is given the wrapped value, which is the smallest integer itself.
      r = r == INT64_MIN && v == -1 ? INT64_MIN : r / v;
    }
    return LispValue::Int(r);
  }
  double r = a[0].number();
  if (n == 1 && op == '-')
    return LispValue::Real(-r);
  for (int i = 1; i < n; ++i) {
    const double v = a[i].number();
    switch (op) {
    case '+': r += v; break;
    case '-': r -= v; break;
    case '*': r *= v; break;
    case '/':
      // Tested here too, since a real division by zero would otherwise yield an infinity or NaN
      // instead of a Lisp error.
      if (v == 0.0)
        lisp.Error(QCoreApplication::translate("Lisp", "divide by zero"));
      r /= v;
      break;
    }
  }
  return LispValue::Real(r);
}

LispValue Plus(LispInterpreter& l, Args a, int n) { return Arith(l, a, n, '+'); }
LispValue Minus(LispInterpreter& l, Args a, int n) { return Arith(l, a, n, '-'); }
// The empty product is 1, whereas Arith gives 0 for no arguments, so this case is settled before
// the call.
LispValue Times(LispInterpreter& l, Args a, int n) { return n == 0 ? LispValue::Int(1) : Arith(l, a, n, '*'); }
LispValue Divide(LispInterpreter& l, Args a, int n) { return Arith(l, a, n, '/'); }

// Integers take the short way. Reals go through Arith, which also reports an argument that is not
// a number.
LispValue OnePlus(LispInterpreter& l, Args a, int)
{
  if (a[0].type() == LispType::Int)
    return LispValue::Int(IntOp(a[0].integer(), 1, '+'));
  LispValue args[2] = {a[0], LispValue::Int(1)};
  return Arith(l, args, 2, '+');
}

LispValue OneMinus(LispInterpreter& l, Args a, int)
{
  if (a[0].type() == LispType::Int)
    return LispValue::Int(IntOp(a[0].integer(), 1, '-'));
  LispValue args[2] = {a[0], LispValue::Int(1)};
  return Arith(l, args, 2, '-');
}

// Takes remainders from left to right: (rem 17 10 4) is 17 % 10 = 7, then 7 % 4 = 3. The result
// has the sign of the dividend in both branches, so (rem -7 3) is -1. A single argument comes back
// unchanged.
LispValue Rem(LispInterpreter& l, Args a, int n)
{
  const bool real = AnyReal(l, a, n);
  if (!real) {
    long long r = a[0].integer();
    for (int i = 1; i < n; ++i) {
      if (a[i].integer() == 0)
        l.Error(QCoreApplication::translate("Lisp", "divide by zero"));
      // Any integer leaves 0 when divided by -1. Answering that directly avoids the smallest
      // integer % -1, which overflows in C++.
      r = a[i].integer() == -1 ? 0 : r % a[i].integer();
    }
    return LispValue::Int(r);
  }
  double r = a[0].number();
  for (int i = 1; i < n; ++i) {
    if (a[i].number() == 0.0)
      l.Error(QCoreApplication::translate("Lisp", "divide by zero"));
    r = std::fmod(r, a[i].number());
  }
  return LispValue::Real(r);
}

// Bitwise and / or of integers; with no argument the identity of the operation.
LispValue LogAnd(LispInterpreter& l, Args a, int n)
{
  // Has all bits set, so the first argument passes through the first "and" unchanged.
  long long r = -1;
  for (int i = 0; i < n; ++i)
    r &= Int(l, a[i]);
  return LispValue::Int(n == 0 ? 0 : r);
}

LispValue LogIor(LispInterpreter& l, Args a, int n)
{
  long long r = 0;
  for (int i = 0; i < n; ++i)
    r |= Int(l, a[i]);
  return LispValue::Int(r);
}

// The integer is negated as an unsigned value, so the smallest integer, which has no positive
// counterpart, wraps to itself instead of overflowing.
LispValue Abs(LispInterpreter& l, Args a, int)
{
  Num(l, a[0]);
  if (a[0].type() == LispType::Int)
    return LispValue::Int(a[0].integer() < 0 ? Wrap(0ULL - static_cast<unsigned long long>(a[0].integer())) : a[0].integer());
  return LispValue::Real(std::fabs(a[0].real()));
}

// Remembers the index of the best argument so far. The comparison is strict, so the first of equal
// arguments wins. One real among the arguments makes the result real even when an integer wins:
// (max 3 2.5) is 3.0.
LispValue MinMax(LispInterpreter& l, Args a, int n, bool max)
{
  const bool real = AnyReal(l, a, n);
  int best = 0;
  for (int i = 1; i < n; ++i)
    if (max ? a[i].number() > a[best].number() : a[i].number() < a[best].number())
      best = i;
  return real ? LispValue::Real(a[best].number()) : a[best];
}
LispValue Min(LispInterpreter& l, Args a, int n) { return MinMax(l, a, n, false); }
LispValue Max(LispInterpreter& l, Args a, int n) { return MinMax(l, a, n, true); }

// Cuts towards zero, so -2.7 becomes -2. An integer is returned before the range test and never
// makes the trip through a double, which could not hold a large one exactly.
LispValue Fix(LispInterpreter& l, Args a, int)
{
  const double v = Num(l, a[0]);
  if (a[0].type() == LispType::Int)
    return a[0];
  // Converting a double outside the range of long long is undefined. The limit lies just below
  // 2^63, about 9.223e18; infinities and NaN are caught by isfinite.
  if (!std::isfinite(v) || std::fabs(v) > 9.2e18)
    l.Error(QCoreApplication::translate("Lisp", "bad argument type: fixable number: %1").arg(l.Print(a[0], true)));
  return LispValue::Int(static_cast<long long>(std::trunc(v)));
}

LispValue Float(LispInterpreter& l, Args a, int) { return LispValue::Real(Num(l, a[0])); }

LispValue Sqrt(LispInterpreter& l, Args a, int)
{
  const double v = Num(l, a[0]);
  if (v < 0)
    l.Error(QCoreApplication::translate("Lisp", "function undefined for argument: %1").arg(l.Print(a[0], true)));
  return LispValue::Real(std::sqrt(v));
}
LispValue Sin(LispInterpreter& l, Args a, int) { return LispValue::Real(std::sin(Num(l, a[0]))); }
LispValue Cos(LispInterpreter& l, Args a, int) { return LispValue::Real(std::cos(Num(l, a[0]))); }
LispValue Atan(LispInterpreter& l, Args a, int n)
{
  // With two arguments the signs of both choose the quadrant: (atan 1 -1) is about 2.356, while
  // (atan -1) is about -0.785. The first argument is the y part.
  return LispValue::Real(n == 2 ? std::atan2(Num(l, a[0]), Num(l, a[1])) : std::atan(Num(l, a[0])));
}

// Comparison of numbers with numbers and strings with strings.
int Compare(LispInterpreter& l, const LispValue& x, const LispValue& y)
{
  // Two integers are compared as integers, because doubles would make neighbouring values beyond
  // 2^53 look equal.
  if (x.isNumber() && y.isNumber()) {
    if (x.type() == LispType::Int && y.type() == LispType::Int)
      return x.integer() < y.integer() ? -1 : (x.integer() > y.integer() ? 1 : 0);
    const double dx = x.number(), dy = y.number();
    return dx < dy ? -1 : (dx > dy ? 1 : 0);
  }
  // QString::compare promises just the sign of its result, so callers must test for below, equal
  // to or above zero and not for -1 or 1.
  if (x.type() == LispType::String && y.type() == LispType::String)
    return AsString(x)->text.compare(AsString(y)->text);
  // The first operand decides what is expected. If it is a number or a string, the second is
  // blamed for not matching: for "a" and 1 the report is stringp with 1. If the first is neither,
  // it is blamed itself with numberp. No value is returned after this, so BadArgument must not
  // come back.
  l.BadArgument(x.isNumber() || x.type() == LispType::String ? (x.isNumber() ? "numberp" : "stringp") : "numberp",
                x.isNumber() || x.type() == LispType::String ? y : x);
}

// Tests neighbouring pairs, so (< 1 2 3) asks 1 < 2 and then 2 < 3. The predicate ok receives the
// sign from Compare. The first pair that fails ends the walk with nil, and the arguments after it
// are not looked at, not even for their type.
template <typename Ok>
LispValue Chain(LispInterpreter& l, Args a, int n, Ok ok)
{
  if (n == 2 && a[0].type() == LispType::Int && a[1].type() == LispType::Int) {
    const long long x = a[0].integer(), y = a[1].integer();
    return Bool(l, ok(x < y ? -1 : (x > y ? 1 : 0)));
  }
  for (int i = 0; i + 1 < n; ++i)
    if (!ok(Compare(l, a[i], a[i + 1])))
      return LispValue();
  // A lone argument has no neighbour; comparing it with itself serves to report one that is
  // neither a number nor a string.
  if (n == 1)
    Compare(l, a[0], a[0]);
  return l.True();
}
LispValue NumEq(LispInterpreter& l, Args a, int n) { return Chain(l, a, n, [](int c) { return c == 0; }); }
LispValue Less(LispInterpreter& l, Args a, int n) { return Chain(l, a, n, [](int c) { return c < 0; }); }
LispValue Greater(LispInterpreter& l, Args a, int n) { return Chain(l, a, n, [](int c) { return c > 0; }); }
LispValue LessEq(LispInterpreter& l, Args a, int n) { return Chain(l, a, n, [](int c) { return c <= 0; }); }
LispValue GreaterEq(LispInterpreter& l, Args a, int n) { return Chain(l, a, n, [](int c) { return c >= 0; }); }
// Like Chain, this looks at neighbours alone: (/= 1 2 1) is T although the first and last are
// equal.
LispValue NotEq(LispInterpreter& l, Args a, int n)
{
  for (int i = 0; i + 1 < n; ++i)
    if (Compare(l, a[i], a[i + 1]) == 0)
      return LispValue();
  return l.True();
}

// Numbers are the same if type and value agree, so 1 and 1.0 differ. Other values except nil must
// be the very same object: two strings built separately differ even with the same text. Equal is
// the looser test.
bool Eq(const LispValue& x, const LispValue& y)
{
  if (x.type() != y.type())
    return false;
  switch (x.type()) {
  case LispType::Nil: return true;
  case LispType::Int: return x.integer() == y.integer();
  case LispType::Real: return x.real() == y.real();
  default: return x.object() == y.object();
  }
}

// Structural equality; nesting deeper than the printer's limit counts as different.
bool Equal(const LispValue& x, const LispValue& y, int depth = 0)
{
  if (depth > LispPrinter::kMaxNesting)
    return false;
  // Comes before the type test so that an integer can equal a real: 1 and 1.0 are equal here,
  // unlike in Eq.
  if (x.isNumber() && y.isNumber())
    return x.number() == y.number();
  if (x.type() != y.type())
    return false;
  if (x.type() == LispType::String)
    return AsString(x)->text == AsString(y)->text;
  if (x.type() != LispType::Cons)
    return Eq(x, y);
  LispValue p = x, q = y;
  // Walks along the cdrs in a loop and recurses for the cars, so the depth grows with nesting and
  // not with the length of a list.
  while (p.type() == LispType::Cons && q.type() == LispType::Cons) {
    if (!Equal(AsCons(p)->car, AsCons(q)->car, depth + 1))
      return false;
    p = LispValue(AsCons(p)->cdr);
    q = LispValue(AsCons(q)->cdr);
  }
  // At least one side is no longer a cons here. This settles lists of different length, where a
  // cons meets nil, and compares the tails of dotted pairs.
  return Equal(p, q, depth + 1);
}

LispValue EqF(LispInterpreter& l, Args a, int) { return Bool(l, Eq(a[0], a[1])); }
LispValue EqualF(LispInterpreter& l, Args a, int n)
{
  if (n == 3 && a[0].isNumber() && a[1].isNumber())
    return Bool(l, std::fabs(a[0].number() - a[1].number()) <= Num(l, a[2]));
  return Bool(l, Equal(a[0], a[1]));
}
LispValue Not(LispInterpreter& l, Args a, int) { return Bool(l, a[0].isNil()); }
LispValue Atom(LispInterpreter& l, Args a, int) { return Bool(l, a[0].type() != LispType::Cons); }
LispValue Listp(LispInterpreter& l, Args a, int) { return Bool(l, a[0].isList()); }
LispValue Numberp(LispInterpreter& l, Args a, int) { return Bool(l, a[0].isNumber()); }
LispValue Zerop(LispInterpreter& l, Args a, int) { return Bool(l, Num(l, a[0]) == 0.0); }
LispValue Minusp(LispInterpreter& l, Args a, int) { return Bool(l, Num(l, a[0]) < 0.0); }

// Strings.
LispValue Strcat(LispInterpreter& l, Args a, int n)
{
  // The length is known before anything is copied: a runaway concatenation is refused whole.
  qsizetype length = 0;
  // The limit is checked after each addition and not once at the end, so the sum is stopped near
  // the limit however many arguments follow.
  for (int i = 0; i < n; ++i) {
    length += Str(l, a[i]).size();
    LispHeap::CheckStringLength(length);
  }
  QString out;
  out.reserve(length);
  for (int i = 0; i < n; ++i)
    out += Str(l, a[i]);
  return MakeString(out);
}

// Strings count characters as their reader sees them: a character beyond the first 65,536
// (an emoji, a rare ideograph) is one, not the two halves it is kept as, and is never cut in two.
bool PairAt(const QString& s, qsizetype i)
{
  // Expects i to be a valid index. Half of a pair standing alone does not qualify, so the callers
  // count it as one character.
  return s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate();
}

// Starts from the number of UTF-16 units and takes one off for each pair: "a" followed by an emoji
// has 3 units and counts as 2. A pair is found once, since its second half is not a high
// surrogate.
long long CharacterCount(const QString& s)
{
  long long count = s.size();
  for (qsizetype i = 0; i + 1 < s.size(); ++i)
    if (PairAt(s, i))
      --count;
  return count;
}

// The position, in the string's units, that lies the given number of characters after from.
qsizetype CharactersFrom(const QString& s, qsizetype from, long long characters)
{
  // Stops at the end of the string, so a count larger than what is left gives s.size() and costs
  // no more than the string's length.
  qsizetype i = from;
  for (; i < s.size() && characters > 0; --characters)
    i += PairAt(s, i) ? 2 : 1;
  return i;
}

LispValue Strlen(LispInterpreter& l, Args a, int n)
{
  long long length = 0;
  for (int i = 0; i < n; ++i)
    length += CharacterCount(Str(l, a[i]));
  return LispValue::Int(length);
}

// Positions count from 1 and in characters. For (substr "abcdef" 3 2), begin is 2 units in, the
// end lies 2 characters further at 4, and the result is "cd". A start beyond the end gives an
// empty string, and a length that is too large gives what is left.
LispValue Substr(LispInterpreter& l, Args a, int n)
{
  const QString& s = Str(l, a[0]);
  const long long start = Int(l, a[1]);
  if (start < 1)
    l.Error(QCoreApplication::translate("Lisp", "bad argument value: positive integer: %1").arg(start));
  // Negative stands for "no length given". A negative length from the caller is refused below, so
  // the two cannot be confused.
  long long length = -1;
  if (n == 3) {
    length = Int(l, a[2]);
    if (length < 0)
      l.Error(QCoreApplication::translate("Lisp", "bad argument value: non-negative integer: %1").arg(length));
  }
  const qsizetype begin = CharactersFrom(s, 0, start - 1);
  if (begin >= s.size())
    return MakeString(QString());
  if (length < 0)
    return MakeString(s.mid(begin));
  return MakeString(s.mid(begin, CharactersFrom(s, begin, length) - begin));
}

LispValue Strcase(LispInterpreter& l, Args a, int n)
{
  const QString& s = Str(l, a[0]);
  return MakeString(n == 2 && !a[1].isNil() ? s.toLower() : s.toUpper());
}

LispValue Itoa(LispInterpreter& l, Args a, int) { return MakeString(QString::number(Int(l, a[0]))); }

LispValue Atoi(LispInterpreter& l, Args a, int)
{
  // The leading integer of the text, 0 when it has none (like the C library's atoi).
  const QByteArray bytes = Str(l, a[0]).toUtf8();
  long long v = 0;
  if (std::sscanf(bytes.constData(), "%lld", &v) != 1)
    v = 0;
  return LispValue::Int(v);
}

LispValue Atof(LispInterpreter& l, Args a, int)
{
  const QByteArray bytes = Str(l, a[0]).toUtf8();
  double v = 0;
  // The scan also accepts words such as "inf" and "nan"; these become 0, as does text without a
  // leading number.
  if (std::sscanf(bytes.constData(), "%lf", &v) != 1 || !std::isfinite(v))
    v = 0;
  return LispValue::Real(v);
}

// Looks the text up in the context "LispBuiltins", while the other messages in this code use
// "Lisp". A translation is found just under the context its message is looked up with.
QString trBuiltin(const char* text)
{
  return QCoreApplication::translate("LispBuiltins", text);
}

// A missing or nil mode means 2 (decimal), and a missing or nil precision means 4. For example,
// (rtos 3.14159 2 2) gives "3.14". The precision is checked before it is narrowed to int. Modes 1
// and 2 are formatted by Qt, 3 to 5 by the units formatter.
LispValue Rtos(LispInterpreter& l, Args a, int n)
{
  const double v = Num(l, a[0]);
  const long long mode = n >= 2 && !a[1].isNil() ? Int(l, a[1]) : 2;
  long long precision = n >= 3 && !a[2].isNil() ? Int(l, a[2]) : 4;
  if (precision < 0 || precision > 15)
    l.Error(trBuiltin("bad argument value: precision 0 to 15: %1").arg(precision));
  if (mode == 1)
    return MakeString(QString::number(v, 'E', int(precision)));
  if (mode == 2)
    return MakeString(QString::number(v, 'f', int(precision)));
  if (mode < 3 || mode > 5)
    l.Error(trBuiltin("rtos: units mode %1 is none of 1 (scientific), 2 (decimal), 3 (engineering), "
                      "4 (architectural) and 5 (fractional)")
                .arg(mode));
  // Feet and inches, and fractions, as the program shows lengths in these units.
  QString text;
  // Any result other than 5100 is treated as a failure and becomes a Lisp error, so text is used
  // after a 5100 alone.
  if (CFxUnitsFormatter().RealToString(text, v, int(mode), int(precision)) != 5100)
    l.Error(trBuiltin("rtos: %1 cannot be written in units mode %2").arg(QString::number(v)).arg(mode));
  return MakeString(text);
}

// Points: lists of two or three numbers.
struct Point
{
  double x = 0, y = 0, z = 0;
  bool has3 = false;
};

Point ToPoint(LispInterpreter& l, const LispValue& v)
{
  Point p;
  double c[3] = {0, 0, 0};
  int count = 0;
  for (const LispValue& item : LispListItems(v)) {
    // The count is tested before the item is stored, which keeps a fourth number from being
    // written past the end of c.
    if (count == 3 || !item.isNumber())
      l.BadArgument("2D/3D point", v);
    c[count++] = item.number();
  }
  if (count < 2 || v.type() != LispType::Cons)
    l.BadArgument("2D/3D point", v);
  p.x = c[0];
  p.y = c[1];
  p.z = c[2];
  p.has3 = count == 3;
  return p;
}

LispValue FromPoint(const Point& p)
{
  LispListBuilder b;
  b.Add(LispValue::Real(p.x));
  b.Add(LispValue::Real(p.y));
  if (p.has3)
    b.Add(LispValue::Real(p.z));
  return b.Take();
}

LispValue Distance(LispInterpreter& l, Args a, int)
{
  const Point p = ToPoint(l, a[0]), q = ToPoint(l, a[1]);
  // Heights count when both points have one. From (0 0) to (3 4 12) the distance is therefore 5,
  // and from (0 0 0) it is 13.
  const double dz = p.has3 && q.has3 ? q.z - p.z : 0.0;
  return LispValue::Real(std::sqrt((q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y) + dz * dz));
}

// Moves the point in the XY plane by an angle in radians. A z value is carried over untouched:
// (polar '(1 1 5) 0 2) gives (3 1 5).
LispValue Polar(LispInterpreter& l, Args a, int)
{
  Point p = ToPoint(l, a[0]);
  const double angle = Num(l, a[1]), distance = Num(l, a[2]);
  p.x += distance * std::cos(angle);
  p.y += distance * std::sin(angle);
  return FromPoint(p);
}

LispValue Angle(LispInterpreter& l, Args a, int)
{
  const Point p = ToPoint(l, a[0]), q = ToPoint(l, a[1]);
  double angle = std::atan2(q.y - p.y, q.x - p.x);
  // atan2 answers between -pi and pi; negative angles are moved up one turn. Straight down, -pi/2
  // becomes 3 pi/2, about 4.712. Any z values play no part.
  if (angle < 0)
    angle += 2 * M_PI;
  return LispValue::Real(angle);
}

// Lists.
LispValue Car(LispInterpreter& l, Args a, int)
{
  CheckList(l, a[0]);
  return a[0].isNil() ? LispValue() : AsCons(a[0])->car;
}

LispValue Cdr(LispInterpreter& l, Args a, int)
{
  CheckList(l, a[0]);
  return a[0].isNil() ? LispValue() : AsCons(a[0])->cdr;
}

LispValue CarCdr(LispInterpreter& l, const LispValue& v, const char* path)
{
  // The path is read from its end: "ad" is the car of the cdr.
  LispValue x = v;
  // For "add" on (1 2 3) the steps give (2 3), then (3), then 3. Each step checks its value again,
  // so a non-list met on the way is reported, while nil ends the walk with nil.
  for (int i = int(qstrlen(path)) - 1; i >= 0; --i) {
    CheckList(l, x);
    if (x.isNil())
      return LispValue();
    x = path[i] == 'a' ? LispValue(AsCons(x)->car) : LispValue(AsCons(x)->cdr);
  }
  return x;
}
LispValue Cadr(LispInterpreter& l, Args a, int) { return CarCdr(l, a[0], "ad"); }
LispValue Cddr(LispInterpreter& l, Args a, int) { return CarCdr(l, a[0], "dd"); }
LispValue Caar(LispInterpreter& l, Args a, int) { return CarCdr(l, a[0], "aa"); }
LispValue Caddr(LispInterpreter& l, Args a, int) { return CarCdr(l, a[0], "add"); }

LispValue Cons(LispInterpreter&, Args a, int) { return MakeCons(a[0], a[1]); }

LispValue List(LispInterpreter&, Args a, int n)
{
  LispValue result;
  // Builds from the last argument back, so each new cell receives its finished tail. Without
  // arguments the loop does not run and the result is nil.
  for (int i = n - 1; i >= 0; --i)
    result = MakeCons(a[i], std::move(result));
  return result;
}

// Counts from 0, so (nth 1 '(5 6 7)) is 6. A negative index or one past the end gives nil, not an
// error.
LispValue Nth(LispInterpreter& l, Args a, int)
{
  long long index = Int(l, a[0]);
  CheckList(l, a[1]);
  if (index < 0)
    return LispValue();
  LispValue rest = a[1];
  while (index-- > 0 && rest.type() == LispType::Cons)
    rest = LispValue(AsCons(rest)->cdr);
  return rest.type() == LispType::Cons ? AsCons(rest)->car : LispValue();
}

LispValue Length(LispInterpreter& l, Args a, int)
{
  CheckList(l, a[0]);
  long long count = 0;
  for ([[maybe_unused]] const LispValue& item : LispListItems(a[0]))
    ++count;
  return LispValue::Int(count);
}

// The items of all lists but the last are added one by one; the last list is attached as the tail.
LispValue Append(LispInterpreter& l, Args a, int n)
{
  if (n == 0)
    return LispValue();
  LispListBuilder b;
  for (int i = 0; i + 1 < n; ++i) {
    CheckList(l, a[i]);
    for (const LispValue& item : LispListItems(a[i]))
      b.Add(item);
  }
  CheckList(l, a[n - 1]);
  // When the lists before it are all empty there is no item to attach a tail to, so the last list
  // is itself the result.
  if (b.IsEmpty())
    return a[n - 1];
  b.SetRest(a[n - 1]);
  return b.Take();
}

LispValue Assoc(LispInterpreter& l, Args a, int)
{
  CheckList(l, a[1]);
  // Items that are not pairs are skipped. Keys are compared with Equal, so separate strings with
  // the same text match, and 1 finds a key of 1.0. The whole pair is returned, not just its value.
  for (const LispValue& item : LispListItems(a[1]))
    if (item.type() == LispType::Cons && Equal(AsCons(item)->car, a[0]))
      return item;
  return LispValue();
}

LispValue Member(LispInterpreter& l, Args a, int)
{
  CheckList(l, a[1]);
  const LispListItems items(a[1]);
  // Uses the iterator directly, because the result comes from its Rest() at the matching place and
  // not from the item.
  for (auto it = items.begin(); it != items.end(); ++it)
    if (Equal(*it, a[0]))
      return it.Rest();
  return LispValue();
}

LispValue Reverse(LispInterpreter& l, Args a, int)
{
  CheckList(l, a[0]);
  LispValue result;
  for (const LispValue& item : LispListItems(a[0]))
    result = MakeCons(item, std::move(result));
  return result;
}

LispValue Last(LispInterpreter& l, Args a, int)
{
  CheckList(l, a[0]);
  LispValue rest = a[0];
  // Stops at the final cell, looking one cdr ahead. The result is the item in that cell and not
  // the cell; an empty list gives nil.
  while (rest.type() == LispType::Cons && AsCons(rest)->cdr.type() == LispType::Cons)
    rest = LispValue(AsCons(rest)->cdr);
  return rest.isNil() ? LispValue() : AsCons(rest)->car;
}

// Calls the function with the first items of the lists, then the second ones, and so on until the
// shortest list runs out: (mapcar '+ '(1 2 3) '(10 20)) gives (11 22). At least one list is
// required, since with none the inner loop would never return; the minimum of two arguments in
// Register ensures it.
LispValue Mapcar(LispInterpreter& l, Args a, int n)
{
  // A copy, because its entries are moved along the lists while the arguments stay as they are.
  std::vector<LispValue> lists(a + 1, a + n);
  // Every list is checked before the first call, so a bad argument is reported before the function
  // can have had any effect.
  for (const LispValue& list : lists)
    CheckList(l, list);
  LispListBuilder b;
  std::vector<LispValue> args(lists.size());
  for (;;) {
    for (size_t i = 0; i < lists.size(); ++i) {
      if (lists[i].type() != LispType::Cons)
        return b.Take();
      args[i] = AsCons(lists[i])->car;
      lists[i] = LispValue(AsCons(lists[i])->cdr);
    }
    b.Add(l.Apply(a[0], args.data(), int(args.size())));
  }
}

LispValue ApplyF(LispInterpreter& l, Args a, int)
{
  CheckList(l, a[1]);
  // Apply takes its arguments as an array with a count, so the list is first laid out in one.
  std::vector<LispValue> args;
  for (const LispValue& item : LispListItems(a[1]))
    args.push_back(item);
  return l.Apply(a[0], args.data(), int(args.size()));
}

LispValue EvalF(LispInterpreter& l, Args a, int) { return l.Eval(a[0]); }

// The program: variables, commands, output, files, messages.
QString VarName(LispInterpreter& l, const LispValue& v)
{
  // A symbol's name is passed on as it stands, while a string is put in upper case, so "clayer"
  // asks for CLAYER. Anything else is reported by Str.
  if (v.type() == LispType::Symbol)
    return AsSymbol(v)->name;
  return Str(l, v).toUpper();
}

LispValue Getvar(LispInterpreter& l, Args a, int)
{
  const QString name = VarName(l, a[0]);
  LispValue value;
  QString error;
  // A missing host and an unknown variable both give nil, and the host's error text is dropped.
  // Setvar, by contrast, raises an error in these cases.
  if (!l.Host() || !l.Host()->GetVar(name, value, error))
    return LispValue();
  return value;
}

LispValue Setvar(LispInterpreter& l, Args a, int)
{
  const QString name = VarName(l, a[0]);
  QString error;
  if (!l.Host())
    l.Error(QCoreApplication::translate("Lisp", "setvar rejected: %1").arg(name));
  if (!l.Host()->SetVar(name, a[1], error))
    l.Error(error.isEmpty() ? QCoreApplication::translate("Lisp", "setvar rejected: %1").arg(name) : error);
  return a[1];
}

LispValue Command(LispInterpreter& l, Args a, int n)
{
  if (!l.Host())
    l.Error(QCoreApplication::translate("Lisp", "command: no drawing to run commands in"));
  std::vector<LispValue> args(a, a + n);
  QString error;
  // Cancelling is thrown directly with the cancelled flag set, which Load checks so that it is not
  // mistaken for a missing file. The failed case has no break and relies on Error not returning.
  switch (l.Host()->Command(args, error)) {
  case LispHost::kCommandCancelled:
    throw LispError{QCoreApplication::translate("Lisp", "Function cancelled"), true};
  case LispHost::kCommandFailed:
    l.Error(error.isEmpty() ? QCoreApplication::translate("Lisp", "command failed") : error);
  case LispHost::kCommandDone:
    break;
  }
  return LispValue();
}

// princ writes texts as they are, prin1 as the reader would read them back; a long value only
// in its first characters (the value returned stays whole).
LispValue PrintValue(LispInterpreter& l, Args a, int n, bool quoted)
{
  // Without an argument the interpreter's Silent() value is returned and nothing is printed.
  if (n == 0)
    return l.Silent();
  if (l.Host())
    l.Host()->Print(LispPrinter::Shown(a[0], quoted));
  return a[0];
}
LispValue Princ(LispInterpreter& l, Args a, int n) { return PrintValue(l, a, n, false); }
LispValue Prin1(LispInterpreter& l, Args a, int n) { return PrintValue(l, a, n, true); }

LispValue Prompt(LispInterpreter& l, Args a, int)
{
  // Called for the type check alone: Shown would be given any value, but a prompt must be a
  // string.
  Str(l, a[0]);
  if (l.Host())
    l.Host()->Print(LispPrinter::Shown(a[0], false));
  return LispValue();
}

LispValue Terpri(LispInterpreter& l, Args, int)
{
  if (l.Host())
    l.Host()->Print(QStringLiteral("\n"));
  return LispValue();
}

LispValue Alert(LispInterpreter& l, Args a, int)
{
  Str(l, a[0]);
  if (l.Host())
    l.Host()->Alert(LispPrinter::Shown(a[0], false));
  return LispValue();
}

LispValue Load(LispInterpreter& l, Args a, int n)
{
  const QString& name = Str(l, a[0]);
  if (n == 2) {
    // With a second argument a missing file gives that value instead of an error.
    try {
      return l.LoadFile(name);
    } catch (const LispError& e) {
      // Just a file that could not be loaded is replaced by the second argument. A cancellation
      // and other errors are passed on with a plain throw, which keeps the original exception.
      if (e.cancelled || !e.fileNotLoaded)
        throw;
      return a[1];
    }
  }
  return l.LoadFile(name);
}

// (undefine "name") and (redefine "name"): a command of the program is undefined (a "C:"
// function of its name then runs in its place; ".name" still runs the program's) or defined
// again. T when a command has the name, else nil.
LispValue SetCommandDefined(LispInterpreter& l, Args a, bool undefine)
{
  const QString& name = Str(l, a[0]);
  // Without a host the call is skipped and the answer is nil. Blanks around the name are removed
  // first.
  return Bool(l, l.Host() && l.Host()->UndefineBuiltInCommand(name.trimmed(), undefine));
}
LispValue Undefine(LispInterpreter& l, Args a, int) { return SetCommandDefined(l, a, true); }
LispValue Redefine(LispInterpreter& l, Args a, int) { return SetCommandDefined(l, a, false); }

} // namespace

// Defines the built-ins in the given interpreter. The functions read arguments up to their minimum
// without looking at the count, so lowering minArgs in the table means adding a check to the
// function. Likewise maxArgs bounds what they expect: Atan, for one, takes any count other than 2
// as a single argument.
void LispBuiltins::Register(LispInterpreter& l)
{
  struct Entry
  {
    const char* name;
    LispBuiltinFunc func;
    int minArgs;
    int maxArgs; // -1: any number
  };
  static const Entry kBuiltins[] = {
    {"+", Plus, 0, -1},
    {"-", Minus, 0, -1},
    {"*", Times, 0, -1},
    {"/", Divide, 0, -1},
    {"1+", OnePlus, 1, 1},
    {"1-", OneMinus, 1, 1},
    {"REM", Rem, 1, -1},
    {"LOGAND", LogAnd, 0, -1},
    {"LOGIOR", LogIor, 0, -1},
    {"ABS", Abs, 1, 1},
    {"MIN", Min, 1, -1},
    {"MAX", Max, 1, -1},
    {"FIX", Fix, 1, 1},
    {"FLOAT", Float, 1, 1},
    {"SQRT", Sqrt, 1, 1},
    {"SIN", Sin, 1, 1},
    {"COS", Cos, 1, 1},
    {"ATAN", Atan, 1, 2},
    {"=", NumEq, 1, -1},
    {"/=", NotEq, 1, -1},
    {"<", Less, 1, -1},
    {">", Greater, 1, -1},
    {"<=", LessEq, 1, -1},
    {">=", GreaterEq, 1, -1},
    {"EQ", EqF, 2, 2},
    {"EQUAL", EqualF, 2, 3},
    {"NOT", Not, 1, 1},
    {"NULL", Not, 1, 1},
    {"ATOM", Atom, 1, 1},
    {"LISTP", Listp, 1, 1},
    {"NUMBERP", Numberp, 1, 1},
    {"ZEROP", Zerop, 1, 1},
    {"MINUSP", Minusp, 1, 1},
    {"STRCAT", Strcat, 0, -1},
    {"STRLEN", Strlen, 0, -1},
    {"SUBSTR", Substr, 2, 3},
    {"STRCASE", Strcase, 1, 2},
    {"ITOA", Itoa, 1, 1},
    {"ATOI", Atoi, 1, 1},
    {"ATOF", Atof, 1, 1},
    {"RTOS", Rtos, 1, 3},
    {"DISTANCE", Distance, 2, 2},
    {"POLAR", Polar, 3, 3},
    {"ANGLE", Angle, 2, 2},
    {"CAR", Car, 1, 1},
    {"CDR", Cdr, 1, 1},
    {"CADR", Cadr, 1, 1},
    {"CDDR", Cddr, 1, 1},
    {"CAAR", Caar, 1, 1},
    {"CADDR", Caddr, 1, 1},
    {"CONS", Cons, 2, 2},
    {"LIST", List, 0, -1},
    {"NTH", Nth, 2, 2},
    {"LENGTH", Length, 1, 1},
    {"APPEND", Append, 0, -1},
    {"ASSOC", Assoc, 2, 2},
    {"MEMBER", Member, 2, 2},
    {"REVERSE", Reverse, 1, 1},
    {"LAST", Last, 1, 1},
    {"MAPCAR", Mapcar, 2, -1},
    {"APPLY", ApplyF, 2, 2},
    {"EVAL", EvalF, 1, 1},
    {"GETVAR", Getvar, 1, 1},
    {"SETVAR", Setvar, 2, 2},
    {"COMMAND", Command, 0, -1},
    {"PRINC", Princ, 0, 2},
    {"PRIN1", Prin1, 0, 2},
    {"PROMPT", Prompt, 1, 1},
    {"TERPRI", Terpri, 0, 0},
    {"ALERT", Alert, 1, 1},
    {"LOAD", Load, 1, 2},
    {"UNDEFINE", Undefine, 1, 1},
    {"REDEFINE", Redefine, 1, 1},
  };
  for (const Entry& e : kBuiltins)
    l.DefineBuiltin(e.name, e.func, e.minArgs, e.maxArgs);
}
