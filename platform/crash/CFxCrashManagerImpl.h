#pragma once
// CFxCrashManagerImpl: the crash reporter of this platform. Once installed it catches the fatal
// signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) on an alternate signal stack of the thread
// that installed it, so that even a stack overflow is reported. A crash on another thread, and
// a signal sent by another process to whichever thread, is handed to the installing thread,
// where the program's callback can use the program's windows. For each crash it writes the
// report with the stack trace (first without, then with the files the callback added), calls
// the callback once, and ends the process with the signal's own default action. A crash inside
// the callback ends the process at once; the report written before the callback stays.
// Nothing is sent anywhere: the report is a file in the temporary folder given to Install.
#include "CFxCrashManager.h"
#include "CFxCrashRecord.h"
#include "CFxCrashReportWriter.h"

#include <QString>

class CFxCrashManagerImpl : public CFxCrashManager
{
public:
  static CFxCrashManagerImpl& instance();

  bool Install(const CFxString& programName, const CFxString& version, Callback callback,
               const CFxString& email, const CFxString& title, const CFxString& scriptUrl,
               const int* options, void* reserved, const CFxString& extra,
               const CFxString& languagesFolder, const CFxString& tempFolder,
               const CFxString& proxyConfigPath) override;
  void Uninstall() override;
  void AddFile(const CFxString& path, const CFxString& description) override;
  // Reports the condition without ending the process (the caller ends it); a second report
  // of the same process is not written.
  void ReportException(unsigned int exceptionCode, void* exceptionRecord) override;

  bool IsInstalled() const { return m_installed; }
  // The path of the report of this process.
  QString ReportPath() const;
  const CFxCrashReportWriter::FileList& Files() const { return m_files; }

  // Called by the signal handler on the installing thread.
  void Report(const CFxCrashRecord& record);

private:
  CFxCrashManagerImpl() = default;

  bool m_installed = false;
  QString m_program;
  QString m_version;
  QString m_folder;
  Callback m_callback = nullptr;
  CFxCrashReportWriter::FileList m_files;
};
