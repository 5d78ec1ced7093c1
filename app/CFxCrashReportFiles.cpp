/*
 * Writes small diagnostic files, each replacing an earlier file at the same path. The three
 * writers follow one pattern: build the path, open the file, write, close, and answer the path
 * only when the file reports no error, so an empty answer means there is nothing to attach.
 * Nothing is kept between calls, and a failure in one file does not affect the others.
 */
#include "CFxCrashReportFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>
#include <QXmlStreamWriter>

QString CFxCrashReportFiles::Folder(const QString& setting)
{
  QString folder = setting;
  while (!folder.isEmpty() && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator())))
    folder.chop(1);
  // Tests the setting and not the stripped text: "/" is stripped to nothing by the loop and must
  // still come out as the root, while an empty setting must not turn into it.
  if (setting.isEmpty())
    return QString();
  return QDir::toNativeSeparators(folder) + QDir::separator();
}

QString CFxCrashReportFiles::WriteDrawingHistory(const QString& tempFolder, const DrawingFacts& drawing)
{
  const QFileInfo info(drawing.path);
  const QString fileName = info.fileName();
  const QString baseName = fileName.section(QLatin1Char('.'), 0, 0);
  const QString path = QDir::toNativeSeparators(Folder(tempFolder) + baseName + QStringLiteral(".txt"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
    return QString();
  const qint64 size = info.exists() ? info.size() : 0;
  // The factor is 1/1048576, so 3145728 bytes are shown as 3 MB. A drawing that is not on disk
  // counts as 0.
  const double megabytes = size > 0 ? double(size) * 9.5367431640625e-07 : 0.0;
  // For "plan.v2.dwg" the base name is "plan" and the extension "dwg". Without the test for a dot,
  // a name such as "plan" would be given as its own extension.
  const QString extension = fileName.contains(QLatin1Char('.')) ? fileName.section(QLatin1Char('.'), -1) : QString();
  QTextStream out(&file);
  out << QStringLiteral("File Name : %1").arg(baseName) << '\n'
      << QStringLiteral("File Path : %1").arg(info.absoluteFilePath()) << '\n'
      << QStringLiteral("File Extension : %1").arg(extension) << '\n'
      << QStringLiteral("File Version: %1").arg(drawing.version) << '\n'
      << QStringLiteral("File SavedByVersion: %1").arg(drawing.savedByVersion) << '\n'
      << QStringLiteral("File Size : %1 MB").arg(megabytes) << '\n'
      << QStringLiteral("Was Active : %1").arg(drawing.active ? QStringLiteral("True") : QStringLiteral("False")) << '\n'
      << QStringLiteral("History : ") << '\n';
  if (!drawing.history.isEmpty())
    out << drawing.history;
  out.flush();
  file.close();
  // The error is read after closing because closing writes out what is still buffered, and a full
  // disk may show only then.
  return file.error() == QFileDevice::NoError ? path : QString();
}

QString CFxCrashReportFiles::WriteVariables(const QString& logFolder, const Variables& variables)
{
  const QString path = QDir::toNativeSeparators(Folder(logFolder) + QStringLiteral("variables.txt"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
    return QString();
  // Each arg call fills the lowest numbered marker left, so the calls must stay in the order of
  // the lines.
  const QString text = QStringLiteral("System locale: %1\nLANGUAGE = %2\nDEBUGMODE = %3\nDISPLAYOPTIONS = %4\nDEVOPTIONS = %5\n")
                           .arg(QLocale::system().name())
                           .arg(variables.language)
                           .arg(variables.debugMode)
                           .arg(variables.displayOptions)
                           .arg(variables.devOptions);
  file.write(text.toLocal8Bit());
  file.close();
  return file.error() == QFileDevice::NoError ? path : QString();
}

QString CFxCrashReportFiles::TestFolder()
{
  return QDir::tempPath() + QStringLiteral("/VexilATF");
}

QString CFxCrashReportFiles::WriteTestReport(const QString& testFolder, bool hasCommandContext,
                                             const QString& activeCommand)
{
  // The folder is not created here, and a plain file of that name does not count.
  if (testFolder.isEmpty() || !QFileInfo(testFolder).isDir())
    return QString();
  const QString path = QDir(testFolder).filePath(QStringLiteral("crash.xml"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return QString();
  QXmlStreamWriter xml(&file);
  xml.setAutoFormatting(true);
  // With indent 0 each element starts on its own line without leading blanks.
  xml.setAutoFormattingIndent(0);
  xml.writeStartDocument();
  xml.writeStartElement(QStringLiteral("crash_report"));
  xml.writeAttribute(QStringLiteral("written_by"), QStringLiteral("CFxApplication::CrashCallback()"));
  xml.writeTextElement(QStringLiteral("time"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")));
  // Leaving the element out lets a reader tell "no command context" from a context whose command
  // name is empty.
  if (hasCommandContext)
    xml.writeTextElement(QStringLiteral("active_command"), activeCommand);
  xml.writeEndElement();
  xml.writeEndDocument();
  file.close();
  return file.error() == QFileDevice::NoError ? path : QString();
}
