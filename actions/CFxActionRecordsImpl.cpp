/*
 * Turns records of user actions into the input that replays them, writes them as macro file
 * elements and reads them back. Write gives attributes and children to a sink, such as DomSink.
 * Reading copies the DOM element into a flat CFxActionElementTree, makes the record its type
 * attribute names and lets that record's Read fill it, nested actions included. Values travel as
 * big-endian bytes in base64, so PutResBuf, CFxAnswerValue and ReadResBuf must agree on the
 * layout. Changes of objects come from comparing property snapshots; for an added object
 * TakeChanges must run before the object is modified.
 */
#include "CFxActionRecordsImpl.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDomDocument>
#include <QVarLengthArray>
#include <QtEndian>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <stdexcept>
#include <typeinfo>

#include "CFxPromptInput.h"
#include "CFxPropertyBase.h"
#include "CFxSelectionSet.h"
#include "OdDbDatabase.h"
#include "OdDbEntity.h"
#include "OdDbObject.h"
#include "OdDxfCode.h"
#include "OdError.h"
#include "OdRxClass.h"
#include "OdSysVarInfo.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Pairs the mode number of a selection step with the keyword that replays it. Mode 0 has no row: a
// selection's GetInput replays such a step as a bare point.
struct StepKeyword
{
  int mode;
  const char* keyword;
};
// The keywords must stay in upper case, since IsSelectionModeKeyword turns the typed text to upper
// case before it compares.
constexpr StepKeyword kStepKeywords[] = {
    {1, "_BOX"},  {2, "_WINDOW"}, {3, "_CWINDOW"}, {4, "_WPOLYGON"},  {5, "_CPOLYGON"}, {6, "_FENCE"},
    {7, "_ALL"},  {8, "_LAST"},   {9, "_GROUP"},   {10, "_PREVIOUS"}, {11, "_ADD"},     {12, "_REMOVE"},
};

// The bytes of one node, built in place: all but long strings fit in the held part.
using NodeBytes = QVarLengthArray<char, 64>;

// Appends the value high byte first whatever the byte order of the machine: 40 goes out as 00 00
// 00 28.
void PutInt32(NodeBytes& bytes, quint32 value)
{
  const quint32 big = qToBigEndian(value);
  bytes.append(reinterpret_cast<const char*>(&big), 4);
}

// A string as the data stream writes it: its byte count (0xffffffff for a null string), then
// its UTF-16 units, high byte first.
void PutString(NodeBytes& bytes, QStringView text)
{
  // A null text and an empty one stay apart in the bytes: the null one is the marker alone, the
  // empty one a count of 0.
  if (text.isNull()) {
    PutInt32(bytes, 0xffffffffu);
    return;
  }
  // The view counts UTF-16 units and the format counts bytes, hence the doubling: "AB" gives a
  // count of 4, then 00 41 00 42.
  PutInt32(bytes, quint32(text.size() * 2));
  for (const QChar c : text) {
    bytes.append(char(c.unicode() >> 8));
    bytes.append(char(c.unicode() & 0xff));
  }
}

// Copies the bits of the double into an integer with memcpy, as a cast of the pointer would break
// the aliasing rules, and appends them high byte first: 1.0 becomes 3f f0 and six zero bytes.
void PutDouble(NodeBytes& bytes, double value)
{
  quint64 raw = 0;
  static_assert(sizeof raw == sizeof value);
  std::memcpy(&raw, &value, sizeof raw);
  const quint64 big = qToBigEndian(raw);
  bytes.append(reinterpret_cast<const char*>(&big), 8);
}

// Lays out 28 bytes, four of type and three times eight of coordinates, exactly as PutResBuf does
// for a point node, so that ReadResBuf can read them; no node is made for it.
void PutPoint(NodeBytes& bytes, const OdGePoint3d& p)
{
  PutInt32(bytes, quint32(qint32(OdResBuf::kRtPoint3d)));
  PutDouble(bytes, p.x);
  PutDouble(bytes, p.y);
  PutDouble(bytes, p.z);
}

// The bytes in base64 as QByteArray::toBase64 gives them (the standard alphabet, padded with
// '='), made straight into the text: a macro file holds one for every answer. The characters go
// to out, which has room for Base64Length(size) of them.
constexpr char kBase64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The two digits of every 12 bits, so that three bytes take two look-ups.
struct Base64Pairs
{
  // Indexed by a 12-bit value: the upper six bits give the first digit and the lower six the
  // second. For 65 both are 1, so the pair is "BB".
  char pair[4096][2];
  constexpr Base64Pairs() : pair()
  {
    for (int v = 0; v < 4096; ++v) {
      pair[v][0] = kBase64Digits[v >> 6];
      pair[v][1] = kBase64Digits[v & 63];
    }
  }
};
constexpr Base64Pairs kBase64Pairs;

// Writes the base64 text to out, in one-byte or two-byte characters, and returns the place behind
// the last one; no terminator is written. The bytes 01 02 03 join to 0x010203; the upper half
// 0x010 gives "AQ", the lower half 0x203 gives "ID", together "AQID".
template <class Char>
Char* Base64Encode(const char* bytes, qsizetype size, Char* out)
{
  const auto* in = reinterpret_cast<const unsigned char*>(bytes);
  qsizetype i = 0;
  for (; i + 2 < size; i += 3) {
    const quint32 v = quint32(in[i]) << 16 | quint32(in[i + 1]) << 8 | in[i + 2];
    const char* high = kBase64Pairs.pair[v >> 12];
    const char* low = kBase64Pairs.pair[v & 4095];
    // A pair from the table can be copied as it is into one-byte characters; for wider ones each
    // digit has to be widened by itself.
    if constexpr (sizeof(Char) == 1) {
      std::memcpy(out, high, 2);
      std::memcpy(out + 2, low, 2);
    } else {
      out[0] = Char(high[0]);
      out[1] = Char(high[1]);
      out[2] = Char(low[0]);
      out[3] = Char(low[1]);
    }
    out += 4;
  }
  // One or two bytes are left over here, and the missing ones count as zero. One byte gives two
  // digits and "==", two bytes give three digits and "=": a single 01 becomes "AQ==".
  if (i < size) {
    const bool two = i + 1 < size;
    const quint32 v = quint32(in[i]) << 16 | (two ? quint32(in[i + 1]) << 8 : 0u);
    *out++ = Char(kBase64Digits[v >> 18]);
    *out++ = Char(kBase64Digits[(v >> 12) & 63]);
    *out++ = two ? Char(kBase64Digits[(v >> 6) & 63]) : Char('=');
    *out++ = Char('=');
  }
  return out;
}

// The text gets its final length without being filled, so Base64Length must give exactly the
// number of characters Base64Encode writes: a smaller one would let it write past the end, a
// larger one would leave undefined characters.
QString Base64Text(const char* bytes, qsizetype size)
{
  QString text(Base64Length(size), Qt::Uninitialized);
  Base64Encode(bytes, size, reinterpret_cast<char16_t*>(text.data()));
  return text;
}

QString Base64Text(const NodeBytes& bytes)
{
  return Base64Text(bytes.constData(), bytes.size());
}

void PutResBuf(NodeBytes& bytes, const OdResBufPtr& given);

OdResBufPtr StringNode(const QString& text)
{
  return OdResBuf::newRb(OdResBuf::kRtString, OdString(text));
}

// Appends chain behind head (head becomes chain when it is null).
void Append(OdResBufPtr& head, const OdResBufPtr& chain)
{
  // A null chain leaves head as it is, so callers can pass a part that may be missing, such as the
  // copy of a result that was not set.
  if (chain.isNull())
    return;
  if (head.isNull())
    head = chain;
  else
    head->last()->setNext(chain.get());
}

// A missing attribute, an empty one and a text that is no number all give 0, so a caller that must
// tell these from a written 0 has to ask hasAttribute first.
int IntAttribute(const CFxActionElement& e, QLatin1StringView name)
{
  const QStringView text = e.attribute(name);
  // A few digits with or without a minus (every number this program writes) are read here;
  // anything else as QString::toInt reads it.
  if (const qsizetype size = text.size(); size > 0 && size <= 9) {
    const QChar* c = text.data();
    // With nine characters at most, the number cannot pass 999999999 and stays within an int. For
    // "-5005" the loop starts at 1, gathers 5005 and the result is negated.
    const bool negative = c[0] == QLatin1Char('-');
    qsizetype i = negative ? 1 : 0;
    int value = 0;
    // A lone minus leaves nothing to read: digits starts as false, and the text goes on to toInt,
    // which refuses it.
    bool digits = i < size;
    for (; i < size && digits; ++i) {
      const char16_t u = c[i].unicode();
      digits = u >= u'0' && u <= u'9';
      value = value * 10 + int(u - u'0');
    }
    if (digits)
      return negative ? -value : value;
  }
  bool ok = false;
  const int value = text.toInt(&ok);
  return ok ? value : 0;
}

// A note on what a macro file could not give, for the user.
QString Note(const char* text)
{
  return QCoreApplication::translate("CFxActionRecordsImpl", text);
}

QString Where(const CFxActionElement& e)
{
  return Note("line %1").arg(e.line());
}

// The value of each base64 digit; 64 for any other character (passed over).
struct Base64Values
{
  // Only ASCII has entries, so a lookup must first test that the character is below 128.
  unsigned char value[128];
  constexpr Base64Values() : value()
  {
    for (unsigned char& v : value)
      v = 64;
    for (int i = 0; i < 64; ++i)
      value[int(kBase64Digits[i])] = static_cast<unsigned char>(i);
  }
};
constexpr Base64Values kBase64Values;

// The bytes of base64 text as QByteArray::fromBase64 reads it (any character outside the
// alphabet passed over, padding included), written to out, which has room for
// Base64Capacity(text) bytes; their count.
constexpr qsizetype Base64Capacity(QStringView text) { return text.size() * 3 / 4 + 3; }
qsizetype FromBase64Into(QStringView text, char* out)
{
  // The place where writing began is kept, since the number of bytes is known only once the
  // passed-over characters have been left out.
  char* const start = out;
  const char16_t* c = text.utf16();
  const char16_t* const end = c + text.size();
  // Whole groups of four digits (all of the text but its padded end, as this program writes
  // it) three bytes at a time; from the first group that holds anything else, one by one.
  const auto value = [](char16_t u) { return u < 128 ? unsigned(kBase64Values.value[u]) : 64u; };
  for (; end - c >= 4; c += 4) {
    const unsigned a = value(c[0]), b = value(c[1]), d = value(c[2]), e = value(c[3]);
    // A digit's value is at most 63, so the bit 64 is set in none of them; one test of the four
    // joined values finds any character that is not a digit. The group is then left whole to the
    // loop below.
    if ((a | b | d | e) & 64u)
      break;
    const quint32 v = a << 18 | b << 12 | d << 6 | e;
    out[0] = char(v >> 16);
    out[1] = char(v >> 8);
    out[2] = char(v);
    out += 3;
  }
  // Of held, the low bits are the ones not yet written out, fewer than eight between two digits.
  // For "AQ==" the A and the Q bring 12 bits: the upper eight give the byte 01, and the last four
  // are dropped with the padding.
  quint32 held = 0;
  int bits = 0;
  for (; c != end; ++c) {
    const char16_t u = *c;
    const unsigned digit = u < 128 ? kBase64Values.value[u] : 64u;
    if (digit == 64u)
      continue;
    held = held << 6 | digit;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      *out++ = char(held >> bits);
      // The bits already written are cleared, so that held stays small however long the text is.
      held &= (1u << bits) - 1;
    }
  }
  return out - start;
}

QByteArray FromBase64(QStringView text)
{
  // Made at the largest size the text could give, then cut to what was decoded: padding and
  // foreign characters yield no bytes.
  QByteArray bytes(Base64Capacity(text), Qt::Uninitialized);
  bytes.truncate(FromBase64Into(text, bytes.data()));
  return bytes;
}

// The same into a buffer on the stack for the short values of answers and points.
using DecodedBytes = QVarLengthArray<char, 48>;
// The view points into the buffer given, so it holds only until the buffer is used for the next
// text or goes away.
QByteArrayView FromBase64(QStringView text, DecodedBytes& bytes)
{
  bytes.resize(Base64Capacity(text));
  return QByteArrayView(bytes.constData(), FromBase64Into(text, bytes.data()));
}

} // namespace

// ---- Helpers --------------------------------------------------------------------------------

char* Base64Into(const char* bytes, qsizetype size, char* out)
{
  return Base64Encode(bytes, size, out);
}

void CFxActionElementSink::IntAttribute(QLatin1StringView name, int value)
{
  Attribute(name, QString::number(value));
}

// The form for a sink that takes nothing but whole attributes, as DomSink does: the base64 text is
// made first and then handed on like any other value.
void CFxActionElementSink::Base64Attribute(QLatin1StringView name, const char* bytes, qsizetype size)
{
  Attribute(name, Base64Text(bytes, size));
}

// A mode without a row, such as 0 or a number from a file outside 1 to 12, gives an empty keyword
// rather than an error.
CFxString GetSelectionModeKeyword(int mode)
{
  for (const StepKeyword& k : kStepKeywords)
    if (k.mode == mode)
      return CFxString(QString::fromLatin1(k.keyword));
  return CFxString();
}

// The case of the text does not matter but its underscore does: "_box" is a keyword here, "BOX" is
// not.
bool IsSelectionModeKeyword(const OdString& text)
{
  const QString upper = text.qstr().toUpper();
  if (upper.isEmpty())
    return false;
  for (const StepKeyword& k : kStepKeywords)
    if (upper == QLatin1String(k.keyword))
      return true;
  return false;
}

// The text of a system variable. An unknown name, a variable that cannot be read, a value of
// another type and an OdError all give a null string, so callers need no handling of their own.
QString TextVariable(const char16_t* name)
{
  try {
    OdSysVarInfoPtr info = odSysVarInfo(OdString(name));
    if (!info || !info->getFunc())
      return QString();
    const OdResBufPtr value = info->getValue(nullptr);
    return value && value->restype() == OdResBuf::kRtString ? value->getString().qstr() : QString();
  } catch (const OdError&) {
    return QString();
  }
}

// Makes a new node of the same type and fills it from the given one; null gives null. Records hand
// out such copies, because a caller may link the node into a chain.
OdResBufPtr CopyResBuf(const OdResBuf* node)
{
  if (!node)
    return OdResBufPtr();
  OdResBufPtr copy = OdResBuf::newRb(node->restype());
  copy->copyFrom(node);
  return copy;
}

namespace {

void PutResBuf(NodeBytes& bytes, const OdResBufPtr& given)
{
  // Nothing at all is written for a null node, and ReadResBuf reads an empty run of bytes as null
  // again.
  if (given.isNull())
    return;
  // The values of the tool-bar controls have no layout of their own in the file: a lineweight
  // (5003) or colour (5011) goes as the long it replays as, a layer, linetype or style (an
  // object id, meaningless in another drawing or session) as its name. Read back, each replays
  // as the value recorded.
  OdResBufPtr node = given;
  if (const int type = given->restype(); type == OdResBuf::kRtInt16 || type == 5011)
    node = OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(given->getInt64()));
  else if (QString name; OdDxfCode::isObjectId(type) && CFxPromptInput::NamedValueText(given.get(), name))
    node = StringNode(name);
  // The bytes of a Qt 4.6 data stream (big-endian; a double in eight bytes; a string as its
  // byte count, 0xffffffff for a null string, then UTF-16), laid out here rather than through a
  // stream made for every node: a long macro has hundreds of thousands of them.
  const int type = node->restype();
  // The type is that of the node after the conversion above, not of the one given: a 5011 goes out
  // under kRtInt32 with the four bytes of a long, which is the layout a reader expects after that
  // type.
  PutInt32(bytes, quint32(qint32(type)));
  switch (type) {
    case OdResBuf::kRtDouble:
    case OdResBuf::kRtAngle: PutDouble(bytes, node->getDouble()); break;
    case OdResBuf::kRtString: PutString(bytes, node->getString().qstr()); break;
    case OdResBuf::kRtPoint3d: {
      const OdGePoint3d p = node->getPoint3d();
      PutDouble(bytes, p.x);
      PutDouble(bytes, p.y);
      PutDouble(bytes, p.z);
      break;
    }
    case OdResBuf::kRtInt32: PutInt32(bytes, quint32(qint32(node->getInt32()))); break;
    // Any other type is written as its four type bytes alone. ReadResBuf accepts that for -5001,
    // -5002 and -5005 and gives null for the rest.
    default: break;
  }
}

} // namespace

QByteArray CFxActionSaver::WriteResBuf(const OdResBufPtr& given)
{
  NodeBytes bytes;
  PutResBuf(bytes, given);
  return QByteArray(bytes.constData(), bytes.size());
}

// ---- Short texts ----------------------------------------------------------------------------

void CFxShortText::Set(QStringView text)
{
  // A text of up to kInline units lies in m_chars with its length in m_size. With m_size at -1 the
  // text is in m_long, and no m_long then means a null text. The two overloads call each other but
  // cannot loop: this one passes on just the null and long texts, which the other keeps itself.
  if (!text.isNull() && text.size() <= kInline) {
    m_long.reset();
    std::copy(text.utf16(), text.utf16() + text.size(), m_chars);
    m_size = qint8(text.size());
    return;
  }
  Set(text.toString());
}

void CFxShortText::Set(const QString& text)
{
  if (!text.isNull() && text.size() <= kInline) {
    Set(QStringView(text));
    return;
  }
  // A long text is held as a const string behind a shared pointer, so copies of this object can
  // share it without one changing it for the others.
  m_size = -1;
  if (text.isNull())
    m_long.reset();
  else
    m_long = std::make_shared<const QString>(text);
}

QString CFxShortText::ToString() const
{
  if (m_size >= 0)
    return QString(reinterpret_cast<const QChar*>(m_chars), m_size);
  return m_long ? *m_long : QString();
}

// ---- Answers --------------------------------------------------------------------------------

void CFxAnswerValue::Set(const OdResBuf* node)
{
  // All forms of the value are cleared first, so that no old node or text length outlives a change
  // of kind; the other setters call Set(nullptr) for the same purpose. The node given must not be
  // the m_node of this value, as that is released before the new one is read.
  m_textLength = -1;
  m_node.release();
  m_kind = kNone;
  m_type = 0;
  if (!node)
    return;
  m_type = node->restype();
  switch (m_type) {
    case OdResBuf::kRtDouble:
    case OdResBuf::kRtAngle:
      m_kind = kReal;
      m_value[0] = node->getDouble();
      return;
    case OdResBuf::kRtString:
      SetText(node->getString().qstr());
      return;
    case OdResBuf::kRtPoint3d: {
      const OdGePoint3d p = node->getPoint3d();
      m_kind = kPoint;
      m_value[0] = p.x;
      m_value[1] = p.y;
      m_value[2] = p.z;
      return;
    }
    case OdResBuf::kRtInt32:
      // A 32-bit integer fits into a double without loss, so integers share m_value with reals and
      // points and are converted back in Node and Put.
      m_kind = kInteger;
      m_value[0] = node->getInt32();
      return;
    default:
      // Types without a form of their own are kept as a copy, so a later change to the caller's
      // node does not reach the record.
      m_kind = kNode;
      m_node = CopyResBuf(node);
      return;
  }
}

void CFxAnswerValue::SetPoint(const OdGePoint3d& point)
{
  Set(nullptr);
  m_kind = kPoint;
  m_type = OdResBuf::kRtPoint3d;
  m_value[0] = point.x;
  m_value[1] = point.y;
  m_value[2] = point.z;
}

void CFxAnswerValue::SetInteger(int value)
{
  Set(nullptr);
  m_kind = kInteger;
  m_type = OdResBuf::kRtInt32;
  m_value[0] = value;
}

void CFxAnswerValue::SetText(const QString& text)
{
  // A long text is kept as a node of its own, sharing the text.
  if (text.size() > kInlineText) {
    // The kind stays kNode although the type is a string, so Node and Put take the text from
    // m_node and not from m_chars.
    Set(nullptr);
    m_kind = kNode;
    m_type = OdResBuf::kRtString;
    m_node = OdResBuf::newRb(OdResBuf::kRtString, OdString(text));
    return;
  }
  SetText(QStringView(text));
}

void CFxAnswerValue::SetText(QStringView text)
{
  // The overload for QString keeps a long text as a node. It comes back here only with a text that
  // fits, so the two do not loop.
  if (text.size() > kInlineText) {
    SetText(text.toString());
    return;
  }
  Set(nullptr);
  m_kind = kText;
  m_type = OdResBuf::kRtString;
  // A null text leaves m_textLength at the -1 that Set(nullptr) gave it, while an empty one gets
  // 0; FixedBytes tells the two apart by this.
  if (!text.isNull()) {
    std::copy(text.utf16(), text.utf16() + text.size(), m_chars);
    m_textLength = qint8(text.size());
  }
}

void CFxAnswerValue::SetReal(int type, double value)
{
  // Only the double and angle types may have the kind kReal, as ReadResBuf knows no other types
  // with a single double. Another type goes through a node; the temporary lives until Set has
  // returned, and Set keeps a copy.
  if (type != OdResBuf::kRtDouble && type != OdResBuf::kRtAngle) {
    Set(OdResBuf::newRb(type, value).get());
    return;
  }
  Set(nullptr);
  m_kind = kReal;
  m_type = type;
  m_value[0] = value;
}

// Makes a new node at each call, so the caller may link it into a chain or change it without
// touching the recorded value. A value that was not set gives null.
OdResBufPtr CFxAnswerValue::Node() const
{
  switch (m_kind) {
    case kNone: return OdResBufPtr();
    case kReal: return OdResBuf::newRb(m_type, m_value[0]);
    case kText: return OdResBuf::newRb(m_type, OdString(TextView().toString()));
    case kPoint: return OdResBuf::newRb(m_type, OdGePoint3d(m_value[0], m_value[1], m_value[2]));
    case kInteger: return OdResBuf::newRb(m_type, OdInt32(m_value[0]));
    case kNode: return CopyResBuf(m_node.get());
  }
  return OdResBufPtr();
}

// The bytes laid out straight from the value for the kinds kept without a node (as PutResBuf
// lays out a node of the kind); those of the node otherwise.
template <class Out>
void CFxAnswerValue::Put(Out& bytes) const
{
  switch (m_kind) {
    case kNone: return;
    case kNode: PutResBuf(bytes, m_node); return;
    default: break;
  }
  // A node has been dealt with above, because PutResBuf writes the type itself after its
  // conversion; writing it earlier would put it there twice.
  PutInt32(bytes, quint32(qint32(m_type)));
  switch (m_kind) {
    case kReal: PutDouble(bytes, m_value[0]); break;
    case kText: PutString(bytes, TextView()); break;
    case kPoint:
      PutDouble(bytes, m_value[0]);
      PutDouble(bytes, m_value[1]);
      PutDouble(bytes, m_value[2]);
      break;
    case kInteger: PutInt32(bytes, quint32(qint32(m_value[0]))); break;
    default: break;
  }
}

QByteArray CFxAnswerValue::Bytes() const
{
  NodeBytes bytes;
  Put(bytes);
  return QByteArray(bytes.constData(), bytes.size());
}

QString CFxAnswerValue::Base64() const
{
  NodeBytes bytes;
  Put(bytes);
  return Base64Text(bytes);
}

// Writes the value to out and returns its number of bytes, or -1 when it has no such layout: no
// value, a node or a null text. The room at out must cover a point's 28 bytes as well as 8 + 2 *
// kInlineText for the longest text kept in place.
qsizetype CFxAnswerValue::FixedBytes(char* out) const
{
  // Laid out in a few stores, as Put lays them out.
  const auto put32 = [out](int at, quint32 value) { qToBigEndian(value, out + at); };
  const auto putReal = [out](int at, double value) {
    quint64 raw = 0;
    std::memcpy(&raw, &value, sizeof raw);
    qToBigEndian(raw, out + at);
  };
  switch (m_kind) {
    case kPoint:
      put32(0, quint32(qint32(m_type)));
      putReal(4, m_value[0]);
      putReal(12, m_value[1]);
      putReal(20, m_value[2]);
      // Four bytes of type and three coordinates of eight bytes each.
      return 28;
    case kReal:
      put32(0, quint32(qint32(m_type)));
      putReal(4, m_value[0]);
      return 12;
    case kInteger:
      put32(0, quint32(qint32(m_type)));
      put32(4, quint32(qint32(m_value[0])));
      return 8;
    case kText:
      // A short text (a keyword, a typed value, the empty answer of Enter) the same way: its
      // type, its byte count and its UTF-16 units, high byte first.
      if (m_textLength >= 0) {
        put32(0, quint32(qint32(m_type)));
        put32(4, quint32(m_textLength * 2));
        for (int i = 0; i < m_textLength; ++i) {
          out[8 + 2 * i] = char(m_chars[i] >> 8);
          out[9 + 2 * i] = char(m_chars[i] & 0xff);
        }
        // Four bytes of type, four of count and two for each unit: "YES" takes 14 bytes.
        return 8 + 2 * m_textLength;
      }
      // A null text is left to Put, which writes the marker for it instead of a count.
      return -1;
    default: return -1;
  }
}

void CFxAnswerValue::WriteBase64(CFxActionElementSink& sink, QLatin1StringView name) const
{
  char fixed[kMaxFixedBytes];
  if (const qsizetype size = FixedBytes(fixed); size >= 0) {
    sink.Base64Attribute(name, fixed, size);
    return;
  }
  // What has no fixed layout comes here: a node, a null text, or no value at all, which becomes an
  // empty attribute. Callers that want no attribute then must ask IsNull first.
  NodeBytes bytes;
  Put(bytes);
  sink.Base64Attribute(name, bytes.constData(), bytes.size());
}

// The reverse of PutResBuf. Fewer than four bytes, an unknown type and a value cut short all give
// null; bytes behind a complete value are ignored.
OdResBufPtr CFxActionSaver::ReadResBuf(QByteArrayView bytes)
{
  // The kinds of a fixed size (nearly all answers) straight from the bytes, as the data stream
  // reads them; a string through the stream.
  const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
  const qsizetype size = bytes.size();
  if (size < 4)
    return OdResBufPtr();
  const auto real = [data](qsizetype at) {
    const quint64 raw = qFromBigEndian<quint64>(data + at);
    double value = 0;
    std::memcpy(&value, &raw, sizeof value);
    return value;
  };
  switch (const qint32 type = qFromBigEndian<qint32>(data)) {
    case OdResBuf::kRtDouble:
    case OdResBuf::kRtAngle: return size >= 12 ? OdResBuf::newRb(type, real(4)) : OdResBufPtr();
    case OdResBuf::kRtPoint3d:
      return size >= 28 ? OdResBuf::newRb(type, OdGePoint3d(real(4), real(12), real(20))) : OdResBufPtr();
    case OdResBuf::kRtInt32:
      return size >= 8 ? OdResBuf::newRb(type, OdInt32(qFromBigEndian<qint32>(data + 4))) : OdResBufPtr();
    case OdResBuf::kRtString: {
      // A text of its byte count (even) and UTF-16 units, high byte first, as the data stream
      // reads it: none (0) is an empty text, not a null one. A null text (0xffffffff), and any
      // count the bytes do not hold, go through the stream.
      if (size < 8)
        break;
      const quint32 count = qFromBigEndian<quint32>(data + 4);
      if (count == 0)
        return StringNode(QString(QLatin1StringView("")));
      // The count is compared with the bytes left behind the type and the count itself before the
      // text is made, so a wrong count does not decide how much memory is asked for.
      if (count == 0xffffffffu || (count & 1) || qsizetype(count) > size - 8)
        break;
      QString text(qsizetype(count / 2), Qt::Uninitialized);
      qFromBigEndian<char16_t>(data + 8, count / 2, text.data());
      return StringNode(text);
    }
    default: break;
  }
  // The stream reads the given bytes in place, without a copy; they have to stay alive until the
  // function returns.
  QDataStream in(QByteArray::fromRawData(bytes.data(), bytes.size()));
  // The version decides how strings are read, so it must go with the layout that PutString writes.
  in.setVersion(QDataStream::Qt_4_6);
  qint32 type = 0;
  in >> type;
  if (in.status() != QDataStream::Ok)
    return OdResBufPtr();
  OdResBufPtr node;
  switch (type) {
    case OdResBuf::kRtDouble:
    case OdResBuf::kRtAngle: {
      double d = 0;
      in >> d;
      node = OdResBuf::newRb(type, d);
      break;
    }
    case OdResBuf::kRtString: {
      QString s;
      in >> s;
      node = StringNode(s);
      break;
    }
    case OdResBuf::kRtPoint3d: {
      double x = 0, y = 0, z = 0;
      in >> x >> y >> z;
      node = OdResBuf::newRb(type, OdGePoint3d(x, y, z));
      break;
    }
    case OdResBuf::kRtInt32: {
      qint32 i = 0;
      in >> i;
      node = OdResBuf::newRb(type, OdInt32(i));
      break;
    }
    // These types have no value: the four bytes of the type are the whole node.
    case -5001:
    case -5002:
    case -5005: node = OdResBuf::newRb(type); break;
    default: return OdResBufPtr();
  }
  // A value cut short is no value: the node is refused rather than read as zeros.
  return in.status() == QDataStream::Ok ? node : OdResBufPtr();
}

bool IsMacroRecord(const CFxActionRecord* record)
{
  // A dynamic_cast of null is null, so a null record is no macro record either, and
  // CopyMacroRecord gives null for it.
  return dynamic_cast<const CFxUserCommand*>(record) || dynamic_cast<const CFxUserInteraction*>(record) ||
         dynamic_cast<const CFxUserSelection*>(record) || dynamic_cast<const CFxPropertyChanged*>(record);
}

CFxActionRecordPtr CopyMacroRecord(const CFxActionRecord* record)
{
  if (!IsMacroRecord(record))
    return CFxActionRecordPtr();
  const OdRxObjectPtr copy = record->clone();
  auto* copied = dynamic_cast<CFxActionRecord*>(copy.get());
  if (!copied)
    throw OdError_NotThatKindOfClass(copy.isNull() ? nullptr : copy->isA(), CFxActionRecord::desc());
  CFxActionRecordPtr result(copied);
  // The records nested in a command are copied level by level. Those of kinds that macros do not
  // keep come back null and are left out, so the copy can hold fewer records than the original.
  if (auto* command = dynamic_cast<const CFxUserCommand*>(record)) {
    auto* target = dynamic_cast<CFxUserCommand*>(copied);
    for (const CFxActionRecordPtr& nested : command->GetActions())
      if (CFxActionRecordPtr c = CopyMacroRecord(nested.get()); !c.isNull())
        target->GetActions().append(c);
  }
  return result;
}

namespace {

// A tree element as a sink: children are made in its document and appended.
class DomSink : public CFxActionElementSink
{
public:
  // The element given is the bottom of the stack and takes the attributes until a child is
  // started.
  explicit DomSink(QDomElement& element) : m_open{element} {}
  void Attribute(QLatin1StringView name, QStringView value) override
  {
    m_open.back().setAttribute(QString(name), value.toString());
  }
  void StartChild(QLatin1StringView tag) override
  {
    QDomElement child = m_open.back().ownerDocument().createElement(QString(tag));
    m_open.back().appendChild(child);
    m_open.push_back(child);
  }
  void EndChild() override { m_open.pop_back(); }

private:
  // The open elements, with the one that receives attributes and children at the back. A
  // QDomElement is a handle to a shared node, so the copies held here write into the tree itself.
  // Calls of StartChild and EndChild must pair, or later attributes land on the wrong element.
  std::vector<QDomElement> m_open;
};

} // namespace

bool CFxActionSaver::Save(QDomElement& action) const
{
  DomSink sink(action);
  return Write(sink);
}

namespace {

// The record as the kind of record of this program it is exactly, when it is that kind: by the
// type's own object when exact (records are nearly always made here, where it is the same), by
// its name otherwise.
template <class T>
const T* ExactKind(const CFxActionRecord* record, const std::type_info& type, bool exact)
{
  // The comparison is with OdRxObjectImpl<T> and not with T, because typeid names the most derived
  // class, and for a reference-counted object that is the wrapper. An exact match is also what
  // makes the static_cast valid; a class derived further does not match.
  const std::type_info& kind = typeid(OdRxObjectImpl<T>);
  return (exact ? &type == &kind : type == kind) ? static_cast<const OdRxObjectImpl<T>*>(record) : nullptr;
}

// The record's saver part; null for the kinds macros do not keep. The records the recorder and
// the file reader make are told by their exact type (first by the type's object, which costs no
// comparison of names); any other goes through the run-time cast.
const CFxActionSaver* SaverOf(const CFxActionRecord* record)
{
  // This test must come first, as typeid of a dereferenced null pointer throws.
  if (!record)
    return nullptr;
  const std::type_info& type = typeid(*record);
  // The first round compares the addresses of the type objects. The second compares the types in
  // full, for a class whose type object exists more than once, as can happen across loaded
  // modules.
  for (const bool exact : {true, false}) {
    if (const auto* r = ExactKind<CFxUserInteractionImpl>(record, type, exact))
      return r;
    if (const auto* r = ExactKind<CFxUserCommandImpl>(record, type, exact))
      return r;
    if (const auto* r = ExactKind<CFxUserSelectionImpl>(record, type, exact))
      return r;
    if (const auto* r = ExactKind<CFxPropertyChangedImpl>(record, type, exact))
      return r;
    // These kinds are known to be no savers, so they are answered here and skip the run-time cast
    // below, which would have to search their bases in vain.
    if (ExactKind<CFxSysVarChangedImpl>(record, type, exact) || ExactKind<CFxObjectAddedImpl>(record, type, exact) ||
        ExactKind<CFxObjectModifiedImpl>(record, type, exact))
      return nullptr;
  }
  return dynamic_cast<const CFxActionSaver*>(record);
}

} // namespace

namespace {

void SaveActionRecord(CFxActionElementSink& parent, const CFxActionRecordPtr& record)
{
  // Only the four kinds that macros keep are savers.
  const CFxActionSaver* saver = SaverOf(record.get());
  if (!saver)
    return;
  // The element is started only once a saver is known, so a record that macros do not keep leaves
  // no empty "action" behind.
  parent.StartChild("action"_L1);
  saver->Write(parent);
  parent.EndChild();
}

} // namespace

void SaveActionRecords(CFxActionElementSink& parent, const CFxActionRecordArray& records)
{
  for (const CFxActionRecordPtr& record : records)
    SaveActionRecord(parent, record);
}

void SaveActionRecords(CFxActionElementSink& parent, const CFxUserCommandImpl& command)
{
  for (unsigned i = 0, n = command.ActionCount(); i < n; ++i)
    SaveActionRecord(parent, command.Action(i));
}

void SaveActionRecords(QDomElement& parent, const CFxActionRecordArray& records)
{
  DomSink sink(parent);
  SaveActionRecords(sink, records);
}

QStringView CFxActionElement::tag() const
{
  // An element is an index into the tree, and its texts are views into the tree's one string:
  // neither may be used after the tree is cleared, and views not after more text is added.
  return m_tree->View(m_tree->m_nodes[std::size_t(m_index)].tag);
}

qint64 CFxActionElement::line() const
{
  return m_tree->m_nodes[std::size_t(m_index)].line;
}

namespace {

// Whether the text is the name (of a few ASCII characters), told without a call.
inline bool SameName(QStringView text, QLatin1StringView name)
{
  if (text.size() != name.size())
    return false;
  const char16_t* t = text.utf16();
  const char* n = name.data();
  for (qsizetype i = 0; i < text.size(); ++i)
    if (t[i] != char16_t(uchar(n[i])))
      return false;
  return true;
}

} // namespace

bool CFxActionElement::hasAttribute(QLatin1StringView name) const
{
  // Relies on attribute giving a present but empty value as a view that is not null:
  // action_macro="" counts as present.
  return !attribute(name).isNull();
}

QStringView CFxActionElement::attribute(QLatin1StringView name) const
{
  // The attributes of a node lie next to each other in the tree's common array, from
  // firstAttribute on; if a name occurs twice, the first one is taken.
  const CFxActionElementTree::Node& node = m_tree->m_nodes[std::size_t(m_index)];
  const CFxActionElementTree::Attribute* a = m_tree->m_attributes.data() + node.firstAttribute;
  for (const CFxActionElementTree::Attribute* end = a + node.attributeCount; a != end; ++a)
    if (SameName(m_tree->View(a->name), name)) {
      // A value present but empty is an empty view, never a null one.
      const QStringView value = m_tree->View(a->value);
      return value.isNull() ? QStringView(u"", 0) : value;
    }
  return QStringView();
}

CFxActionElement::Iterator& CFxActionElement::Iterator::operator++()
{
  m_index = m_tree->m_nodes[std::size_t(m_index)].nextSibling;
  return *this;
}

CFxActionElement::Children CFxActionElement::children() const
{
  // A negative firstChild marks an element without children; the iterator then gets no tree, as
  // there is nothing for it to look up.
  const int first = m_tree->m_nodes[std::size_t(m_index)].firstChild;
  return Children{Iterator(first < 0 ? nullptr : m_tree, first)};
}

void CFxActionElementTree::Clear()
{
  // The room stays for the next action.
  m_text.clear();
  m_nodes.clear();
  m_attributes.clear();
  m_open.clear();
}

CFxActionElementTree::Span CFxActionElementTree::Keep(QStringView text)
{
  // A text is remembered by its start and length and not by a pointer, because the string may move
  // its characters when it grows.
  const Span span{qsizetype(m_text.size()), text.size()};
  m_text.append(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()));
  return span;
}

void CFxActionElementTree::Open(QStringView tag, qint64 line)
{
  const int index = int(m_nodes.size());
  Node node;
  node.tag = Keep(tag);
  node.line = line;
  // The attributes of this node will begin behind those kept so far. They must all be added before
  // the next Open, or the run would mix with that of another node.
  node.firstAttribute = int(m_attributes.size());
  if (!m_open.empty()) {
    // This reference must not be used after the push_back below, which may move the nodes. With
    // children a, b and c opened in turn, firstChild stays a, the nextSibling links lead from a to
    // b to c, and lastChild ends as c.
    Node& parent = m_nodes[std::size_t(m_open.back())];
    if (parent.lastChild >= 0)
      m_nodes[std::size_t(parent.lastChild)].nextSibling = index;
    else
      parent.firstChild = index;
    parent.lastChild = index;
  }
  m_nodes.push_back(node);
  m_open.push_back(index);
}

// Files the attribute with the node opened last, even if that one is closed already. An element's
// attributes therefore have to come before its first child, which is the order AddDom keeps;
// without any node the call does nothing.
void CFxActionElementTree::AddAttribute(QStringView name, QStringView value)
{
  if (m_nodes.empty())
    return;
  const Span n = Keep(name);
  const Span v = Keep(value);
  m_attributes.push_back(Attribute{n, v});
  ++m_nodes.back().attributeCount;
}

void CFxActionElementTree::Close()
{
  if (!m_open.empty())
    m_open.pop_back();
}

void CFxActionElementTree::FromDom(const QDomElement& element)
{
  Clear();
  AddDom(element);
}

void CFxActionElementTree::AddDom(const QDomElement& element)
{
  Open(element.tagName(), element.lineNumber());
  const QDomNamedNodeMap map = element.attributes();
  for (int i = 0; i < map.count(); ++i) {
    const QDomAttr a = map.item(i).toAttr();
    AddAttribute(a.name(), a.value());
  }
  // Only child elements are taken over; text and comments between them are passed by. The
  // recursion is as deep as the elements are nested.
  for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
    AddDom(child);
  Close();
}

bool CFxActionSaver::Load(const QDomElement& action, CFxActionLoadNotes& notes)
{
  // The tree lasts for this call alone, which is enough: the records keep texts of their own and
  // no views into it.
  CFxActionElementTree tree;
  tree.FromDom(action);
  return Read(tree.Root(), notes);
}

void LoadActionRecords(const CFxActionElement& parent, CFxActionRecordArray& records, CFxActionLoadNotes& notes, int depth)
{
  // Room for every child at once (most of them are actions).
  unsigned children = 0;
  for (const CFxActionElement e : parent.children()) {
    (void)e;
    ++children;
  }
  // At most 4096 places are reserved ahead, since the count comes from the file and may include
  // elements that are no actions; beyond that the array grows as records arrive.
  records.reserve(records.size() + std::min(children, 4096u));
  for (const CFxActionElement e : parent.children()) {
    if (notes.full)
      return;
    // Other child elements are passed over without a note.
    if (SameName(e.tag(), "action"_L1))
      LoadActionRecord(e, records, notes, depth);
  }
}

void LoadActionRecord(const CFxActionElement& e, CFxActionRecordArray& records, CFxActionLoadNotes& notes, int depth)
{
  if (notes.full)
    return;
  // The notes are shared by all levels of nesting, so the limit holds for the whole load and not
  // for each command.
  if (notes.records >= CFxActionLoadNotes::kMaxRecords) {
    // With the flag set, the loops of all levels stop at their next step, so the note below is
    // written just once.
    notes.full = true;
    notes.skipped << Note("%1: more than %2 actions; the rest is not read")
                         .arg(Where(e))
                         .arg(CFxActionLoadNotes::kMaxRecords);
    return;
  }
  const QStringView type = e.attribute("type"_L1);
  CFxActionRecordPtr record;
  CFxActionSaver* saver = nullptr;
  if (SameName(type, "command"_L1)) {
    auto r = NewRecord<CFxUserCommandImpl>();
    // Read takes no depth, so the level for the nested actions travels in the record itself, and
    // the command's Read hands it on to LoadActionRecords.
    r->m_loadDepth = depth + 1;
    saver = r.get();
    record = r;
  } else if (SameName(type, "input"_L1)) {
    auto r = NewRecord<CFxUserInteractionImpl>();
    saver = r.get();
    record = r;
  } else if (SameName(type, "selection"_L1)) {
    auto r = NewRecord<CFxUserSelectionImpl>();
    saver = r.get();
    record = r;
  } else if (SameName(type, "property"_L1)) {
    auto r = NewRecord<CFxPropertyChangedImpl>();
    saver = r.get();
    record = r;
  } else {
    // An action without a type attribute ends here too, with an empty name in the note. It does
    // not count towards the limit.
    notes.skipped << Note("%1: an action of unknown type \"%2\" is skipped").arg(Where(e), type.toString());
    return;
  }
  // Counted before Read, so that a command already counts when the actions nested in it are
  // measured against the limit.
  ++notes.records;
  // The record is kept whatever Read could make of it; what was left out is told in the notes.
  saver->Read(e, notes);
  records.append(record);
}

namespace {

template <std::size_t N> char* Put(char* out, const char (&text)[N])
{
  // Copies the literal without its terminating null, so that the next piece follows directly.
  std::memcpy(out, text, N - 1);
  return out + N - 1;
}

char* PutInt(char* out, int value)
{
  // The modes and the statuses answers nearly always have, without a conversion.
  if (value >= 0 && value <= 9) {
    *out = char('0' + value);
    return out + 1;
  }
  if (value == 5100)
    return Put(out, "5100");
  if (value == -5005)
    return Put(out, "-5005");
  // Twelve characters are enough for any int: the longest, -2147483648, has eleven.
  return std::to_chars(out, out + 12, value).ptr;
}

// Whether the text can stand in an attribute as it is (printable ASCII, no markup).
bool IsPlainText(QStringView text)
{
  // An empty text passes. A text that passes also fits one byte for each character, on which the
  // writers rely when they narrow it to char.
  for (const QChar c : text)
    if (const char16_t u = c.unicode(); u < 0x20 || u > 0x7e || u == u'<' || u == u'>' || u == u'&' || u == u'"')
      return false;
  return true;
}

} // namespace

// ---- Command --------------------------------------------------------------------------------

CFxUserCommandImpl::CFxUserCommandImpl(const CFxString& name, const CFxString& localName, bool actionMacro)
    : m_name(name.toQString()), m_localName(localName.toQString()), m_named(true), m_actionMacro(actionMacro)
{
}

CFxUserCommandImpl::~CFxUserCommandImpl()
{
  // The held records lie in a raw block from the pool, so they are destroyed by hand and the block
  // goes back with the same size it was asked for.
  if (!m_held)
    return;
  std::destroy_n(m_held, m_heldCount);
  CFxActionRecordPool::Free(m_held, m_heldCount * sizeof(CFxActionRecordPtr));
}

// Takes over count records from first. They are moved out on one path and copied on the other, so
// the caller must treat the range as used up and drop it.
void CFxUserCommandImpl::TakeActions(CFxActionRecordPtr* first, std::size_t count)
{
  if (count == 0)
    return;
  // Behind records held already, or the array's: both go into the array first.
  if (m_held || !m_actions.isEmpty()) {
    // Unhold first brings the held records into the array, which keeps the order: a and b held and
    // c given end as a, b, c.
    Unhold();
    m_actions.reserve(m_actions.size() + unsigned(count));
    for (std::size_t i = 0; i < count; ++i)
      m_actions.append(first[i]);
    return;
  }
  // The block has room for exactly count records. It is raw memory, so the pointers are
  // constructed in it rather than assigned.
  auto* held = static_cast<CFxActionRecordPtr*>(CFxActionRecordPool::Allocate(count * sizeof(CFxActionRecordPtr)));
  std::uninitialized_move_n(first, count, held);
  m_held = held;
  m_heldCount = unsigned(count);
}

void CFxUserCommandImpl::Unhold() const
{
  if (!m_held)
    return;
  CFxActionRecordArray actions;
  // The new array is complete before the held block is given up: if an allocation throws here, the
  // command still has its records as before. The held ones go first, as they were filed first.
  actions.reserve(m_heldCount + m_actions.size());
  for (unsigned i = 0; i < m_heldCount; ++i)
    actions.append(m_held[i]);
  for (const CFxActionRecordPtr& record : m_actions)
    actions.append(record);
  CFxActionRecordPtr* held = m_held;
  const unsigned count = m_heldCount;
  m_held = nullptr;
  m_heldCount = 0;
  m_actions = std::move(actions);
  std::destroy_n(held, count);
  CFxActionRecordPool::Free(held, count * sizeof(CFxActionRecordPtr));
}

OdResBufPtr CFxUserCommandImpl::GetName() const
{
  // A command whose name was not given has a null node here, not one with an empty text.
  return m_named ? StringNode(m_name) : OdResBufPtr();
}

OdResBufPtr CFxUserCommandImpl::GetLocalName() const
{
  return m_named ? StringNode(m_localName) : OdResBufPtr();
}

CFxActionRecordPtr CFxUserCommandImpl::Create(const CFxString& name, const CFxString& localName, bool actionMacro)
{
  return NewRecord<CFxUserCommandImpl>(name, localName, actionMacro);
}

QString CFxUserCommandImpl::NameText() const
{
  return m_named ? m_name : QString();
}

OdResBufPtr CFxUserCommandImpl::GetInput() const
{
  OdResBufPtr chain;
  // A command marked as an action macro adds no name of its own, so its input starts with that of
  // its nested records. For any other the name leads: a command answered with two points gives the
  // chain name, point, point.
  if (!m_actionMacro)
    chain = StringNode(m_named ? m_name : QString());
  for (unsigned i = 0, n = ActionCount(); i < n; ++i)
    if (const CFxActionRecordPtr& nested = Action(i); nested->HasInput())
      Append(chain, nested->GetInput());
  return chain;
}

OdRxObjectPtr CFxUserCommandImpl::clone() const
{
  // The nested records are left out of the clone; CopyMacroRecord adds copies of them afterwards.
  auto copy = NewRecord<CFxUserCommandImpl>();
  copy->m_name = m_name;
  copy->m_localName = m_localName;
  copy->m_named = m_named;
  copy->m_actionMacro = m_actionMacro;
  copy->m_restoreSelection = m_restoreSelection;
  return OdRxObjectPtr(copy.get());
}

bool CFxUserCommandImpl::Write(CFxActionElementSink& action) const
{
  // A plain name (nearly every command's) is laid out at once where the sink lends room.
  const QStringView name = m_named ? QStringView(m_name) : QStringView();
  // The fixed parts come to 23 characters, so 32 and the name's length are room enough. A null
  // from Room means that the sink lends none; otherwise Used must tell it where the writing ended.
  if (char* out = name.size() <= 64 && IsPlainText(name) ? action.Room(32 + name.size()) : nullptr) {
    out = Put(out, " type=\"command\" name=\"");
    for (const QChar c : name)
      *out++ = char(c.unicode());
    *out++ = '"';
    action.Used(out);
  } else {
    action.PlainAttribute("type"_L1, "command"_L1);
    action.Attribute("name"_L1, NameText());
  }
  if (m_actionMacro)
    action.PlainAttribute("action_macro"_L1, "1"_L1);
  if (m_restoreSelection)
    action.PlainAttribute("restore_selection"_L1, "1"_L1);
  // The nested records come last, since all attributes of this element have to be written before
  // its first child is started.
  SaveActionRecords(action, *this);
  return true;
}

bool CFxUserCommandImpl::Read(const CFxActionElement& action, CFxActionLoadNotes& notes)
{
  // Commands of one name follow each other: they share its text.
  if (const QStringView name = action.attribute("name"_L1); name != notes.lastName)
    notes.lastName = name.toString();
  // The file holds a single name, so after loading the local name is the same as the global one.
  m_name = notes.lastName;
  m_localName = notes.lastName;
  m_named = true;
  // The presence of this attribute is what counts, whatever its value. For restore_selection the
  // number counts, and without that attribute the member keeps its value.
  m_actionMacro = action.hasAttribute("action_macro"_L1);
  if (action.hasAttribute("restore_selection"_L1))
    m_restoreSelection = IntAttribute(action, "restore_selection"_L1) != 0;
  LoadActionRecords(action, m_actions, notes, m_loadDepth);
  return true;
}

// ---- Input ----------------------------------------------------------------------------------

OdResBufPtr CFxUserInteractionImpl::GetInput() const
{
  // A keyword (-5005) or a value (5100) replays as its result; with any other status the bare
  // status node at the end stands for the answer.
  if (m_status == -5005 || m_status == 5100) {
    // Mode 1 is the angle prompt: if text was typed at it, that text is replayed in place of the
    // recorded angle.
    if (m_status == 5100 && m_mode == 1 && !m_rawInput.IsEmpty())
      return StringNode(m_rawInput.ToString());
    // A record without a result (read from a file that could not carry it) replays nothing.
    return m_result.Node();
  }
  return OdResBuf::newRb(m_status);
}

OdRxObjectPtr CFxUserInteractionImpl::clone() const
{
  auto copy = NewRecord<CFxUserInteractionImpl>(m_mode);
  copy->m_status = m_status;
  copy->m_rawInput = m_rawInput;
  copy->m_result = m_result;
  return OdRxObjectPtr(copy.get());
}

bool CFxUserInteractionImpl::Write(CFxActionElementSink& action) const
{
  // Nearly every answer (a short plain text typed, a value of a fixed size) is laid out at once
  // where the sink lends room, as the attributes one by one would lay it out.
  const QStringView raw = m_rawInput.View();
  char fixed[CFxAnswerValue::kMaxFixedBytes];
  // A record without a result has size 0 and can still take the short way. A result without a
  // fixed layout gives -1, which sends the whole record to the attributes below.
  const qsizetype size = m_result.IsNull() ? 0 : m_result.FixedBytes(fixed);
  if (size >= 0 && raw.size() <= 64 && IsPlainText(raw)) {
    // The literal holds all the fixed parts, and the 24 covers the mode and the status at up to
    // eleven characters each. A new attribute written below must be added here too.
    constexpr qsizetype kFixed = sizeof(" type=\"input\" mode=\"\" return_status=\"\" raw_input=\"\" result=\"\"") + 24;
    if (char* out = action.Room(kFixed + raw.size() + Base64Length(size))) {
      out = Put(out, " type=\"input\" mode=\"");
      out = PutInt(out, m_mode);
      out = Put(out, "\" return_status=\"");
      out = PutInt(out, m_status);
      *out++ = '"';
      if (!raw.isEmpty()) {
        out = Put(out, " raw_input=\"");
        for (const QChar c : raw)
          *out++ = char(c.unicode());
        *out++ = '"';
      }
      if (!m_result.IsNull()) {
        out = Put(out, " result=\"");
        out = Base64Into(fixed, size, out);
        *out++ = '"';
      }
      action.Used(out);
      return true;
    }
  }
  // This must write the same attributes in the same order as the block above, so that the file
  // does not depend on whether the sink lends room.
  action.PlainAttribute("type"_L1, "input"_L1);
  action.IntAttribute("mode"_L1, m_mode);
  action.IntAttribute("return_status"_L1, m_status);
  if (!m_rawInput.IsEmpty())
    action.Attribute("raw_input"_L1, m_rawInput.View());
  if (!m_result.IsNull())
    m_result.WriteBase64(action, "result"_L1);
  return true;
}

bool CFxUserInteractionImpl::Read(const CFxActionElement& action, CFxActionLoadNotes& notes)
{
  m_mode = IntAttribute(action, "mode"_L1);
  m_status = IntAttribute(action, "return_status"_L1);
  if (const QStringView raw = action.attribute("raw_input"_L1); !raw.isNull())
    m_rawInput.Set(raw);
  if (const QStringView result = action.attribute("result"_L1); !result.isNull()) {
    DecodedBytes decoded;
    const QByteArrayView bytes = FromBase64(result, decoded);
    // The kinds of a fixed size (nearly every answer) go straight into the value, as
    // ReadResBuf reads them; any other through a node.
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const auto real = [data](qsizetype at) {
      const quint64 raw = qFromBigEndian<quint64>(data + at);
      double value = 0;
      std::memcpy(&value, &raw, sizeof value);
      return value;
    };
    // Fewer than four bytes count as type 0, which none of the cases below takes; ReadResBuf then
    // gives null, and the note is written.
    const qint32 type = bytes.size() >= 4 ? qFromBigEndian<qint32>(data) : 0;
    if (type == OdResBuf::kRtPoint3d && bytes.size() >= 28) {
      m_result.SetPoint(OdGePoint3d(real(4), real(12), real(20)));
    } else if ((type == OdResBuf::kRtDouble || type == OdResBuf::kRtAngle) && bytes.size() >= 12) {
      m_result.SetReal(type, real(4));
    } else if (type == OdResBuf::kRtInt32 && bytes.size() >= 8) {
      m_result.SetInteger(qFromBigEndian<qint32>(data + 4));
    } else {
      const OdResBufPtr result = ReadResBuf(bytes);
      // An unreadable result leaves the record without a value but in its place in the macro; its
      // GetInput then gives null for a status of 5100 or -5005.
      m_result.Set(result.get());
      if (result.isNull())
        notes.skipped << Note("%1: a result that is no value the file can carry is left out").arg(Where(action));
    }
  }
  return true;
}

// ---- Selection ------------------------------------------------------------------------------

int CFxUserSelectionImpl::GetStepMode(unsigned index) const
{
  if (index >= m_stepModes.size())
    throw OdError_InvalidIndex();
  return m_stepModes[index];
}

CFxString CFxUserSelectionImpl::GetStepKeyword(unsigned index) const
{
  return GetSelectionModeKeyword(GetStepMode(index));
}

const OdArray<OdGePoint3d>& CFxUserSelectionImpl::GetStepPoints(unsigned index) const
{
  if (index >= m_stepPoints.size())
    throw OdError_InvalidIndex();
  return m_stepPoints[index];
}

void CFxUserSelectionImpl::AddStep(int mode, const OdArray<OdGePoint3d>& points)
{
  // The modes and the points are two arrays of equal length in which one index stands for one
  // step, so both must grow together.
  m_stepModes.append(mode);
  m_stepPoints.append(points);
}

void CFxUserSelectionImpl::CaptureSelection()
{
  // Without a selection set the handles captured earlier stay as they are.
  if (!m_set)
    return;
  CaptureIds(m_set->GetIdArray());
}

void CFxUserSelectionImpl::CaptureIds(const std::vector<OdDbObjectId>& ids)
{
  // Both arrays get the length of ids, and one index means one object in each. An object that
  // cannot be opened keeps its handle, with a null class.
  m_handles.assign(ids.size(), OdDbHandle());
  m_classes.assign(ids.size(), nullptr);
  for (size_t i = 0; i < ids.size(); ++i) {
    m_handles[i] = ids[i].getHandle();
    OdDbObjectPtr object;
    if (fxOpenObject(object, ids[i], OdDb::kForRead) == 0 && !object.isNull())
      m_classes[i] = object->isA();
  }
}

OdResBufPtr CFxUserSelectionImpl::GetInput() const
{
  // With -5002 the steps are not replayed, only the status itself; with -5001 the record gives no
  // input at all.
  if (m_status == -5002)
    return OdResBuf::newRb(-5002);
  if (m_status == -5001)
    return OdResBufPtr();
  OdResBufPtr chain;
  for (unsigned i = 0; i < m_stepModes.size(); ++i) {
    const int mode = m_stepModes[i];
    const OdArray<OdGePoint3d>& points = m_stepPoints[i];
    if (mode == 0) {
      // A step of mode 0 is one picked point, so it needs at least one; points behind the first
      // are not replayed.
      if (points.isEmpty())
        throw OdError_InvalidIndex();
      Append(chain, OdResBuf::newRb(OdResBuf::kRtPoint3d, points.first()));
      continue;
    }
    Append(chain, StringNode(GetSelectionModeKeyword(mode).toQString()));
    // Modes 1 to 6 are followed by their points, and 2 to 6 also by a null text that closes them.
    // Mode 4 with three points gives _WPOLYGON, the three points and the null text; mode 7 gives
    // _ALL alone.
    if (mode >= 1 && mode <= 6) {
      for (const OdGePoint3d& p : points)
        Append(chain, OdResBuf::newRb(OdResBuf::kRtPoint3d, p));
      if (mode >= 2)
        Append(chain, StringNode(QString()));
    }
  }
  if (m_status == -5005)
    Append(chain, CopyResBuf(m_result.get()));
  return chain;
}

OdRxObjectPtr CFxUserSelectionImpl::clone() const
{
  // The selection set itself is not carried over; the copy has the handles and classes captured so
  // far.
  auto copy = NewRecord<CFxUserSelectionImpl>(m_mode);
  copy->m_stepModes = m_stepModes;
  copy->m_stepPoints = m_stepPoints;
  copy->m_handles = m_handles;
  copy->m_classes = m_classes;
  copy->m_status = m_status;
  copy->m_result = CopyResBuf(m_result.get());
  return OdRxObjectPtr(copy.get());
}

bool CFxUserSelectionImpl::Write(CFxActionElementSink& action) const
{
  action.PlainAttribute("type"_L1, "selection"_L1);
  action.IntAttribute("mode"_L1, m_mode);
  action.IntAttribute("return_status"_L1, m_status);
  if (!m_result.isNull()) {
    NodeBytes bytes;
    PutResBuf(bytes, m_result);
    action.Base64Attribute("result"_L1, bytes.constData(), bytes.size());
  }
  // The file tells how the objects were picked, by steps and points, and not which ones they were:
  // the handles and classes are not written.
  for (unsigned i = 0; i < m_stepModes.size(); ++i) {
    action.StartChild("interaction"_L1);
    action.IntAttribute("mode"_L1, m_stepModes[i]);
    for (const OdGePoint3d& p : m_stepPoints[i]) {
      action.StartChild("point"_L1);
      NodeBytes bytes;
      PutPoint(bytes, p);
      action.Base64Attribute("data"_L1, bytes.constData(), bytes.size());
      action.EndChild();
    }
    action.EndChild();
  }
  return true;
}

bool CFxUserSelectionImpl::Read(const CFxActionElement& action, CFxActionLoadNotes& notes)
{
  m_mode = IntAttribute(action, "mode"_L1);
  m_status = IntAttribute(action, "return_status"_L1);
  // One buffer serves all the values of the record in turn; each must have become a node before
  // the next is decoded into it.
  DecodedBytes decoded;
  if (action.hasAttribute("result"_L1))
    m_result = ReadResBuf(FromBase64(action.attribute("result"_L1), decoded));
  for (const CFxActionElement step : action.children()) {
    if (!SameName(step.tag(), "interaction"_L1))
      continue;
    OdArray<OdGePoint3d> points;
    for (const CFxActionElement point : step.children()) {
      if (!SameName(point.tag(), "point"_L1))
        continue;
      if (!point.hasAttribute("data"_L1)) {
        notes.skipped << Note("%1: a point without \"data\" is skipped").arg(Where(point));
        continue;
      }
      const OdResBufPtr node = ReadResBuf(FromBase64(point.attribute("data"_L1), decoded));
      if (node.isNull() || node->restype() != OdResBuf::kRtPoint3d) {
        notes.skipped << Note("%1: a point whose \"data\" is no point is skipped").arg(Where(point));
        continue;
      }
      // The remaining points of the step are dropped at the limit, but the step itself is still
      // added with those read so far.
      if (points.size() >= unsigned(CFxActionLoadNotes::kMaxPoints)) {
        notes.skipped << Note("%1: more than %2 points in one step").arg(Where(point)).arg(CFxActionLoadNotes::kMaxPoints);
        break;
      }
      points.append(node->getPoint3d());
    }
    AddStep(IntAttribute(step, "mode"_L1), points);
  }
  return true;
}

// ---- Property change ------------------------------------------------------------------------

CFxPropertyChangedImpl::CFxPropertyChangedImpl(OdDbObject* object, const CFxPropertyDescription* description,
                                               const CFxVariant& value, const CFxVariant& tag)
    : m_description(description), m_value(value.Save()), m_tag(tag.Save())
{
  if (description) {
    // The texts are copied from the description because they are what the file can hold; a record
    // read back has just these.
    m_name = CFxString(description->GetName());
    m_category = CFxString(description->GetCategory());
  }
  if (object) {
    m_class = object->isA();
    m_handle = object->getDbHandle();
  }
}

CFxVariant CFxPropertyChangedImpl::GetValue(CFxDocument*) const
{
  // The value is kept as saved bytes and made anew at each call, so the variant returned is the
  // caller's own.
  CFxVariant value;
  CFxVariant::Load(m_value, value);
  return value;
}

CFxVariant CFxPropertyChangedImpl::GetTag(CFxDocument*) const
{
  CFxVariant tag;
  CFxVariant::Load(m_tag, tag);
  return tag;
}

OdRxObjectPtr CFxPropertyChangedImpl::clone() const
{
  // The copy gets what Write saves: name, category, value and tag. The description, the class and
  // the handle of the object stay behind.
  auto copy = NewRecord<CFxPropertyChangedImpl>();
  copy->m_name = m_name;
  copy->m_category = m_category;
  copy->m_value = m_value;
  copy->m_tag = m_tag;
  return OdRxObjectPtr(copy.get());
}

bool CFxPropertyChangedImpl::Write(CFxActionElementSink& action) const
{
  action.PlainAttribute("type"_L1, "property"_L1);
  action.Attribute("name"_L1, m_name.toQString());
  action.Attribute("category"_L1, m_category.toQString());
  action.Base64Attribute("value"_L1, m_value.constData(), m_value.size());
  action.Base64Attribute("tag"_L1, m_tag.constData(), m_tag.size());
  return true;
}

bool CFxPropertyChangedImpl::Read(const CFxActionElement& action, CFxActionLoadNotes& notes)
{
  m_name = CFxString(action.attribute("name"_L1).toString());
  m_category = CFxString(action.attribute("category"_L1).toString());
  m_value = FromBase64(action.attribute("value"_L1));
  m_tag = FromBase64(action.attribute("tag"_L1));
  // Serves only to test whether both runs of bytes can be loaded. The record keeps the bytes in
  // either case.
  CFxVariant check;
  if (!CFxVariant::Load(m_value, check) || !CFxVariant::Load(m_tag, check))
    notes.skipped << Note("%1: the property's value cannot be read").arg(Where(action));
  return true;
}

// ---- Snapshots ------------------------------------------------------------------------------

CFxPropertySnapshot CollectProperties(const OdDbObject* object)
{
  CFxPropertySnapshot snapshot;
  // A null object, or one of a class without properties, gives an empty snapshot.
  CFxPropertyBase* pe = object ? CFxPropertyBase::GetPropertyPE(object) : nullptr;
  if (!pe)
    return snapshot;
  for (const CFxPropertyDescription* d : pe->Descriptions()) {
    // Read-only rows (lengths, areas) follow from the others and cannot be played.
    if (!d || d->IsReadOnly(object))
      continue;
    // The key is the address of the description, so two snapshots can be compared only where both
    // objects' classes hand out the same description objects.
    snapshot[d] = d->GetValue(object, CFxVariant());
  }
  return snapshot;
}

// Makes one record for each property of after that before lacks or holds with another value. With
// layer 0 and colour 1 before, and layer 0 and colour 3 after, the result is one record with
// colour 3. A property found only in before gives none.
std::vector<CFxPropertyChangedPtr> DiffProperties(OdDbObject* object, const CFxPropertySnapshot& before,
                                                  const CFxPropertySnapshot& after)
{
  std::vector<CFxPropertyChangedPtr> changes;
  for (const auto& [description, value] : after) {
    const auto it = before.find(description);
    if (it != before.end() && it->second == value)
      continue;
    changes.push_back(NewRecord<CFxPropertyChangedImpl>(object, description, value, CFxVariant()));
  }
  return changes;
}

namespace {

// A fresh object of the object's class with the defaults of its database (sub-entities
// included); null when the class makes none.
OdRxObjectPtr FreshObject(const OdDbObject* object, OdRxClass* cls)
{
  OdRxObjectPtr fresh = cls ? cls->create() : OdRxObjectPtr();
  if (fresh.isNull())
    return fresh;
  auto* freshObject = dynamic_cast<OdDbObject*>(fresh.get());
  if (!freshObject)
    throw OdError_NotThatKindOfClass(fresh->isA(), OdDbObject::desc());
  // The new entity gets the current settings of the drawing, so that an added object's layer or
  // colour counts as a change only where it differs from them.
  if (auto* entity = dynamic_cast<OdDbEntity*>(freshObject); entity && object->database())
    entity->setDatabaseDefaults(object->database());
  return fresh;
}

std::vector<CFxPropertyChangedPtr> AddedChanges(OdDbObject* object, const OdRxObjectPtr& fresh)
{
  // Without a fresh object the comparison is with nothing, and all the writable properties of the
  // object count as changes. The static_cast relies on FreshObject, which has checked the type.
  const CFxPropertySnapshot before =
      fresh.isNull() ? CFxPropertySnapshot() : CollectProperties(static_cast<const OdDbObject*>(fresh.get()));
  return DiffProperties(object, before, CollectProperties(object));
}

} // namespace

CFxObjectAddedImpl::CFxObjectAddedImpl(OdDbObject* object)
{
  if (!object)
    return;
  m_class = object->isA();
  m_handle = object->getDbHandle();
  // The comparison is made at once here, whereas Deferred leaves it to TakeChanges.
  m_changes = AddedChanges(object, FreshObject(object, m_class));
}

// Finds or makes the fresh object that added ones are compared with. The same twin is given out
// for many objects, so it must be read and not changed.
OdRxObjectPtr CFxFreshTwins::Get(const OdDbObject* object, OdRxClass* cls)
{
  if (!object || !cls)
    return OdRxObjectPtr();
  Twin key;
  key.cls = cls;
  key.database = object->database();
  // Whether the class makes entities, known once for the class met last (a recording adds
  // objects of a few classes, one after the other).
  if (cls != m_lastClass) {
    m_lastClass = cls;
    m_lastIsEntity = cls->isDerivedFrom(OdDbEntity::desc());
  }
  // The defaults of a new entity follow these settings, so a change of any of them asks for
  // another twin. For other classes the fields stay as they are, and a changed layer does not cost
  // them a new one.
  if (OdDbDatabase* db = object->database(); db && m_lastIsEntity) {
    key.layer = db->getCLAYER();
    key.linetype = db->getCELTYPE();
    key.color = db->getCECOLOR();
    key.lineWeight = db->getCELWEIGHT();
    key.linetypeScale = db->getCELTSCALE();
  }
  for (std::size_t i = 0; i < m_twins.size(); ++i) {
    const Twin& t = m_twins[i];
    if (t.cls == key.cls && t.database == key.database && t.layer == key.layer && t.linetype == key.linetype &&
        t.color == key.color && t.lineWeight == key.lineWeight && t.linetypeScale == key.linetypeScale) {
      // Taken before the rotate, after which t refers to another twin. The rotate brings the found
      // one to the front: a, b, c with a hit on c becomes c, a, b.
      OdRxObjectPtr found = t.object;
      if (i != 0)
        std::rotate(m_twins.begin(), m_twins.begin() + i, m_twins.begin() + i + 1);
      return found;
    }
  }
  key.object = FreshObject(object, cls);
  // A class that makes no object is not remembered, so it is tried again the next time.
  if (key.object.isNull())
    return key.object;
  constexpr std::size_t kKept = 16;
  // The twins stand in the order of their last use, so with 16 kept the one at the back is the one
  // unused for longest.
  if (m_twins.size() == kKept)
    m_twins.pop_back();
  m_twins.insert(m_twins.begin(), key);
  return key.object;
}

OdSmartPtr<CFxObjectAddedImpl> CFxObjectAddedImpl::Deferred(OdDbObject* object, CFxFreshTwins* twins)
{
  auto record = NewRecord<CFxObjectAddedImpl>();
  if (!object)
    return record;
  record->m_class = object->isA();
  record->m_handle = object->getDbHandle();
  record->m_id = object->objectId();
  record->m_fresh = twins ? twins->Get(object, record->m_class) : FreshObject(object, record->m_class);
  // An object without a fresh twin is compared with nothing: its changes are taken now.
  if (record->m_fresh.isNull() || record->m_id.isNull()) {
    // No fresh object is the mark that the changes are taken: TakeChanges then returns at once and
    // leaves them alone.
    record->m_fresh.release();
    record->m_changes = AddedChanges(object, OdRxObjectPtr());
  }
  return record;
}

void CFxObjectAddedImpl::TakeChanges() const
{
  if (m_fresh.isNull())
    return;
  // The twin is taken out of the record before anything else, so the comparison is tried once at
  // most; if the object cannot be opened, the changes stay empty.
  const OdRxObjectPtr fresh = m_fresh;
  m_fresh.release();
  OdDbObjectPtr object;
  // The last argument also opens erased objects, so one deleted since it was added still gives its
  // changes. The properties are those it has now, which is why this must run before it is
  // modified.
  if (m_id.openObject(object, OdDb::kForRead, true) != eOk || object.isNull())
    return;
  m_changes = AddedChanges(object.get(), fresh);
}

CFxObjectModifiedImpl::CFxObjectModifiedImpl(OdDbObject* object)
{
  if (!object)
    return;
  m_class = object->isA();
  m_handle = object->getDbHandle();
}

void CFxObjectModifiedImpl::CompareWithSnapshot(OdDbObject* object)
{
  // The snapshot is moved out and freed on return, so it serves one comparison. Without one, all
  // the writable properties of the object count as changed.
  const std::unique_ptr<CFxPropertySnapshot> before = std::move(m_snapshot);
  m_changes = DiffProperties(object, before ? *before : CFxPropertySnapshot(), CollectProperties(object));
}

OdRxObjectPtr CFxCustomActionImpl::clone() const
{
  // The temporary pointer holds the new record until the returned one has its own reference to it.
  return OdRxObjectPtr(NewRecord<CFxCustomActionImpl>(m_owner, m_data).get());
}
