#pragma once
// CFxConsoleCommandWindow: the command window of a main window that has no command-line
// panel yet. Output goes to the standard error stream, so the program's messages stay
// visible; there is no current document.
#include "CFxCommandWindow.h"

class CFxConsoleCommandWindow : public CFxCommandWindow
{
public:
  CFxDocument* GetCurrentDocument() override { return nullptr; }
  void OutputText(const CFxString& text, CFxDocument* document) override;
};
