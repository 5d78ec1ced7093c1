// The macro file's bytes: written as a stream of UTF-8 pieces, read as hostile input in one pass
// of a stream reader. Nothing here needs a document or the program's services.
#include "CFxActionMacroImpl.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <optional>
#include <array>
#include <charconv>
#include <cstring>
#include <functional>
#include <initializer_list>

#include "CFxBoundedFile.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QString Tr(const char* text)
{
  return QCoreApplication::translate("CFxActionMacroImpl", text);
}

} // namespace

namespace {

// The file's writer as a sink: each element straight into UTF-8 bytes as the stream writer lays
// it out (each element on a line of its own, four blanks a level, an element without children
// closed in its start tag); whole is called after each child of the root. Names and values of
// plain characters are copied as they are, numbers and base64 made in place; any other value
// goes through the stream writer's own escaping and Qt's UTF-8 conversion.
class Utf8Sink : public CFxActionElementSink
{
public:
  explicit Utf8Sink(std::function<void()> whole) : m_whole(std::move(whole)) { m_tags.reserve(8); }
  // The bytes written since the last Clear.
  QByteArrayView Bytes() const { return QByteArrayView(m_data, m_used); }
  void Clear() { m_used = 0; }
  void Append(QLatin1StringView text) { Copy(text, Grow(text.size())); }
  void Attribute(QLatin1StringView name, QStringView value) override
  {
    // Copied as it is while its characters are plain; otherwise written again, escaped.
    const qsizetype at = m_used;
    char* out = Open(name, value.size());
    for (const QChar c : value) {
      const char16_t u = c.unicode();
      if (u < 0x20 || u > 0x7e || u == u'<' || u == u'>' || u == u'&' || u == u'"') {
        m_used = at;
        const QByteArray escaped = Escaped(value.toString()).toUtf8();
        out = Open(name, escaped.size());
        out = std::copy(escaped.begin(), escaped.end(), out);
        *out = '"';
        return;
      }
      *out++ = char(u);
    }
    *out = '"';
  }
  void PlainAttribute(QLatin1StringView name, QLatin1StringView value) override
  {
    *Copy(value, Open(name, value.size())) = '"';
  }
  void IntAttribute(QLatin1StringView name, int value) override
  {
    if (value >= 0 && value <= 9) {
      char* out = Open(name, 1);
      out[0] = char('0' + value);
      out[1] = '"';
      return;
    }
    // The statuses every answer has.
    switch (value) {
      case 5100: PlainAttribute(name, "5100"_L1); return;
      case -5005: PlainAttribute(name, "-5005"_L1); return;
      case -5002: PlainAttribute(name, "-5002"_L1); return;
      case -5001: PlainAttribute(name, "-5001"_L1); return;
      default: break;
    }
    char digits[16];
    char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    *std::copy(digits, end, Open(name, end - digits)) = '"';
  }
  void Base64Attribute(QLatin1StringView name, const char* bytes, qsizetype size) override
  {
    *Base64Into(bytes, size, Open(name, Base64Length(size))) = '"';
  }
  void StartChild(QLatin1StringView tag) override
  {
    const qsizetype indent = 4 * qsizetype(m_tags.size());
    char* out = Grow((m_startOpen ? 2 : 1) + indent + 1 + tag.size());
    if (m_startOpen)
      *out++ = '>';
    *out++ = '\n';
    out = std::fill_n(out, indent, ' ');
    *out++ = '<';
    Copy(tag, out);
    m_tags.push_back(tag);
    m_startOpen = true;
  }
  void EndChild() override
  {
    const QLatin1StringView tag = m_tags.back();
    m_tags.pop_back();
    if (m_startOpen) {
      Append("/>"_L1);
    } else {
      const qsizetype indent = 4 * qsizetype(m_tags.size());
      char* out = Grow(1 + indent + 2 + tag.size() + 1);
      *out++ = '\n';
      out = std::fill_n(out, indent, ' ');
      *out++ = '<';
      *out++ = '/';
      *Copy(tag, out) = '>';
    }
    m_startOpen = false;
    if (m_tags.size() == 1)
      m_whole();
  }
  char* Room(qsizetype size) override
  {
    char* out = Grow(size);
    m_used -= size;
    return out;
  }
  void Used(const char* end) override { m_used = end - m_data; }
  bool HasError() const { return m_error; }

private:
  // Room for added bytes at the end, which are taken as written (the store grows by doubling
  // and is kept across Clear).
  char* Grow(qsizetype added)
  {
    if (m_capacity < m_used + added) {
      m_bytes.resize(std::max({m_used + added, 2 * m_capacity, qsizetype(64 * 1024)}));
      m_capacity = m_bytes.size();
      m_data = m_bytes.data();
    }
    char* out = m_data + m_used;
    m_used += added;
    return out;
  }
  // ' name="' with room for a value of valueSize bytes and the closing quote behind it; where
  // the value goes.
  char* Open(QLatin1StringView name, qsizetype valueSize)
  {
    char* out = Grow(name.size() + valueSize + 4);
    *out++ = ' ';
    out = Copy(name, out);
    *out++ = '=';
    *out++ = '"';
    return out;
  }
  static char* Copy(QLatin1StringView text, char* out)
  {
    std::memcpy(out, text.data(), size_t(text.size()));
    return out + text.size();
  }
  // The value as the stream writer escapes it in an attribute.
  QString Escaped(const QString& value)
  {
    QString scratch;
    QXmlStreamWriter out(&scratch);
    out.writeEmptyElement(QStringLiteral("a"));
    out.writeAttribute(QStringLiteral("v"), value);
    out.writeEndDocument();
    m_error = m_error || out.hasError();
    const qsizetype from = scratch.indexOf(QLatin1String("v=\"")) + 3;
    const qsizetype to = scratch.lastIndexOf(QLatin1Char('"'));
    return to > from ? scratch.mid(from, to - from) : QString();
  }

  QByteArray m_bytes;
  char* m_data = nullptr;
  qsizetype m_capacity = 0;
  qsizetype m_used = 0;
  std::function<void()> m_whole;
  std::vector<QLatin1StringView> m_tags;
  bool m_startOpen = false;
  bool m_error = false;
};

} // namespace

QByteArray CFxActionMacroImpl::ToBytes(const CFxString& name, const CFxActionRecordArray& records)
{
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  WriteMacro(buffer, name, records);
  return bytes;
}

bool CFxActionMacroImpl::WriteMacro(QIODevice& device, const CFxString& name, const CFxActionRecordArray& records)
{
  // Each top-level action is written as its record gives it, as UTF-8 bytes that go to the
  // device in large pieces: no tree of the macro is made, and the device (a file being saved)
  // sees a few large writes in place of one for every name, value and blank.
  constexpr qsizetype kChunk = 1024 * 1024;
  Utf8Sink* held = nullptr;
  bool written = true;
  const auto flush = [&] {
    const QByteArrayView bytes = held->Bytes();
    if (bytes.isEmpty())
      return;
    written = written && device.write(bytes.data(), bytes.size()) == bytes.size();
    held->Clear();
  };
  Utf8Sink sink([&] {
    if (held->Bytes().size() >= kChunk)
      flush();
  });
  held = &sink;
  sink.Append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_L1);
  sink.StartChild("macro"_L1);
  sink.Attribute("name"_L1, name.toQString());
  SaveActionRecords(sink, records);
  sink.EndChild();
  sink.Append("\n"_L1);
  flush();
  return written && !sink.HasError();
}

bool CFxActionMacroImpl::WriteMacroFile(const CFxString& path, const CFxString& name,
                                        const CFxActionRecordArray& records, QString* error, qint64* size)
{
  const QString file = path.toQString();
  const auto fail = [&](const QString& why) {
    if (error)
      *error = why;
    return false;
  };
  if (file.isEmpty())
    return fail(Tr("The macro \"%1\" has no file to be written to.").arg(name.toQString()));
  const QString folder = QFileInfo(file).absolutePath();
  if (!QDir().mkpath(folder))
    return fail(Tr("The macro folder \"%1\" cannot be made.").arg(QDir::toNativeSeparators(folder)));
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly) || !WriteMacro(out, name, records))
    return fail(Tr("The macro file \"%1\" cannot be written: %2").arg(QDir::toNativeSeparators(file), out.errorString()));
  const qint64 written = out.pos();
  if (!out.commit())
    return fail(Tr("The macro file \"%1\" cannot be written: %2").arg(QDir::toNativeSeparators(file), out.errorString()));
  if (size)
    *size = written;
  return true;
}

bool CFxActionMacroImpl::ReadMacro(const QByteArray& bytes, const QString& file, QString* macroName,
                                   CFxActionRecordArray& records, QString* error, QStringList* skipped)
{
  const auto fail = [&](const QString& message) {
    if (error)
      *error = message;
    return false;
  };
  // One pass of a stream reader: each action below the root becomes an element of its own with
  // its children, is read into records and let go, so that neither the whole file's tree nor a
  // second pass is needed. Anything that is no well-formed XML, or nested deeper than commands
  // can be (a selection nests three elements below its action, each command one more), refuses
  // the whole file.
  const int maxDepth = kMaxDepth + 4;
  QXmlStreamReader reader(bytes);
  // A macro file names no name spaces.
  reader.setNamespaceProcessing(false);
  bool rooted = false;
  QString name;
  // The action being read with everything below it; its room serves every action in turn.
  CFxActionElementTree action;
  CFxActionRecordArray actions;
  CFxActionLoadNotes notes;
  while (!reader.atEnd()) {
    const QXmlStreamReader::TokenType token = reader.readNext();
    if (token == QXmlStreamReader::StartElement) {
      if (action.OpenCount() + 1 >= maxDepth)
        return fail(CFxBoundedFile::XmlError(Tr("elements nested deeper than %1 levels").arg(maxDepth),
                                             reader.lineNumber(), reader.columnNumber(), file));
      if (!rooted) {
        rooted = true;
        name = reader.attributes().value("name"_L1).toString();
        continue;
      }
      action.Open(reader.qualifiedName(), reader.lineNumber());
      const QXmlStreamAttributes attributes = reader.attributes();
      for (const QXmlStreamAttribute& attribute : attributes)
        action.AddAttribute(attribute.qualifiedName(), attribute.value());
    } else if (token == QXmlStreamReader::EndElement && action.OpenCount() > 0) {
      action.Close();
      if (action.OpenCount() > 0)
        continue;
      // A child of the root is whole: its records are read.
      if (!notes.full && action.Root().tag() == "action"_L1)
        LoadActionRecord(action.Root(), actions, notes, 0);
      action.Clear();
    }
  }
  if (reader.hasError())
    return fail(CFxBoundedFile::XmlError(reader.errorString(), reader.lineNumber(), reader.columnNumber(), file));
  if (macroName)
    *macroName = name;
  records = actions;
  for (QString& note : notes.skipped)
    note = QStringLiteral("%1, %2").arg(QDir::toNativeSeparators(file), note);
  if (skipped)
    *skipped << notes.skipped;
  return true;
}

namespace {

// Whether the bytes end with the root element's end tag, after what may follow it (blanks,
// comments, processing instructions): a file cut short does not. No answer (nullopt) when that
// cannot be told from the bytes alone, which are then read as XML.
std::optional<bool> EndsWithRootEnd(QByteArrayView tail, QByteArrayView rootName, bool wholeFile)
{
  const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  for (;;) {
    while (!tail.isEmpty() && isBlank(tail.back()))
      tail.chop(1);
    if (tail.endsWith("-->") || tail.endsWith("?>")) {
      const bool comment = tail.endsWith("-->");
      const qsizetype open = comment ? tail.lastIndexOf("<!--") : tail.lastIndexOf("<?");
      if (open < 0)
        return wholeFile ? std::optional<bool>(false) : std::nullopt;   // it began before the bytes read
      tail.truncate(open);
      continue;
    }
    break;
  }
  if (!tail.endsWith('>'))
    return false;
  tail.chop(1);
  while (!tail.isEmpty() && isBlank(tail.back()))
    tail.chop(1);
  if (!tail.endsWith(rootName))
    return false;
  tail.chop(rootName.size());
  return tail.endsWith("</");
}

} // namespace

bool CFxActionMacroImpl::ReadMacroName(const QString& path, QString* name, QString* error)
{
  const auto fail = [&](const QString& why) {
    if (error)
      *error = why;
    return false;
  };
  QFile file;
  QString why;
  if (!CFxBoundedFile::Open(file, path, &why))
    return fail(Tr("The macro file \"%1\" cannot be read: %2").arg(QDir::toNativeSeparators(path), why));
  if (file.size() > kFileCap)
    return fail(Tr("The macro file \"%1\" is larger than %2 bytes.").arg(QDir::toNativeSeparators(path)).arg(kFileCap));
  // The name from the root element. The records are read when the macro is first played or
  // shown, but a file cut short is refused now, with the others: its last bytes must close the
  // root element. Only when they cannot tell (a file in another encoding than UTF-8, or one that
  // ends in a long comment) is the rest of the file scanned as XML.
  QXmlStreamReader reader(&file);
  reader.setNamespaceProcessing(false);
  QString rootName;
  QString rootTag;
  bool rooted = false;
  bool rootClosed = false;
  bool childOpen = false;
  while (!reader.atEnd()) {
    const QXmlStreamReader::TokenType token = reader.readNext();
    if (token == QXmlStreamReader::StartElement) {
      rooted = true;
      rootName = reader.attributes().value(QStringLiteral("name")).toString();
      rootTag = reader.qualifiedName().toString();
      // An empty root closes at once (<macro name="x"/>): nothing but the file's end may follow.
      const QXmlStreamReader::TokenType next = reader.readNext();
      rootClosed = next == QXmlStreamReader::EndElement;
      childOpen = next == QXmlStreamReader::StartElement;
      break;
    }
  }
  if (reader.hasError() || !rooted) {
    const QString why = reader.hasError() ? reader.errorString() : Tr("no root element");
    return fail(CFxBoundedFile::XmlError(why, reader.lineNumber(), reader.columnNumber(), path));
  }
  std::optional<bool> closed;
  if (!rootClosed) {
    constexpr qint64 kTail = 64 * 1024;
    const QByteArray root = rootTag.toUtf8();
    QFile bytes;
    if (CFxBoundedFile::Open(bytes, path, nullptr)) {
      const QByteArray head = bytes.read(4);
      // UTF-8 (or ASCII) only: in UTF-16 or UTF-32 a zero byte comes among the first four.
      if (!head.contains('\0') && !root.isEmpty()) {
        const qint64 size = bytes.size();
        const qint64 from = std::max<qint64>(0, size - kTail);
        if (bytes.seek(from))
          closed = EndsWithRootEnd(bytes.read(kTail), root, from == 0);
      }
    }
  }
  if (!closed) {
    // The rest scanned as XML, nothing kept: an empty root's file, or one the bytes could not tell.
    const int maxDepth = kMaxDepth + 4;
    int depth = rootClosed ? 0 : childOpen ? 2 : 1;
    while (!reader.atEnd()) {
      const QXmlStreamReader::TokenType token = reader.readNext();
      if (token == QXmlStreamReader::StartElement && ++depth > maxDepth)   // the root and below it
        return fail(CFxBoundedFile::XmlError(Tr("elements nested deeper than %1 levels").arg(maxDepth),
                                             reader.lineNumber(), reader.columnNumber(), path));
      if (token == QXmlStreamReader::EndElement)
        --depth;
    }
    if (reader.hasError())
      return fail(CFxBoundedFile::XmlError(reader.errorString(), reader.lineNumber(), reader.columnNumber(), path));
  } else if (!*closed) {
    // Where it ends, told as other damaged files tell where: the line and column of its end.
    qint64 line = 1, column = 1;
    QFile bytes(path);
    if (bytes.open(QIODevice::ReadOnly)) {
      char buffer[64 * 1024];
      for (qint64 n; (n = bytes.read(buffer, sizeof buffer)) > 0;)
        for (qint64 i = 0; i < n; ++i) {
          if (buffer[i] == '\n') {
            ++line;
            column = 1;
          } else if ((buffer[i] & 0xC0) != 0x80) {
            ++column;   // a character, not a continuation byte of one
          }
        }
    }
    return fail(Tr("The macro file \"%1\" is cut short: it ends at line %3, column %4, before its root element "
                   "\"%2\" is closed.")
                    .arg(QDir::toNativeSeparators(path), rootTag)
                    .arg(line)
                    .arg(column));
  }
  if (name)
    *name = rootName;
  return true;
}
