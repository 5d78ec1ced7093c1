#pragma once
// CFxCrashManager: the crash reporter. It writes a report when the program crashes, after
// calling the program back so that it can add its own files.
#include "CFxString.h"

class CFxCrashManager
{
public:
  // Called when a crash is being reported (the argument is not used); answers 1.
  typedef int (*Callback)(int);

  virtual ~CFxCrashManager() = default;

  virtual bool Install(const CFxString& programName, const CFxString& version, Callback callback,
                       const CFxString& email, const CFxString& title, const CFxString& scriptUrl,
                       const int* options, void* reserved, const CFxString& extra,
                       const CFxString& languagesFolder, const CFxString& tempFolder,
                       const CFxString& proxyConfigPath) = 0;
  virtual void Uninstall() = 0;
  // Adds a file to the report being written.
  virtual void AddFile(const CFxString& path, const CFxString& description) = 0;
  // Writes a report for the exception code (the exception record may be null).
  virtual void ReportException(unsigned int exceptionCode, void* exceptionRecord) = 0;
};

// The crash manager of the process, or null when crash reporting is not available. On this
// platform it is the fatal-signal reporter of CFxCrashManagerImpl, always available.
CFxCrashManager* GetCrashManager();
