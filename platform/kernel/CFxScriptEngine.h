#pragma once
// CFxScriptEngine: a document's script engine. The program implements it.
#include "CFxString.h"

class CFxScriptEngine
{
public:
  virtual ~CFxScriptEngine() = default;
  // Reads the script and queues it to run after the current token; false when the file
  // cannot be read (nothing is queued then).
  virtual bool RunScript(const CFxString& path) = 0;
  // Runs the last script again; true and nothing queued when no script ran yet.
  virtual bool RerunScript() = 0;
  // True while the queued lines of a script run.
  virtual bool IsRunning() const = 0;
  virtual void SetRunning(bool running) = 0;
  // Why the last RunScript failed (what and where), for the user; empty when unknown.
  virtual QString LastError() const { return {}; }
};
