#pragma once
// CFxConsoleCommandWindow: the command window of a main window that has no command-line
// panel yet. Output goes to the standard error stream, so the program's messages stay
// visible; there is no current document.
//
// A running script prints several lines per command: one write to the stream for each would
// cost more than the command itself. Such output is held (OutputTextHeld) and written in
// pieces of kHeldBytes characters, or once the oldest held line is kHeldMilliseconds old, and always
// before any other output and whenever the command window shows its lines (Flush), so that
// the order of everything written stays as it was.
#include "CFxCommandWindow.h"

class CFxConsoleCommandWindow : public CFxCommandWindow
{
public:
  static constexpr int kHeldBytes = 16 * 1024;
  static constexpr int kHeldMilliseconds = 50;

  CFxDocument* GetCurrentDocument() override { return nullptr; }
  // Writes the text at once, after what was held.
  void OutputText(const CFxString& text, CFxDocument* document) override;
  // Adds the text to what is held, writing it all when enough or old enough.
  static void OutputTextHeld(const CFxString& text);
  // Writes what is held.
  static void Flush();
};
