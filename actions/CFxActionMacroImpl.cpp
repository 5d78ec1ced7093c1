#include "CFxActionMacroImpl.h"

#include <QCoreApplication>
#include <QBuffer>
#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <optional>
#include <QScopeGuard>

#include "CFxActionRecorderImpl.h"
#include "CFxBoundedFile.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentInput.h"
#include "CFxDocumentManager.h"
#include "CFxPropertyBase.h"
#include "CFxResources.h"
#include "CFxSelectionSetImplPrivate.h"
#include "CFxSystemServices.h"
#include "OdDbObject.h"
#include "OdError.h"
#include "OdRxObjectImpl.h"
#include "OdSysVarInfo.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QString Tr(const char* text)
{
  return QCoreApplication::translate("CFxActionMacroImpl", text);
}

} // namespace

CFxActionMacroImplPtr CFxActionMacroImpl::Create()
{
  return CFxActionMacroImplPtr(static_cast<CFxActionMacroImpl*>(new OdRxObjectImpl<CFxActionMacroImpl>()),
                               kOdRxObjAttach);
}

const CFxActionRecordArray& CFxActionMacroImpl::Actions() const
{
  if (!IsLoaded())
    LoadPending();
  return m_actions;
}

const CFxActionRecord* CFxActionMacroImpl::GetAction(unsigned index) const
{
  if (index >= Actions().size())
    throw OdError_InvalidIndex();
  return m_actions[index].get();
}

CFxActionRecord* CFxActionMacroImpl::GetAction(unsigned index)
{
  if (index >= Actions().size())
    throw OdError_InvalidIndex();
  return m_actions[index].get();
}

void CFxActionMacroImpl::SetPendingFile(const QString& path)
{
  m_actions.clear();
  m_pendingFile = path;
}

bool CFxActionMacroImpl::LoadPending(QStringList* problems) const
{
  if (IsLoaded())
    return !m_refused;
  const QString file = m_pendingFile;
  m_pendingFile.clear();
  // The records of the file; the name stays the one the macro is known (and registered) by.
  CFxActionMacroImplPtr read = Create();
  QString error;
  QStringList notes;
  const bool ok = read->ReadMacroFile(CFxString(file), &error, &notes);
  if (ok)
    m_actions = read->m_actions;
  else
    notes << error;
  m_refused = !ok;
  (problems ? *problems : m_loadNotes) << notes;
  return ok;
}

QStringList CFxActionMacroImpl::TakeLoadNotes() const
{
  QStringList notes;
  notes.swap(m_loadNotes);
  return notes;
}

void CFxActionMacroImpl::SetNames(const CFxString& name, const CFxString& localName)
{
  m_name = name;
  m_localName = localName;
}

void CFxActionMacroImpl::CopyActions(const CFxActionRecordArray& source)
{
  for (const CFxActionRecordPtr& record : source)
    if (CFxActionRecordPtr copy = CopyMacroRecord(record.get()); !copy.isNull())
      m_actions.append(copy);
}

int CFxActionMacroImpl::Run(OdEdCommandContext* context)
{
  if (!IsLoaded() || m_refused) {
    QStringList problems;
    if (!LoadPending(&problems)) {
      if (CFxSystemServices* services = GetFxSystemServices())
        services->WriteToCommandWindow(
            CFxString(Tr("\nThe macro \"%1\" cannot be played: %2").arg(m_name.toQString(), problems.join(QStringLiteral("; ")))),
            ACTIVE_DOCUMENT());
      return -5001;
    }
  }
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocument* document = ACTIVE_DOCUMENT();
  CFxDatabase* db = document ? document->GetFxDatabase() : nullptr;
  auto* recorder = document ? dynamic_cast<CFxActionRecorderImpl*>(document->GetActionRecorder()) : nullptr;
  // The whole playback is one undo step: it opens one and no replayed command opens another.
  if (db) {
    db->BeginUndoGroup(m_name);
    db->blockUndoRecording(true);
  }
  // Released on every way out, an exception's too: undo unblocked, the playing mark cleared.
  const auto guard = qScopeGuard([db, recorder] {
    if (recorder)
      recorder->ClearPlaying();
    if (db) {
      db->startUndoRecord();
      db->blockUndoRecording(false);
    }
  });
  int result = 5100;
  bool played = false;
  bool aborted = false;
  // The echo's prompt (CMDLNTEXT) is read before each step: a step may change it. Its
  // description is looked up once.
  OdSysVarInfoPtr promptInfo;
  try {
    promptInfo = odSysVarInfo(OdString(u"CMDLNTEXT"));
  } catch (const OdError&) {
  }
  const auto promptText = [&promptInfo]() -> QString {
    try {
      if (promptInfo.isNull() || !promptInfo->getFunc())
        return QString();
      const OdResBufPtr value = promptInfo->getValue(nullptr);
      return value && value->restype() == OdResBuf::kRtString ? value->getString().qstr() : QString();
    } catch (const OdError&) {
      return QString();
    }
  };
  if (recorder)
    recorder->SetPlaying();

  for (unsigned index = 0; index < m_actions.size(); ++index) {
    const CFxActionRecordPtr action = m_actions[index];
    OdResBufPtr reply;
    if (action->HasInput()) {
      try {
        const OdResBufPtr chain = action->GetInput();
        if (chain.isNull())
          continue;
        auto* command = dynamic_cast<CFxUserCommandImpl*>(action.get());
        CFxDocumentInput* input = document ? document->GetDocumentInput() : nullptr;
        CFxSelectionSet* pickfirst = document ? ss_impl(document->GetMainSelectionSet()) : nullptr;
        const bool restore = command && command->GetRestoreSelection() && input && pickfirst;
        const std::vector<OdDbObjectId> saved = restore ? pickfirst->GetIdArray() : std::vector<OdDbObjectId>();
        CFxSystemServices::CFxExpressionParserData options;
        options.m_bUserInput = false;
        if (services) {
          services->WriteToCommandWindow(CFxString(QStringLiteral("\n%1: ").arg(promptText())), document);
          reply = services->SendCommand(&options, chain);
        }
        played = true;
        if (restore)
          input->SetPickfirst(saved);
      } catch (const OdError&) {
        reply = OdResBuf::newRb(-5001);
      }
    } else if (auto* property = dynamic_cast<CFxPropertyChanged*>(action.get())) {
      reply = PlayPropertyChange(context, CFxPropertyChangedPtr(property));
      played = true;
    } else {
      continue;
    }
    const int status = reply.isNull() ? -5001 : reply->restype();
    if (status == -5001) {
      const QString text =
          Tr("An error occurred with '%1' action during playing.\n Would you like to continue playing anyway?")
              .arg(m_name.toQString());
      const int answer = services ? services->MessageBox(CFxString(text), CFxResources().getProgramNamePretty(), 0x44) : 7;
      if (answer == 7) {
        result = -5001;
        aborted = true;
        break;
      }
    } else if (status == -5002) {
      if (recorder && recorder->IsPlaying())
        continue;
      return -5002;
    }
  }
  if (services) {
    if (aborted)
      services->WriteToCommandWindow(
          CFxString(Tr("\n** Play of \"%1\" macro aborted. **").arg(m_name.toQString())), document);
    else if (played)
      services->WriteToCommandWindow(
          CFxString(Tr("\n** Play of \"%1\" macro completed. **").arg(m_name.toQString())), document);
  }
  return result;
}

OdResBufPtr CFxActionMacroImpl::PlayPropertyChange(OdEdCommandContext*, const CFxPropertyChangedPtr& record)
{
  CFxDocument* document = ACTIVE_DOCUMENT();
  CFxSelectionSet* set = document ? document->GetMainSelectionSet() : nullptr;
  int status = 5100;
  if (set && !record.isNull()) {
    const CFxVariant value = record->GetValue(document);
    const CFxVariant tag = record->GetTag(document);
    const std::vector<OdDbObjectId> ids = set->GetIdArray();
    for (const OdDbObjectId& id : ids) {
      OdDbObjectPtr object;
      if (fxOpenObject(object, id, OdDb::kForWrite) != 0 || object.isNull())
        continue;
      CFxPropertyBase* pe = CFxPropertyBase::GetPropertyPE(object.get());
      if (!pe)
        continue;
      status = pe->SetPropertyValue(value, object.get(), record->GetName().toQString(),
                                    record->GetCategory().toQString(), tag, OdDbObjectId::kNull);
      if (status != 5100)
        break;
    }
  }
  return OdResBuf::newRb(status);
}

// ---- The file ---------------------------------------------------------------------------------

bool CFxActionMacroImpl::SaveMacro(QDomElement& root) const
{
  root.setAttribute(QStringLiteral("name"), m_name.toQString());
  SaveActionRecords(root, Actions());
  return true;
}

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

QByteArray CFxActionMacroImpl::ToBytes() const
{
  return ToBytes(m_name, Actions());
}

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

bool CFxActionMacroImpl::WriteMacroFile(const CFxString& path, QString* error) const
{
  return WriteMacroFile(path, m_name, Actions(), error);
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

namespace {

// The text as a string; the names and values that every action of a macro file repeats are
// shared with one string each rather than made anew (a long macro has hundreds of thousands).
// The common text equal to the text, or null.
template <class View>
const QString* CommonText(View text)
{
  static const QString kCommon[] = {
      QStringLiteral("action"), QStringLiteral("type"), QStringLiteral("name"), QStringLiteral("mode"),
      QStringLiteral("return_status"), QStringLiteral("raw_input"), QStringLiteral("result"),
      QStringLiteral("input"), QStringLiteral("command"), QStringLiteral("selection"),
      QStringLiteral("interaction"), QStringLiteral("point"), QStringLiteral("data"), QStringLiteral("0"),
      QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("5100"), QStringLiteral("5000"),
      QStringLiteral("-5001"), QStringLiteral("-5002"), QStringLiteral("-5005")};
  if (text.size() == 0 || text.size() > 13)
    return nullptr;
  const char16_t first = QChar(text.front()).unicode();
  for (const QString& common : kCommon)
    if (common.size() == text.size() && common.front().unicode() == first && common == text)
      return &common;
  return nullptr;
}

QString Interned(QStringView text)
{
  const QString* common = CommonText(text);
  return common ? *common : text.toString();
}

QString Interned(QLatin1StringView text)
{
  const QString* common = CommonText(text);
  return common ? *common : QString(text);
}

QString Interned(QString&& text)
{
  const QString* common = CommonText(QStringView(text));
  return common ? *common : std::move(text);
}

} // namespace

namespace {

// The elements of a macro file as they are read: each child of the root becomes an element of
// its own with its children, and is read into records (and let go) when it is whole.
class ElementBuilder
{
public:
  explicit ElementBuilder(int maxDepth) : m_maxDepth(maxDepth) {}
  // False when the element would nest deeper than the file may.
  bool Start(QString tag, qint64 line)
  {
    if (int(m_open.size()) + 1 >= m_maxDepth)
      return false;
    if (!m_rooted) {
      m_rooted = true;
      m_inRoot = true;
      return true;
    }
    CFxActionElement* element = nullptr;
    if (m_open.empty()) {
      m_top = CFxActionElement();
      element = &m_top;
    } else {
      element = &m_open.back()->children.emplace_back();
    }
    element->tag = std::move(tag);
    element->line = line;
    m_open.push_back(element);
    return true;
  }
  // The attributes of the element just started (of the root: its name).
  void Attribute(QString name, QString value)
  {
    if (m_open.empty()) {
      if (m_inRoot && !m_named && name == QLatin1String("name")) {
        m_name = std::move(value);
        m_named = true;
      }
      return;
    }
    m_open.back()->attributes.emplace_back(std::move(name), std::move(value));
  }
  void ReserveAttributes(std::size_t count)
  {
    if (!m_open.empty())
      m_open.back()->attributes.reserve(count);
  }
  void End()
  {
    if (m_open.empty()) {
      m_inRoot = false;
      return;
    }
    m_open.pop_back();
    if (!m_open.empty())
      return;
    // A child of the root is whole: its records are read.
    if (!m_notes.full && m_top.tag == QLatin1String("action"))
      LoadActionRecord(m_top, m_actions, m_notes, 0);
    m_top = CFxActionElement();
  }
  QString m_name;
  CFxActionRecordArray m_actions;
  CFxActionLoadNotes m_notes;

private:
  int m_maxDepth;
  bool m_rooted = false;
  bool m_inRoot = false;
  bool m_named = false;
  CFxActionElement m_top;
  // The open elements below the root, outermost first: top, then the last child of each.
  std::vector<CFxActionElement*> m_open;
};

// The file read by a scanner of its bytes, when it holds nothing but what this program writes
// and the like: the declaration this program writes, elements with attributes in single or
// double quotes, the five named entities, blanks between elements; names of ASCII letters,
// digits, '_', '-' and '.'; values of printable ASCII. False, with nothing decided, for
// anything else (another declaration, comments, instructions, text, character references,
// other characters, a tag closed wrongly, an attribute given twice, nesting too deep, a file
// cut short): the stream reader then reads the file and gives its verdict.
bool ScanPlainMarkup(const QByteArray& bytes, ElementBuilder& out)
{
  static constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  constexpr qsizetype kDeclared = sizeof kDeclaration - 1;
  constexpr std::size_t kMostAttributes = 16;
  const char* p = bytes.constData();
  const char* const end = p + bytes.size();
  if (bytes.size() < kDeclared || std::memcmp(p, kDeclaration, kDeclared) != 0)
    return false;
  p += kDeclared;
  qint64 line = 1;
  const auto isBlank = [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; };
  const auto isNameStart = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
  };
  const auto isName = [&isNameStart](char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
  };
  // Lines end with a line feed, a carriage return, or both together.
  const auto skipBlanks = [&] {
    while (p < end && isBlank(*p)) {
      if (*p == '\n' || (*p == '\r' && (p + 1 >= end || p[1] != '\n')))
        ++line;
      ++p;
    }
  };
  // A name at p, or an empty view when none starts there.
  const auto name = [&]() -> QByteArrayView {
    const char* from = p;
    if (p >= end || !isNameStart(*p))
      return {};
    while (p < end && isName(*p))
      ++p;
    return QByteArrayView(from, p - from);
  };
  std::vector<QByteArrayView> open;
  bool rootDone = false;
  std::vector<QByteArrayView> seen;
  while (true) {
    skipBlanks();
    if (p >= end)
      break;
    if (*p != '<' || rootDone)
      return false;
    ++p;
    if (p < end && *p == '/') {
      ++p;
      const QByteArrayView tag = name();
      if (tag.isEmpty() || open.empty() || tag != open.back())
        return false;
      skipBlanks();
      if (p >= end || *p != '>')
        return false;
      ++p;
      open.pop_back();
      out.End();
      rootDone = open.empty();
      continue;
    }
    const QByteArrayView tag = name();
    if (tag.isEmpty())
      return false;
    // The element's line is the one its start tag ends on; its attributes are taken first.
    struct Pending
    {
      QByteArrayView name;
      QString value;
    };
    QVarLengthArray<Pending, 8> attributes;
    seen.clear();
    bool empty = false;
    while (true) {
      const bool blank = p < end && isBlank(*p);
      skipBlanks();
      if (p >= end)
        return false;
      if (*p == '>') {
        ++p;
        break;
      }
      if (*p == '/') {
        if (p + 1 >= end || p[1] != '>')
          return false;
        p += 2;
        empty = true;
        break;
      }
      if (!blank)
        return false;
      const QByteArrayView key = name();
      // Each attribute is checked against the earlier ones: an element of more than a few
      // (none this program writes) is left to the stream reader.
      if (key.isEmpty() || seen.size() >= kMostAttributes)
        return false;
      for (const QByteArrayView& earlier : seen)
        if (earlier == key)
          return false;
      seen.push_back(key);
      skipBlanks();
      if (p >= end || *p != '=')
        return false;
      ++p;
      skipBlanks();
      if (p >= end || (*p != '"' && *p != '\''))
        return false;
      const char quote = *p++;
      const char* run = p;
      bool escaped = false;
      while (true) {
        if (p >= end)
          return false;
        const char c = *p;
        if (c == quote)
          break;
        if (c < 0x20 || c > 0x7e || c == '<')
          return false;
        escaped = escaped || c == '&';
        ++p;
      }
      const QLatin1StringView raw(run, p - run);
      ++p;  // the closing quote
      if (!escaped) {
        attributes.append(Pending{key, Interned(raw)});
        continue;
      }
      // The five named entities stand for their characters; any other reference is left to
      // the stream reader.
      QString value;
      value.reserve(raw.size());
      for (qsizetype i = 0; i < raw.size();) {
        if (raw[i] != QLatin1Char('&')) {
          value.append(raw[i++]);
          continue;
        }
        static constexpr struct
        {
          QLatin1StringView text;
          char16_t stands;
        } kEntities[] = {{"&lt;"_L1, u'<'}, {"&gt;"_L1, u'>'}, {"&amp;"_L1, u'&'}, {"&quot;"_L1, u'"'}, {"&apos;"_L1, u'\''}};
        bool known = false;
        for (const auto& entity : kEntities) {
          if (raw.sliced(i).startsWith(entity.text)) {
            value.append(QChar(entity.stands));
            i += entity.text.size();
            known = true;
            break;
          }
        }
        if (!known)
          return false;
      }
      attributes.append(Pending{key, Interned(std::move(value))});
    }
    if (!out.Start(Interned(QLatin1StringView(tag.data(), tag.size())), line))
      return false;
    out.ReserveAttributes(std::size_t(attributes.size()));
    for (Pending& a : attributes)
      out.Attribute(Interned(QLatin1StringView(a.name.data(), a.name.size())), std::move(a.value));
    if (empty) {
      out.End();
      rootDone = open.empty();
    } else {
      open.push_back(tag);
    }
  }
  return rootDone;
}

} // namespace

bool CFxActionMacroImpl::ReadMacroFile(const CFxString& path, QString* error, QStringList* skipped)
{
  const QString file = path.toQString();
  QByteArray bytes;
  QString why;
  if (!CFxBoundedFile::Read(file, kFileCap, bytes, &why)) {
    if (error)
      *error = why;
    return false;
  }
  return ReadMacroBytes(bytes, file, error, skipped);
}

bool CFxActionMacroImpl::ReadMacroBytes(const QByteArray& bytes, const QString& file, QString* error,
                                        QStringList* skipped, bool plain)
{
  const auto fail = [&](const QString& message) {
    if (error)
      *error = message;
    return false;
  };
  // One pass: each action below the root becomes an element of its own with its children, is
  // read into records and let go, so that neither the whole file's tree nor a second pass is
  // needed. Anything that is no well-formed XML, or nested deeper than commands can be (a
  // selection nests three elements below its action, each command one more), refuses the
  // whole file.
  const int maxDepth = kMaxDepth + 4;
  std::optional<ElementBuilder> read;
  if (plain) {
    read.emplace(maxDepth);
    if (!ScanPlainMarkup(bytes, *read))
      read.reset();
  }
  if (!read) {
    read.emplace(maxDepth);
    QXmlStreamReader reader(bytes);
    // A macro file names no name spaces.
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
      const QXmlStreamReader::TokenType token = reader.readNext();
      if (token == QXmlStreamReader::StartElement) {
        if (!read->Start(Interned(reader.qualifiedName()), reader.lineNumber()))
          return fail(CFxBoundedFile::XmlError(Tr("elements nested deeper than %1 levels").arg(maxDepth),
                                               reader.lineNumber(), reader.columnNumber(), file));
        const QXmlStreamAttributes attributes = reader.attributes();
        read->ReserveAttributes(std::size_t(attributes.size()));
        for (const QXmlStreamAttribute& attribute : attributes)
          read->Attribute(Interned(attribute.qualifiedName()), Interned(attribute.value()));
      } else if (token == QXmlStreamReader::EndElement) {
        read->End();
      }
    }
    if (reader.hasError())
      return fail(CFxBoundedFile::XmlError(reader.errorString(), reader.lineNumber(), reader.columnNumber(), file));
  }
  SetNames(CFxString(read->m_name), CFxString(read->m_name));
  m_actions = std::move(read->m_actions);
  for (QString& note : read->m_notes.skipped)
    note = QStringLiteral("%1, %2").arg(QDir::toNativeSeparators(file), note);
  if (skipped)
    *skipped << read->m_notes.skipped;
  return true;
}

bool CFxActionMacroImpl::ReadMacroName(const QString& path, QString* name, QString* error)
{
  const auto fail = [&](const QString& why) {
    if (error)
      *error = why;
    return false;
  };
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return fail(Tr("The macro file \"%1\" cannot be read: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
  if (file.size() > kFileCap)
    return fail(Tr("The macro file \"%1\" is larger than %2 bytes.").arg(QDir::toNativeSeparators(path)).arg(kFileCap));
  // Only as far as the root element; the rest is checked when the records are read.
  QXmlStreamReader reader(&file);
  while (!reader.atEnd())
    if (reader.readNext() == QXmlStreamReader::StartElement) {
      if (name)
        *name = reader.attributes().value(QStringLiteral("name")).toString();
      return true;
    }
  const QString why = reader.hasError() ? reader.errorString() : Tr("no root element");
  return fail(CFxBoundedFile::XmlError(why, reader.lineNumber(), reader.columnNumber(), path));
}

bool CFxActionMacroImpl::LoadMacro(const QDomElement& root, QStringList* skipped)
{
  const QString name = root.attribute(QStringLiteral("name"));
  SetNames(CFxString(name), CFxString(name));
  CFxActionLoadNotes notes;
  LoadActionRecords(CFxActionElement::FromDom(root), m_actions, notes, 0);
  if (skipped)
    *skipped << notes.skipped;
  return true;
}
