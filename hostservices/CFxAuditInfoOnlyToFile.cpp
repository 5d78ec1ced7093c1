/*
 * Each audit line goes through a short-lived text stream on the device, and Qt::endl flushes it at
 * once.
 */
#include "CFxAuditInfoOnlyToFile.h"

#include <QIODevice>
#include <QTextStream>

CFxAuditInfoOnlyToFile::CFxAuditInfoOnlyToFile() = default;
CFxAuditInfoOnlyToFile::~CFxAuditInfoOnlyToFile() = default;

void CFxAuditInfoOnlyToFile::WriteLine(const CFxString& line)
{
  if (!m_device)
    return;
  QTextStream stream(m_device);
  stream << line.toQString() << Qt::endl;
}
