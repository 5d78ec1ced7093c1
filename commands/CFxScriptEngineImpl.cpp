#include "CFxScriptEngineImpl.h"

#include "CFxCommandContext.h"
#include "CFxDocument.h"

#include <QFile>
#include <QStringDecoder>

#include <cstring>

bool CFxScriptEngineImpl::RunScript(const CFxString& path)
{
  m_lastScript = path;
  OdResBufPtr chain;
  if (!ReadScriptFile(path, chain))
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

bool CFxScriptEngineImpl::ReadScriptFile(const CFxString& path, OdResBufPtr& chain)
{
  chain = OdResBufPtr();
  QFile file(path.toQString());
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    return false;
  OdResBufPtr first;
  OdResBuf* last = nullptr;
  char buffer[kReadSize];
  // Scripts are UTF-8 (a byte-order mark at the start is dropped); a line that is not valid
  // UTF-8 comes from an 8-bit script and is read as Latin-1. A line split by the read size
  // keeps a character cut in two for the next piece.
  QStringDecoder utf8(QStringDecoder::Utf8);
  bool atStart = true;
  while (!file.atEnd()) {
    const qint64 n = file.readLine(buffer, sizeof(buffer));
    if (n == 0)
      break;
    if (n < 0)
      return false;
    const char* start = buffer;
    qint64 len = n;
    if (atStart && len >= 3 && std::memcmp(start, "\xEF\xBB\xBF", 3) == 0) {
      start += 3;
      len -= 3;
    }
    atStart = false;
    if (len > 0 && start[0] == ';')
      continue;
    while (len > 0 && (start[len - 1] == '\r' || start[len - 1] == '\n' || start[len - 1] == ' '))
      --len;
    QString line = utf8(QByteArrayView(start, len));
    if (utf8.hasError()) {
      utf8.resetState();
      line = QString::fromLatin1(start, len);
    }
    line += QLatin1Char('\n');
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
