#include "CFxScriptEngineImpl.h"

#include "CFxCommandContext.h"
#include "CFxDocument.h"

#include <QFile>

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
  while (!file.atEnd()) {
    const qint64 n = file.readLine(buffer, sizeof(buffer));
    if (n == 0)
      break;
    if (n < 0)
      return false;
    if (buffer[0] == ';')
      continue;
    qint64 len = n;
    while (len > 0 && (buffer[len - 1] == '\r' || buffer[len - 1] == '\n' || buffer[len - 1] == ' '))
      --len;
    QString line = QString::fromLatin1(buffer, len);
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
