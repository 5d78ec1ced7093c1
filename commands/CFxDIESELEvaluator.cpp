#include "CFxDIESELEvaluator.h"

#include "CFxDatabase.h"
#include "CFxUtils.h"
#include "CFxUtilsBase.h"
#include "OdError.h"
#include "OdResBuf.h"
#include "OdSysVarInfo.h"
#include "OdTimeStamp.h"

#include <QDateTime>
#include <climits>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const QString kOverflow = QStringLiteral(" $(++)");
const QString kBadCall = QStringLiteral("$?");

// One count of nested EVAL evaluations for the whole program (GUI thread only).
int g_evalNesting = 0;

struct EvalNesting
{
  EvalNesting() { ++g_evalNesting; }
  ~EvalNesting() { --g_evalNesting; }
};

enum Function {
  kPlus, kMinus, kTimes, kDivide, kEqual, kLess, kGreater, kNotEqual, kLessEqual, kGreaterEqual,
  kAnd, kEq, kEval, kFix, kIf, kIndex, kNth, kOr, kStrFill, kStrLen, kSubStr, kUpper, kXor,
  kEdTime, kGetEnv, kTime, kGetVar, kFunctionCount
};

const char* const kFunctionNames[kFunctionCount] = {
  "+", "-", "*", "/", "=", "<", ">", "!=", "<=", ">=", "AND", "EQ", "EVAL", "FIX", "IF", "INDEX",
  "NTH", "OR", "STRFILL", "STRLEN", "SUBSTR", "UPPER", "XOR", "EDTIME", "GETENV", "TIME", "GETVAR"};

int FindFunction(const QString& name)
{
  for (int i = 0; i < kFunctionCount; ++i)
    if (name == QLatin1String(kFunctionNames[i]))
      return i;
  return -1;
}

const char* const kMonths[12] = {"January", "February", "March", "April", "May", "June", "July",
                                 "August", "September", "October", "November", "December"};
const char* const kDays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

QString TwoDigits(int v)
{
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return QString::fromLatin1(buf);
}

bool StartsNoCase(const QString& text, int pos, const char* code)
{
  return text.mid(pos, int(qstrlen(code))).compare(QLatin1String(code), Qt::CaseInsensitive) == 0;
}

// The picture of EDTIME with the codes replaced by the parts of the date and time.
QString FormatPicture(const QString& picture, const QDateTime& when)
{
  const QDate d = when.date();
  const QTime t = when.time();
  const bool twelveHour = picture.contains(QLatin1String("AM/PM")) || picture.contains(QLatin1String("A/P"))
                          || picture.contains(QLatin1String("am/pm")) || picture.contains(QLatin1String("a/p"));
  int hour = t.hour();
  if (twelveHour) {
    hour %= 12;
    if (hour == 0)
      hour = 12;
  }
  const bool afternoon = t.hour() >= 12;
  const int weekday = d.dayOfWeek() % 7; // Qt counts Monday 1 to Sunday 7
  QString out;
  int i = 0;
  while (i < picture.size()) {
    auto ampm = [&](bool small) { return QChar::fromLatin1(afternoon ? (small ? 'p' : 'P') : (small ? 'a' : 'A')); };
    if (StartsNoCase(picture, i, "MONTH")) {
      out += QLatin1String(kMonths[d.month() - 1]);
      i += 5;
    } else if (StartsNoCase(picture, i, "MON")) {
      out += QLatin1String(kMonths[d.month() - 1]).left(3);
      i += 3;
    } else if (StartsNoCase(picture, i, "DDDD")) {
      out += QLatin1String(kDays[weekday]);
      i += 4;
    } else if (StartsNoCase(picture, i, "DDD")) {
      out += QLatin1String(kDays[weekday]).left(3);
      i += 3;
    } else if (StartsNoCase(picture, i, "AM/PM")) {
      out += ampm(picture.at(i).isLower());
      out += picture.at(i + 1);
      i += 5;
    } else if (StartsNoCase(picture, i, "A/P")) {
      out += ampm(picture.at(i).isLower());
      i += 3;
    } else if (StartsNoCase(picture, i, "YYYY")) {
      out += TwoDigits(d.year());
      i += 4;
    } else if (StartsNoCase(picture, i, "DD")) {
      out += TwoDigits(d.day());
      i += 2;
    } else if (StartsNoCase(picture, i, "HH")) {
      out += TwoDigits(hour);
      i += 2;
    } else if (StartsNoCase(picture, i, "MM")) {
      out += TwoDigits(t.minute());
      i += 2;
    } else if (StartsNoCase(picture, i, "MO")) {
      out += TwoDigits(d.month());
      i += 2;
    } else if (StartsNoCase(picture, i, "SS")) {
      out += TwoDigits(t.second());
      i += 2;
    } else if (StartsNoCase(picture, i, "YY")) {
      out += TwoDigits(d.year() % 100);
      i += 2;
    } else if (StartsNoCase(picture, i, "H")) {
      out += QString::number(hour);
      i += 1;
    } else if (StartsNoCase(picture, i, "D")) {
      out += QString::number(d.day());
      i += 1;
    } else if (StartsNoCase(picture, i, "M")) {
      out += QString::number(d.month());
      i += 1;
    } else {
      out += picture.at(i);
      i += 1;
    }
  }
  return out;
}

} // namespace

bool CFxDIESELEvaluator::ReadInteger(const QString& text, int& value)
{
  const QByteArray bytes = text.toUtf8();
  long long v = 0;
  if (std::sscanf(bytes.constData(), "%lli", &v) != 1 || v < INT_MIN || v > INT_MAX)
    return false;
  value = int(v);
  return true;
}

bool CFxDIESELEvaluator::ReadReal(const QString& text, double& value)
{
  const QByteArray bytes = text.toUtf8();
  double v = 0;
  // Infinities and not-a-number read by the C library are not numbers of a drawing.
  if (std::sscanf(bytes.constData(), "%lf", &v) != 1 || !std::isfinite(v))
    return false;
  value = v;
  return true;
}

QString CFxDIESELEvaluator::WriteInteger(long long value)
{
  return QString::number(value);
}

QString CFxDIESELEvaluator::WriteReal(double value)
{
  const int size = std::snprintf(nullptr, 0, "%.12f", value);
  std::vector<char> buf(size_t(size) + 1);
  std::snprintf(buf.data(), buf.size(), "%.12f", value);
  QString text = QString::fromLatin1(buf.data());
  if (text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('E'))) {
    while (text.endsWith(QLatin1Char('0')) && !text.endsWith(QLatin1String(".0")))
      text.chop(1);
    if (text.size() > 2 && text.endsWith(QLatin1String(".0")))
      text.chop(2);
  }
  return text;
}

bool CFxDIESELEvaluator::Evaluate(const QString& text, QString& out)
{
  const int start = out.size();
  auto overflow = [&]() {
    out += kOverflow;
    return false;
  };
  bool inQuotes = false;
  int pos = 0;
  while (pos < text.size()) {
    const QChar c = text.at(pos);
    if (inQuotes) {
      if (c == QLatin1Char('"')) {
        if (pos + 1 < text.size() && text.at(pos + 1) == QLatin1Char('"')) {
          out += c;
          pos += 2;
        } else {
          inQuotes = false;
          ++pos;
        }
      } else {
        out += c;
        ++pos;
      }
    } else if (c == QLatin1Char('"')) {
      inQuotes = true;
      ++pos;
    } else if (c == QLatin1Char('$') && pos + 1 < text.size() && text.at(pos + 1) == QLatin1Char('(')) {
      // The value of the call replaces it; its own limit counts against this output.
      QString value;
      if (!EvaluateCall(text, pos, value)) {
        if (out.size() - start + value.size() > kMaxOutput)
          return overflow();
        out += value;
        return false;
      }
      if (out.size() - start + value.size() > kMaxOutput)
        return overflow();
      out += value;
      continue;
    } else {
      out += c;
      ++pos;
    }
    if (out.size() - start > kMaxOutput) {
      out.truncate(start + kMaxOutput);
      return overflow();
    }
  }
  return !inQuotes;
}

// At pos is "$("; on return pos is past the call's closing parenthesis. The value is the
// call's value, or the error text when the result is false.
bool CFxDIESELEvaluator::EvaluateCall(const QString& text, int& pos, QString& value)
{
  QStringList items;
  QString current;
  int depth = 0;
  int length = 0;
  bool inQuotes = false;
  bool closed = false;
  int i = pos + 2;
  for (; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (inQuotes) {
      current += c;
      if (c == QLatin1Char('"')) {
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"'))
          current += text.at(++i);
        else
          inQuotes = false;
      }
    } else if (c == QLatin1Char('"')) {
      inQuotes = true;
      current += c;
    } else if (c == QLatin1Char('(')) {
      ++depth;
      current += c;
    } else if (c == QLatin1Char(')')) {
      if (depth == 0) {
        closed = true;
        break;
      }
      --depth;
      current += c;
    } else if (c == QLatin1Char(',') && depth == 0) {
      items << current;
      current.clear();
      if (items.size() >= kMaxItems) {
        value = kBadCall;
        return false;
      }
      continue;
    } else {
      current += c;
    }
    length = 0;
    for (const QString& item : items)
      length += item.size();
    if (length + current.size() > kMaxOutput) {
      value = kBadCall;
      return false;
    }
  }
  if (!closed) {
    value = kBadCall;
    return false;
  }
  items << current;
  pos = i + 1;

  QString name;
  if (!Evaluate(items.first(), name)) {
    value = kBadCall;
    return false;
  }
  name = name.toUpper();
  items.removeFirst();
  if (FindFunction(name) < 0) {
    value = QStringLiteral(" $(%1)?? ").arg(name);
    return false;
  }
  switch (Call(name, items, value)) {
  case Answer::Done:
    return true;
  case Answer::Stop:
    return false;
  case Answer::Refused:
  default:
    value = QStringLiteral(" $(%1,?\?) ").arg(name);
    return false;
  }
}

bool CFxDIESELEvaluator::Arg(const QStringList& args, int i, QString& value)
{
  value.clear();
  return i < args.size() && Evaluate(args.at(i), value);
}

bool CFxDIESELEvaluator::IntArg(const QStringList& args, int i, int& value)
{
  QString text;
  return Arg(args, i, text) && ReadInteger(text, value);
}

bool CFxDIESELEvaluator::RealArg(const QStringList& args, int i, double& value)
{
  QString text;
  return Arg(args, i, text) && ReadReal(text, value);
}

CFxDIESELEvaluator::Answer CFxDIESELEvaluator::Call(const QString& name, const QStringList& args, QString& value)
{
  const int n = int(args.size());
  const int function = FindFunction(name);
  switch (function) {
  case kPlus:
  case kMinus:
  case kTimes:
  case kDivide:
    return Arithmetic(function, args, value);
  case kEqual:
  case kLess:
  case kGreater:
  case kNotEqual:
  case kLessEqual:
  case kGreaterEqual:
    return Comparison(function, args, value);
  case kAnd:
  case kOr:
  case kXor:
    return Bitwise(function, args, value);
  case kEq: {
    QString a, b;
    if (n != 2 || !Arg(args, 0, a) || !Arg(args, 1, b))
      return Answer::Refused;
    value = WriteInteger(a == b ? 1 : 0);
    return Answer::Done;
  }
  case kEval:
    return Eval(args, value);
  case kFix: {
    double v = 0;
    if (n != 1 || !RealArg(args, 0, v))
      return Answer::Refused;
    const double cut = std::trunc(v);
    if (cut < double(INT_MIN) || cut > double(INT_MAX))
      return Answer::Refused;
    value = WriteInteger(static_cast<long long>(cut));
    return Answer::Done;
  }
  case kIf: {
    int condition = 0;
    if (n < 2 || n > 3 || !IntArg(args, 0, condition))
      return Answer::Refused;
    if (condition != 0)
      return Arg(args, 1, value) ? Answer::Done : Answer::Refused;
    if (n == 3)
      return Arg(args, 2, value) ? Answer::Done : Answer::Refused;
    value.clear();
    return Answer::Done;
  }
  case kIndex:
    return Index(args, value);
  case kNth:
    return Nth(args, value);
  case kStrFill:
    return StrFill(args, value);
  case kStrLen: {
    QString text;
    if (n != 1 || !Arg(args, 0, text))
      return Answer::Refused;
    value = WriteInteger(text.size());
    return Answer::Done;
  }
  case kSubStr:
    return SubStr(args, value);
  case kUpper:
    if (n != 1 || !Arg(args, 0, value))
      return Answer::Refused;
    value = value.toUpper();
    return Answer::Done;
  case kEdTime:
    return EdTime(args, value);
  case kGetEnv:
    return GetEnv(args, value);
  case kTime: {
    if (n != 0)
      return Answer::Refused;
    // The low half of the packed stamp: the milliseconds past midnight, universal time.
    const OdTimeStamp now(OdTimeStamp::kInitUniversalTime);
    value = WriteInteger(static_cast<OdInt32>(now.msecsPastMidnight()));
    return Answer::Done;
  }
  case kGetVar:
    return GetVar(args, value);
  default:
    return Answer::Refused;
  }
}

CFxDIESELEvaluator::Answer CFxDIESELEvaluator::Arithmetic(int op, const QStringList& args, QString& value)
{
  double result = (op == kTimes || op == kDivide) ? 1.0 : 0.0;
  for (int i = 0; i < args.size(); ++i) {
    double v = 0;
    if (!RealArg(args, i, v))
      return Answer::Refused;
    if (i == 0) {
      result = v;
      continue;
    }
    switch (op) {
    case kPlus:
      result += v;
      break;
    case kMinus:
      result -= v;
      break;
    case kTimes:
      result *= v;
      break;
    case kDivide:
      if (v == 0.0)
        return Answer::Refused;
      result /= v;
      break;
    }
  }
  // A result too large for a real is refused like a division by zero.
  if (!std::isfinite(result))
    return Answer::Refused;
  value = WriteReal(result);
  return Answer::Done;
}

CFxDIESELEvaluator::Answer CFxDIESELEvaluator::Comparison(int op, const QStringList& args, QString& value)
{
  double a = 0, b = 0;
  if (args.size() != 2 || !RealArg(args, 0, a) || !RealArg(args, 1, b))
    return Answer::Refused;
  bool r = false;
  switch (op) {
  case kEqual:
    r = std::fabs(a - b) < 1e-10;
    break;
  case kNotEqual:
    r = !(std::fabs(a - b) < 1e-10);
    break;
  case kLess:
    r = a < b;
    break;
  case kGreater:
    r = a > b;
    break;
  case kLessEqual:
    r = a <= b;
    break;
  case kGreaterEqual:
    r = a >= b;
    break;
  }
  value = WriteInteger(r ? 1 : 0);
  return Answer::Done;
}

CFxDIESELEvaluator::Answer CFxDIESELEvaluator::Bitwise(int op, const QStringList& args, QString& value)
{
  int result = op == kAnd ? ~0 : 0;
  if (op == kAnd && args.isEmpty())
    result = 1;
  for (int i = 0; i < args.size(); ++i) {
    int v = 0;
    if (!IntArg(args, i, v))
      return Answer::Refused;
    if (op == kAnd)
      result &= v;
    else if (op == kOr)
      result |= v;
    else
      result ^= v;
  }
  value = WriteInteger(result);
  return Answer::Done;
}

CFxDIESELEvaluator::Answer CFxDIESELEvaluator::Eval(const QStringList& args, QString& value)
{
  if (args.size() != 1 || g_evalNesting >= kMaxEvalNesting)
    return Answer::Refused;
  EvalNesting nesting;
  QString first;
  if (!Arg(args, 0, first))
    return Answer::Refused;
  value.clear();
  return Evaluate(first, value) ? Answer::Done : Answer::Refused;
}

CFxDIESELEvaluator::Answer CFxDIESELEvaluator::Index(const QStringList& args, QString& value)
{
  int index = 0;
  QString list;
  if (args.size() != 2 || !IntArg(args, 0, index) || index < 0 || !Arg(args, 1, list))
    return Answer::Refused;
  const QStringList items = list.split(QLatin1Char(','));
  value = index < items.size() ? items.at(index) : QString();
  return Answer::Done;
}

CFxDIESELEvaluator::Answer CFxDIESELEvaluator::Nth(const QStringList& args, QString& value)
{
  int index = 0;
  if (args.size() < 2 || args.size() > 10 || !IntArg(args, 0, index))
    return Answer::Refused;
  if (index < 0 || index + 1 >= args.size())
    return Answer::Refused;
  return Arg(args, index + 1, value) ? Answer::Done : Answer::Refused;
}

CFxDIESELEvaluator::Answer CFxDIESELEvaluator::StrFill(const QStringList& args, QString& value)
{
  QString text;
  int count = 0;
  if (args.size() != 2 || !Arg(args, 0, text) || !IntArg(args, 1, count))
    return Answer::Refused;
  value.clear();
  for (int i = 0; i < count; ++i) {
    if (value.size() + text.size() > kMaxValue) {
      value = kOverflow;
      return Answer::Stop;
    }
    value += text;
    if (text.isEmpty())
      break;
  }
  return Answer::Done;
}

CFxDIESELEvaluator::Answer CFxDIESELEvaluator::SubStr(const QStringList& args, QString& value)
{
  QString text;
  int start = 0, length = -1;
  if (args.size() < 2 || args.size() > 3 || !Arg(args, 0, text) || !IntArg(args, 1, start))
    return Answer::Refused;
  if (args.size() == 3 && !IntArg(args, 2, length))
    return Answer::Refused;
  if (start < 1 || start > text.size() || (args.size() == 3 && length < 0)) {
    value.clear();
    return Answer::Done;
  }
  value = text.mid(start - 1, args.size() == 3 ? length : -1);
  return Answer::Done;
}

CFxDIESELEvaluator::Answer CFxDIESELEvaluator::EdTime(const QStringList& args, QString& value)
{
  double date = 0;
  QString picture;
  if (args.size() != 2 || !RealArg(args, 0, date) || !Arg(args, 1, picture))
    return Answer::Refused;
  OdTimeStamp stamp;
  if (std::fabs(date) < 1e-10) {
    stamp.getUniversalTime();
  } else {
    // A Julian date: the day number and the fraction of the day past midnight. Days before
    // the first Julian day or after the year 9999 are not dates of a drawing.
    if (date < 1.0 || date >= 5373485.0)
      return Answer::Refused;
    stamp.setJulianFraction(date);
  }
  stamp.universalToLocal();
  const QDateTime when = stamp.toQDateTime(Qt::LocalTime);
  if (!when.isValid())
    return Answer::Refused;
  value = FormatPicture(picture, when);
  if (value.size() > kMaxOutput) {
    value = kOverflow;
    return Answer::Stop;
  }
  return Answer::Done;
}

CFxDIESELEvaluator::Answer CFxDIESELEvaluator::GetEnv(const QStringList& args, QString& value)
{
  QString name;
  if (args.size() != 1 || !Arg(args, 0, name))
    return Answer::Refused;
  value = CFxUtilsBase::getenv(CFxString(name)).toQString();
  if (value.size() > kMaxValue) {
    value = kOverflow;
    return Answer::Stop;
  }
  return Answer::Done;
}

CFxDIESELEvaluator::Answer CFxDIESELEvaluator::GetVar(const QStringList& args, QString& value)
{
  if (args.size() != 1)
    return Answer::Refused;
  value.clear();
  if (!m_database)
    return Answer::Done;
  QString name;
  if (!Arg(args, 0, name))
    return Answer::Refused;
  auto strip = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('"') || c == QLatin1Char('\''); };
  while (!name.isEmpty() && strip(name.front()))
    name.remove(0, 1);
  while (!name.isEmpty() && strip(name.back()))
    name.chop(1);
  name = name.toUpper();
  if (name.isEmpty())
    return Answer::Refused;
  const OdSysVarInfoPtr info = odSysVarInfo(OdString(name));
  if (info.isNull() || !info->getFunc())
    return Answer::Refused;
  OdResBufPtr result;
  try {
    result = info->getFunc()(m_database);
    if (result.isNull())
      return Answer::Refused;
    if (info->mapFunc())
      info->mapFunc()(m_database, result.get(), 0);
  } catch (const OdError&) {
    return Answer::Refused;
  }
  CFxDatabase* fx = dynamic_cast<CFxDatabase*>(m_database);
  CFxString text;
  if (CFxUtils::ConvertToString(result.get(), text, fx ? fx->GetUnitsFormatter() : nullptr, 0) != eOk)
    return Answer::Refused;
  value = text.toQString();
  return Answer::Done;
}
