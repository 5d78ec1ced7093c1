#pragma once
// CFxExceptionLog: the log of the exceptions the engine reports, "tavo_exceptions.log" in the
// system's temporary folder. One line per record: local date and time, then a tab and the
// source file, a tab and the line when known, a tab and the message. Text is written as
// UTF-8 so that names in any script survive; the file is opened for every record and never
// truncated.
#include <QString>

class CFxExceptionLog
{
public:
  // The log file in the given folder (the system's temporary folder when empty).
  explicit CFxExceptionLog(const QString& folder = QString());

  QString path() const { return m_path; }
  // The record's text, end of line included.
  static QString record(const QString& message, const QString* file, const QString* line);
  // Appends a record; false when the file cannot be written.
  bool append(const QString& message, const QString* file, const QString* line) const;

private:
  QString m_path;
};
