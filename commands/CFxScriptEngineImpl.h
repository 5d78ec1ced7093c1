#pragma once
// CFxScriptEngineImpl: runs script files in a document. A script is read whole into a chain of
// type-1000 lines and queued as the pending input of the document's command context; the
// command parser runs it after the current token with the running flag set.
//
// Script format: 8-bit text read line by line. A line whose first character is ";" is a
// comment; carriage returns, line feeds and blanks at the end of a line are removed; the rest
// followed by one line feed is one item (an empty line is Enter). A line is always taken whole:
// a line longer than kMaxLineBytes, or one holding a NUL, refuses the whole script with its
// line number, so no piece of a line ever runs as a command of its own. The file is read up
// to CFxBoundedFile::kScriptCap bytes.
#include "CFxScriptEngine.h"
#include <QByteArray>
#include <QString>
#include "OdResBuf.h"

class CFxDocument;

class CFxScriptEngineImpl : public CFxScriptEngine
{
public:
  enum { kMaxLineBytes = 1024 * 1024 };
  // Scripts started by scripts nest this deep at most (see CFxCommandParser::AfterRun).
  enum { kMaxNesting = 32 };

  explicit CFxScriptEngineImpl(CFxDocument* document) : m_document(document) {}

  bool RunScript(const CFxString& path) override;
  bool RerunScript() override;
  bool IsRunning() const override { return m_running; }
  void SetRunning(bool running) override { m_running = running; }

  // Reads a script into a chain (items 1000, closed by 5000 when not empty); false when the
  // file cannot be opened or read or has a line it refuses (chain left null, error saying
  // what and where when given).
  static bool ReadScriptFile(const CFxString& path, OdResBufPtr& chain, QString* error = nullptr);
  // The same from the file's text; name is the file named in the error.
  static bool ParseScriptText(const QByteArray& bytes, const QString& name, OdResBufPtr& chain, QString* error);
  // Why the last RunScript failed; empty after a success.
  QString LastError() const override { return m_lastError; }

private:
  CFxDocument* m_document;
  CFxString m_lastScript;
  QString m_lastError;
  bool m_running = false;
};
