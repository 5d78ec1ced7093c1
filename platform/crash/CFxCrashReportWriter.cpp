/*
 * Turns one filled crash record into an XML file and chooses the path it is stored under. The path
 * depends on the folder, the program name and the process id alone, so a second write for the same
 * process lands on the first one and replaces it. The raw return addresses of the record get their
 * module and symbol names here, through CFxStackTrace::Describe. That lookup, the strings and the
 * XML writer all allocate, so writing a report needs a working allocator, which filling the record
 * does not.
 */
#include "CFxCrashReportWriter.h"

#include "CFxStackTrace.h"

#include <QDateTime>
#include <QDir>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <csignal>

namespace {

// Gives lower-case digits without padding: 0xC0000017 becomes "0xc0000017".
QString hex(std::uintptr_t value)
{
  return QStringLiteral("0x") + QString::number(qulonglong(value), 16);
}

} // namespace

QString CFxCrashReportWriter::ReportPath(const QString& folder, const QString& programName, long pid)
{
  // Dropping dots and separators keeps the name inside the folder: "../Vexil CAD_2" becomes
  // "VexilCAD_2". The limit of 128 is needed because isLetterOrNumber also accepts letters of
  // other scripts.
  QString name;
  for (const QChar c : programName) {
    if (c.isLetterOrNumber() && c.unicode() < 128)
      name += c;
    else if (c == QLatin1Char('-') || c == QLatin1Char('_'))
      name += c;
  }
  if (name.isEmpty())
    name = QStringLiteral("program");
  const QString base = folder.isEmpty() ? QDir::tempPath() : folder;
  // The reduced name holds no percent sign, so the second arg can fill nothing but %2.
  return QDir(base).filePath(QStringLiteral("%1-crash-%2.xml").arg(name).arg(pid));
}

QString CFxCrashReportWriter::SignalName(int signal)
{
  switch (signal) {
  case SIGSEGV: return QStringLiteral("SIGSEGV");
  case SIGBUS: return QStringLiteral("SIGBUS");
  case SIGFPE: return QStringLiteral("SIGFPE");
  case SIGILL: return QStringLiteral("SIGILL");
  case SIGABRT: return QStringLiteral("SIGABRT");
  default: return QStringLiteral("signal %1").arg(signal);
  }
}

bool CFxCrashReportWriter::Write(const QString& path, const QString& programName, const QString& version,
                                 const CFxCrashRecord& record, const FileList& files)
{
  // The bytes go to a temporary file; a return before commit() drops it and leaves an earlier
  // report as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return false;
  QXmlStreamWriter xml(&file);
  xml.setAutoFormatting(true);
  xml.writeStartDocument();
  xml.writeStartElement(QStringLiteral("crash_report"));
  xml.writeAttribute(QStringLiteral("program"), programName);
  xml.writeAttribute(QStringLiteral("version"), version);
  xml.writeTextElement(QStringLiteral("time"),
                       QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")));
  if (record.signal != 0) {
    xml.writeStartElement(QStringLiteral("signal"));
    xml.writeAttribute(QStringLiteral("number"), QString::number(record.signal));
    xml.writeAttribute(QStringLiteral("name"), SignalName(record.signal));
    xml.writeAttribute(QStringLiteral("code"), QString::number(record.signalCode));
    // si_code above 0: the fault of an instruction; 0 and below: sent by a process.
    if (record.signalCode > 0)
      xml.writeAttribute(QStringLiteral("address"), hex(record.faultAddress));
    else
      xml.writeAttribute(QStringLiteral("sender"), QString::number(record.senderPid));
    xml.writeEndElement();
  } else {
    xml.writeStartElement(QStringLiteral("exception"));
    xml.writeAttribute(QStringLiteral("code"), hex(record.exceptionCode));
    xml.writeEndElement();
  }
  xml.writeStartElement(QStringLiteral("thread"));
  xml.writeAttribute(QStringLiteral("id"), QString::number(record.threadId));
  xml.writeAttribute(QStringLiteral("main"), record.mainThread ? QStringLiteral("true") : QStringLiteral("false"));
  xml.writeEndElement();
  xml.writeStartElement(QStringLiteral("stack"));
  // Describe trusts the count it is given, so it is held to the size of the array here: 70 becomes
  // 64, and -1 becomes 0, which gives an empty stack element.
  const int count = qBound(0, record.frameCount, CFxCrashRecord::kMaxFrames);
  const std::vector<CFxStackFrame> frames = CFxStackTrace::Describe(record.frames, count);
  for (size_t i = 0; i < frames.size(); ++i) {
    const CFxStackFrame& frame = frames[i];
    xml.writeStartElement(QStringLiteral("frame"));
    xml.writeAttribute(QStringLiteral("index"), QString::number(i));
    xml.writeAttribute(QStringLiteral("address"), hex(frame.address));
    // An unknown module or symbol leaves out both of its attributes, since an offset means nothing
    // without its base.
    if (!frame.module.isEmpty()) {
      xml.writeAttribute(QStringLiteral("module"), frame.module);
      xml.writeAttribute(QStringLiteral("module_offset"), hex(frame.moduleOffset));
    }
    if (!frame.symbol.isEmpty()) {
      xml.writeAttribute(QStringLiteral("symbol"), frame.symbol);
      xml.writeAttribute(QStringLiteral("symbol_offset"), hex(frame.symbolOffset));
    }
    xml.writeEndElement();
  }
  xml.writeEndElement();
  xml.writeStartElement(QStringLiteral("files"));
  for (const auto& [filePath, description] : files) {
    xml.writeStartElement(QStringLiteral("file"));
    xml.writeAttribute(QStringLiteral("path"), filePath);
    xml.writeAttribute(QStringLiteral("description"), description);
    xml.writeEndElement();
  }
  xml.writeEndElement();
  xml.writeEndElement();
  xml.writeEndDocument();
  if (xml.hasError()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}
