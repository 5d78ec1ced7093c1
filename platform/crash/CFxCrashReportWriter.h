#pragma once
// CFxCrashReportWriter: writes the crash report, an XML file with the program and version, the
// time, what happened (signal or exception code), the stack trace and the files that travel
// with the report. Every value is escaped; the file replaces an older one only when complete.
#include "CFxCrashRecord.h"

#include <QString>
#include <utility>
#include <vector>

class CFxCrashReportWriter
{
public:
  using FileList = std::vector<std::pair<QString, QString>>;  // path, description

  // The report's file name for a program in a folder: "<program>-crash-<pid>.xml", the program
  // name reduced to letters, digits, '-' and '_'.
  static QString ReportPath(const QString& folder, const QString& programName, long pid);
  // The conventional name of a signal ("SIGSEGV"), or "signal <n>".
  static QString SignalName(int signal);
  static bool Write(const QString& path, const QString& programName, const QString& version,
                    const CFxCrashRecord& record, const FileList& files);
};
