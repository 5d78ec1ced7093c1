#pragma once
// CFxScriptEngineImpl: runs script files in a document. A script is read whole into a chain of
// type-1000 lines and queued as the pending input of the document's command context; the
// command parser runs it after the current token with the running flag set.
//
// Script format: 8-bit text read line by line. A line whose first character is ";" is a
// comment; carriage returns, line feeds and blanks at the end of a line are removed; the rest
// followed by one line feed is one item (an empty line is Enter). A read takes at most 8191
// bytes, so a longer line becomes several items.
#include "CFxScriptEngine.h"
#include "OdResBuf.h"

class CFxDocument;

class CFxScriptEngineImpl : public CFxScriptEngine
{
public:
  enum { kReadSize = 8192 };

  explicit CFxScriptEngineImpl(CFxDocument* document) : m_document(document) {}

  bool RunScript(const CFxString& path) override;
  bool RerunScript() override;
  bool IsRunning() const override { return m_running; }
  void SetRunning(bool running) override { m_running = running; }

  // Reads a script into a chain (items 1000, closed by 5000 when not empty); false when the
  // file cannot be opened or read (chain left null).
  static bool ReadScriptFile(const CFxString& path, OdResBufPtr& chain);

private:
  CFxDocument* m_document;
  CFxString m_lastScript;
  bool m_running = false;
};
