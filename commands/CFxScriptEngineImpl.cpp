#include "CFxScriptEngineImpl.h"

#include "CFxBoundedFile.h"
#include "CFxCommandContext.h"
#include "CFxDocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringDecoder>

#include <cstring>

bool CFxScriptEngineImpl::RunScript(const CFxString& path)
{
  m_lastScript = path;
  OdResBufPtr chain;
  m_lastError.clear();
  if (!ReadScriptFile(path, chain, &m_lastError))
    return false;
  if (CFxCommandContext* context = CFxCommandContext::Of(m_document))
    context->SetPendingInput(chain);
  return true;
}

bool CFxScriptEngineImpl::RerunScript()
{
  if (m_lastScript.isEmpty())
    return true;
  return RunScript(m_lastScript);
}

bool CFxScriptEngineImpl::ReadScriptFile(const CFxString& path, OdResBufPtr& chain, QString* error)
{
  chain = OdResBufPtr();
  const QString name = path.toQString();
  QByteArray bytes;
  if (!CFxBoundedFile::Read(name, CFxBoundedFile::kScriptCap, bytes, error))
    return false;
  return ParseScriptText(bytes, name, chain, error);
}

bool CFxScriptEngineImpl::ParseScriptText(const QByteArray& bytes, const QString& name, OdResBufPtr& chain, QString* error)
{
  chain = OdResBufPtr();
  const auto refuse = [&](const char* text, qsizetype line, bool withLimit) {
    if (error) {
      // One pass, so that a "%2" in the file's name is not taken for a place of the message.
      const QString message = QCoreApplication::translate("CFxScriptEngineImpl", text);
      const QString file = QDir::toNativeSeparators(name), number = QString::number(line);
      *error = withLimit ? message.arg(file, number, QString::number(kMaxLineBytes)) : message.arg(file, number);
    }
    return false;
  };
  // Every line is checked before anything is queued: a script with a fault runs no line.
  OdResBufPtr first;
  OdResBuf* last = nullptr;
  // Scripts are UTF-8 (a byte-order mark at the start is dropped); a line that is not valid
  // UTF-8 comes from an 8-bit script and is read as Latin-1.
  qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0, number = 0;
  const qsizetype size = bytes.size();
  while (start < size) {
    qsizetype end = bytes.indexOf('\n', start);
    const qsizetype next = end < 0 ? size : end + 1;
    if (end < 0)
      end = size;
    ++number;
    if (end - start > kMaxLineBytes)
      return refuse(QT_TRANSLATE_NOOP("CFxScriptEngineImpl",
                                      "%1, line %2: the line is longer than %3 bytes; the script does not run."),
                    number, true);
    const char* text = bytes.constData() + start;
    qsizetype len = end - start;
    if (std::memchr(text, '\0', size_t(len)))
      return refuse(QT_TRANSLATE_NOOP("CFxScriptEngineImpl",
                                      "%1, line %2: the line holds a NUL character; the script does not run."),
                    number, false);
    start = next;
    if (len > 0 && text[0] == ';')
      continue;
    while (len > 0 && (text[len - 1] == '\r' || text[len - 1] == '\n' || text[len - 1] == ' '))
      --len;
    // Most lines are ASCII: those are widened in place, with their line feed, in one string.
    bool ascii = true;
    for (qsizetype i = 0; i < len && ascii; ++i)
      ascii = static_cast<unsigned char>(text[i]) < 0x80;
    QString line;
    if (ascii) {
      line = QString(len + 1, Qt::Uninitialized);
      QChar* out = line.data();
      for (qsizetype i = 0; i < len; ++i)
        out[i] = QChar(char16_t(text[i]));
      out[len] = QLatin1Char('\n');
    } else {
      QStringDecoder utf8(QStringDecoder::Utf8);
      line = utf8(QByteArrayView(text, len));
      if (utf8.hasError())
        line = QString::fromLatin1(text, len);
      line += QLatin1Char('\n');
    }
    OdResBufPtr item = OdResBuf::newRb(OdResBuf::kDxfXdAsciiString, OdString(line));
    if (last)
      last->setNext(item.get());
    else
      first = item;
    last = item.get();
  }
  if (last)
    last->setNext(OdResBuf::newRb(OdResBuf::kRtNone).get());
  chain = first;
  return true;
}
