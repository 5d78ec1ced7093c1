#pragma once
// CFxCommandWindow: the main window's command line, where command output is written.
#include "CFxString.h"

class CFxDocument;

class CFxCommandWindow
{
public:
  virtual ~CFxCommandWindow() = default;
  // The document whose prompt and input the command window shows, or null.
  virtual CFxDocument* GetCurrentDocument() = 0;
  // Writes the text into the output for that document (null: no particular document).
  virtual void OutputText(const CFxString& text, CFxDocument* document) = 0;
};
