/*
 * Turns an exception report into one line of text and appends it to a log file that is opened and
 * closed within the call, so no handle is held between records.
 */
#include "CFxExceptionLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

CFxExceptionLog::CFxExceptionLog(const QString& folder)
  : m_path(QDir(folder.isEmpty() ? QDir::tempPath() : folder).filePath(QStringLiteral("tavo_exceptions.log")))
{
}

QString CFxExceptionLog::record(const QString& message, const QString* file, const QString* line)
{
  QString text = QDateTime::currentDateTime().toString(Qt::TextDate);
  if (file)
    text += QStringLiteral("\tFile %1").arg(*file);
  if (line)
    text += QStringLiteral("\tLine %1").arg(*line);
  text += QStringLiteral("\t%1").arg(message);
  text += QLatin1Char('\n');
  return text;
}

bool CFxExceptionLog::append(const QString& message, const QString* file, const QString* line) const
{
  QFile out(m_path);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
    return false;
  const QByteArray bytes = record(message, file, line).toUtf8();
  // A short write counts as failure too, though the bytes that did get out stay in the file.
  return out.write(bytes) == bytes.size();
}
