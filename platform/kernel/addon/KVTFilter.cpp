#include "KVTFilter.h"

#include "KVTChains.h"
#include "OdString.h"
#include "OdUtilWcMatch.h"

#include <QSet>
#include <QStringList>

#include <cstdint>
#include <cstring>

namespace KVTFilter {
namespace {

// The relational operators and the group openers and closers of the language.
const QSet<QString>& Operators()
{
  static const QSet<QString> tokens = [] {
    const QStringList list = QStringLiteral("* = != /= <> > < <= =< => >= & &= | ^=").split(QLatin1Char(' '));
    return QSet<QString>(list.begin(), list.end());
  }();
  return tokens;
}

const QSet<QString>& LogicalTokens()
{
  static const QSet<QString> tokens = [] {
    const QStringList list = QStringLiteral("<AND AND> <OR OR> <XOR XOR> <NOT NOT>").split(QLatin1Char(' '));
    return QSet<QString>(list.begin(), list.end());
  }();
  return tokens;
}

bool IsOperator(const QString& token)
{
  return Operators().contains(token);
}

// What one evaluation's levels share. Per thread: evaluations on other threads (a selection
// laid out by workers) keep their own.
struct Counters
{
  int depth = 0;
  int xorCount = 0;
  int notCount = 0;
};
thread_local Counters t_counters;

// Lowers the depth on every way out of a level.
struct DepthScope
{
  DepthScope() { ++t_counters.depth; }
  ~DepthScope() { --t_counters.depth; }
  DepthScope(const DepthScope&) = delete;
  DepthScope& operator=(const DepthScope&) = delete;
};

enum class Class { Text, Real, Integer, Point, Application, Presence };

Class ClassOf(int code)
{
  if ((code >= 0 && code <= 9) || (code >= 1000 && code <= 1005))
    return Class::Text;
  if ((code >= 20 && code <= 59) || (code >= 120 && code <= 149))
    return Class::Real;
  struct Range { int first, last; };
  static constexpr Range kIntegers[] = {{60, 79},   {90, 99},   {160, 179}, {270, 289}, {370, 389}, {400, 409},
                                        {420, 427}, {440, 447}, {450, 459}, {960, 979}, {1060, 1071}};
  for (const Range& r : kIntegers)
    if (code >= r.first && code <= r.last)
      return Class::Integer;
  if ((code >= 10 && code <= 19) || (code >= 210 && code <= 239) || (code >= 1010 && code <= 1013))
    return Class::Point;
  if (code == -3)
    return Class::Application;
  return Class::Presence;
}

bool IsTextValue(int code)
{
  const int cls = KVTChain::ValueClass(code);
  return cls == 5005 || code == -4;
}

// A node's text; empty for a node whose code holds no text (a binary chunk of 1004).
QString TextOf(const kvt_resbufW* node)
{
  return IsTextValue(node->restype) ? KVTChain::Text(node) : QString();
}

// A node's integer as the filter compares it: a signed 16-bit value.
// An integer at the width its code holds: 32 bits for the long codes (90-99, 420-427, 440-459,
// 1071 ...), so that a value above 32767 is not taken for its low 16 bits.
std::int32_t IntegerOf(const kvt_resbufW* node)
{
  return KVTChain::ValueClass(node->restype) == 5010 ? node->value.int32 : node->value.int16;
}

void SetIntegerOf(kvt_resbufW* node, std::int32_t value)
{
  if (KVTChain::ValueClass(node->restype) == 5010)
    node->value.int32 = value;
  else
    node->value.int16 = std::int16_t(value);
}

bool CompareReal(const QString& op, double e, double f)
{
  if (op == QLatin1String("*"))
    return true;
  if (op.isEmpty() || op == QLatin1String("="))
    return e == f;
  if (op == QLatin1String("!=") || op == QLatin1String("/=") || op == QLatin1String("<>"))
    return e != f;
  if (op == QLatin1String("<"))
    return e < f;
  if (op == QLatin1String("<=") || op == QLatin1String("=<"))
    return e <= f;
  if (op == QLatin1String(">"))
    return e > f;
  if (op == QLatin1String(">=") || op == QLatin1String("=>"))
    return e >= f;
  return true;
}

bool SameBits(double a, double b)
{
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// One coordinate of a point under one operator of a triple.
bool CompareCoordinate(const QString& op, double e, double f)
{
  if (op.isEmpty() || op == QLatin1String("="))
    return SameBits(e, f);
  if (op == QLatin1String("!=") || op == QLatin1String("/=") || op == QLatin1String("<>"))
    return !SameBits(e, f);
  return CompareReal(op, e, f);
}

bool ComparePoint(const QString& op, const double* e, const double* f)
{
  if (op == QLatin1String("*"))
    return true;
  if (op.isEmpty() || op == QLatin1String("="))
    return SameBits(e[0], f[0]) && SameBits(e[1], f[1]) && SameBits(e[2], f[2]);
  if (op == QLatin1String("!=") || op == QLatin1String("/=") || op == QLatin1String("<>"))
    return !SameBits(e[0], f[0]) || !SameBits(e[1], f[1]) || !SameBits(e[2], f[2]);
  if (op == QLatin1String("<") || op == QLatin1String("<=") || op == QLatin1String("=<") ||
      op == QLatin1String(">") || op == QLatin1String(">=") || op == QLatin1String("=>")) {
    for (int i = 0; i < 3; ++i)
      if (!CompareReal(op, e[i], f[i]))
        return false;
    return true;
  }
  if (IsOperatorTriple(op)) {
    const QStringList parts = op.split(QLatin1Char(','));
    for (int i = 0; i < 3; ++i)
      if (!CompareCoordinate(parts[i], e[i], f[i]))
        return false;
    return true;
  }
  return true;
}

bool WithCase(int code)
{
  return code == 1 || code == 3;
}

// A text as the match compares it: upper-cased except for codes 1 and 3.
QString Comparable(int code, const kvt_resbufW* node)
{
  return WithCase(code) ? TextOf(node) : TextOf(node).toUpper();
}

bool CompareText(const QString& op, const QString& entity, const OdString& pattern)
{
  if (op == QLatin1String("*"))
    return true;
  if (op.isEmpty() || op == QLatin1String("="))
    return odutWcMatch(OdString(entity), pattern);
  if (op == QLatin1String("!=") || op == QLatin1String("/=") || op == QLatin1String("<>"))
    return !odutWcMatch(OdString(entity), pattern);
  return true;
}

// One entity node against one filter item (a text item's pattern made comparable once);
// "&=" and "^=" write the masked value into the entity's node.
bool CompareNode(const QString& op, kvt_resbufW* entity, const kvt_resbufW* filter, const OdString& pattern)
{
  const int code = filter->restype;
  switch (ClassOf(code)) {
  case Class::Text:
    return CompareText(op, Comparable(code, entity), pattern);
  case Class::Real:
    return CompareReal(op, entity->value.real, filter->value.real);
  case Class::Integer: {
    const std::int32_t e = IntegerOf(entity);
    const std::int32_t f = IntegerOf(filter);
    if (op == QLatin1String("&") || op == QLatin1String("|"))
      return (e & f) != 0;
    if (op == QLatin1String("&=") || op == QLatin1String("^=")) {
      const std::int32_t masked = e & f;
      SetIntegerOf(entity, masked);
      return masked != 0;
    }
    return CompareReal(op, e, f);
  }
  case Class::Point:
    return ComparePoint(op, entity->value.point, filter->value.point);
  case Class::Application:
  case Class::Presence:
    return true;
  }
  return true;
}

// The test of an entity without a node of the code: only the defaults pass.
bool MatchesDefault(const kvt_resbufW* filter)
{
  switch (filter->restype) {
  case 8:
    return TextOf(filter) == QLatin1String("0");
  case 6:
    return TextOf(filter) == QLatin1String("BYLAYER");
  case 39:
    return filter->value.real == 0.0;
  case 62:
    return filter->value.int16 == 256;
  case 210:
    return filter->value.point[0] == 0.0 && filter->value.point[1] == 0.0 && filter->value.point[2] == 1.0;
  default:
    return false;
  }
}

// Code -3 and its pattern: one of the entity's applications (from its -3 marker on) matches.
bool MatchesApplication(const kvt_resbufW* data, const kvt_resbufW* pattern)
{
  if (!pattern)
    return false;
  const OdString wanted(TextOf(pattern).toUpper());
  const kvt_resbufW* node = data;
  while (node && node->restype != -3)
    node = node->next;
  for (; node; node = node->next)
    if (node->restype == 1001 && odutWcMatch(OdString(KVTChain::Text(node).toUpper()), wanted))
      return true;
  return false;
}

// A test item against the entity's nodes of its code.
bool Test(const QString& op, kvt_resbufW* data, const kvt_resbufW* item)
{
  const int code = item->restype;
  if (code == -3)
    return MatchesApplication(data, item->next);
  kvt_resbufW* node = data;
  while (node && node->restype != code)
    node = node->next;
  if (!node)
    return MatchesDefault(item);
  const OdString pattern(ClassOf(code) == Class::Text ? Comparable(code, item) : QString());
  for (; node; node = node->next)
    if (node->restype == code && CompareNode(op, node, item, pattern))
      return true;
  return false;
}

int Fail(int* errnoOut, int value)
{
  if (errnoOut)
    *errnoOut = value;
  return kError;
}

// Counts one operand of the current group.
void CountOperand(int kind)
{
  if (kind == kXor)
    ++t_counters.xorCount;
  else if (kind == kNot)
    ++t_counters.notCount;
}

} // namespace

bool IsOperatorTriple(const QString& text)
{
  const int first = text.indexOf(QLatin1Char(','));
  if (first < 0 || first > 2)
    return false;
  const int second = text.indexOf(QLatin1Char(','), first + 1);
  if (second < 0 || second - first - 1 > 2)
    return false;
  const QString x = text.left(first);
  const QString y = text.mid(first + 1, second - first - 1);
  const QString z = text.mid(second + 1, 5);
  return IsOperator(x) && IsOperator(y) && IsOperator(z);
}

bool CombineFilterValue(int kind, bool value, bool operand, int xorCount)
{
  switch (kind) {
  case kAnd:
    return value && operand;
  case kOr:
    return value || operand;
  case kXor:
    return xorCount >= 2 ? value != operand : operand;
  case kNot:
    return !operand;
  default:
    return value;
  }
}

int EvaluateFilter(const kvt_resbufW*& position, kvt_resbufW* data, int kind, int* errnoOut)
{
  if (t_counters.depth == 0) {
    t_counters.xorCount = 0;
    t_counters.notCount = 0;
  }
  const bool tooDeep = t_counters.depth > kMaxDepth;
  DepthScope depth;
  if (tooDeep) {
    if (errnoOut)
      *errnoOut = kErrnoTooDeep;
    return kTooDeep;
  }
  bool value = kind == kAnd || kind == kXor;
  QString pending; // the operator for the next test of this level
  for (const kvt_resbufW* item = position; item; item = item->next) {
    position = item;
    if (t_counters.xorCount > 2 || t_counters.notCount > 1)
      return Fail(errnoOut, kErrnoOperandCount);
    const int code = item->restype;
    if (code < -6 || code > 1099)
      return Fail(errnoOut, kErrnoBadCode);
    if (!pending.isEmpty() && !IsOperator(pending) && !IsOperatorTriple(pending))
      pending.clear();
    if (code == -4) {
      const QString text = KVTChain::Text(item);
      if (text.size() > 8)
        return Fail(errnoOut, kErrnoBadOperator);
      const QString token = text.toUpper();
      if (IsOperator(token) || IsOperatorTriple(token)) {
        pending = token;
        continue;
      }
      if (!LogicalTokens().contains(token))
        return Fail(errnoOut, kErrnoBadOperator);
      static const char* const kClosers[] = {"AND>", "OR>", "XOR>", "NOT>"};
      static const char* const kOpeners[] = {"<AND", "<OR", "<XOR", "<NOT"};
      if (token.endsWith(QLatin1Char('>'))) {
        // Only the closer of this level's own group, and never at the top level.
        if (t_counters.depth <= 1 || token != QLatin1String(kClosers[kind]))
          return Fail(errnoOut, kErrnoBadOperator);
        return value ? 1 : 0;
      }
      int opened = kAnd;
      for (int k = 0; k < 4; ++k)
        if (token == QLatin1String(kOpeners[k]))
          opened = k;
      if (opened == kXor)
        t_counters.xorCount = 0;
      else if (opened == kNot)
        t_counters.notCount = 0;
      if (!item->next)
        return Fail(errnoOut, kErrnoBadOperator);
      const kvt_resbufW* inner = item->next;
      const int result = EvaluateFilter(inner, data, opened, errnoOut);
      if (result < 0)
        return result;
      CountOperand(kind);
      value = CombineFilterValue(kind, value, result != 0, t_counters.xorCount);
      item = inner; // the group's closer
      position = item;
      continue;
    }
    CountOperand(kind);
    const bool passed = Test(pending, data, item);
    value = CombineFilterValue(kind, value, passed, t_counters.xorCount);
    pending.clear();
    if (code == -3 && item->next)
      item = item->next; // the application pattern belongs to the test
    position = item;
  }
  if (t_counters.depth > 1)
    return Fail(errnoOut, kErrnoOpenGroup);
  return value ? kMatch : kNoMatch;
}

bool Matches(const kvt_resbufW* filter, kvt_resbufW* data, int* errnoOut)
{
  if (errnoOut)
    *errnoOut = 0;
  if (!filter)
    return true;
  const kvt_resbufW* position = filter;
  return EvaluateFilter(position, data, kAnd, errnoOut) == kMatch;
}

} // namespace KVTFilter
