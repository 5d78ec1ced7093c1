#pragma once
// CFxCrashReportFiles: the diagnostic files the program adds to a crash report: the history
// file of each open drawing (in the profile's temporary-files folder), the application
// variables (in the log folder) and the test report "crash.xml" (only when the folder
// "VexilATF" of the system's temporary folder exists). Each file is optional: one that cannot
// be written is left out. The test report's values are escaped.
#include <QString>

class CFxCrashReportFiles
{
public:
  struct DrawingFacts
  {
    QString path;               // absolute path of the drawing file
    QString version;            // the version the file had when read
    QString savedByVersion;     // the version it was last saved as
    bool active = false;
    QString history;            // command-input history, one line each; empty when none
  };
  struct Variables
  {
    int language = 0, debugMode = 0, displayOptions = 0, devOptions = 0;
  };

  // A folder setting with trailing separators removed and exactly one appended; empty stays
  // empty, so that a file name alone is resolved against the working folder.
  static QString Folder(const QString& setting);
  // "<temp folder><name up to the first dot>.txt"; the written path, or empty when not written.
  static QString WriteDrawingHistory(const QString& tempFolder, const DrawingFacts& drawing);
  // "<log folder>variables.txt" in the system's 8-bit code page; the path, or empty.
  static QString WriteVariables(const QString& logFolder, const Variables& variables);
  // "crash.xml" in the test folder when that folder exists; activeCommand is written only when
  // hasCommandContext. The path, or empty.
  static QString WriteTestReport(const QString& testFolder, bool hasCommandContext, const QString& activeCommand);
  // The test folder: the system's temporary folder followed by "/VexilATF".
  static QString TestFolder();
};
