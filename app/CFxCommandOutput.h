#pragma once
// CFxCommandOutput: text for the command window. Write and WriteLine are the plain output of
// command processing and input; Print and PrintLine are the messages of modules and the rest
// of the program, which find the document themselves and stay silent while that document's
// input parser suppresses command output. Without a main window or command window the text
// is dropped.
#include "CFxString.h"

class CFxSystemServices;
class CFxDocument;
class CFxCommandWindow;

class CFxCommandOutput
{
public:
  explicit CFxCommandOutput(CFxSystemServices& services) : m_services(services) {}

  void Write(const CFxString& text, CFxDocument* document);
  // The text on a new line ("\n" in front).
  void WriteLine(const CFxString& text, CFxDocument* document);
  void Print(const CFxString& text, CFxDocument* document);
  void PrintLine(const CFxString& text, CFxDocument* document);

  // The document a message without one belongs to: the command window's current document,
  // else the active document while there is a main window, else none.
  CFxDocument* ResolveDocument();
  // True when the document's active input parser suppresses command output.
  static bool IsOutputSuppressed(CFxDocument* document);

private:
  // The command window while there is a main window, else none.
  CFxCommandWindow* CommandWindow();
  // The same, the command window known to be there.
  CFxDocument* ResolveDocument(CFxCommandWindow* window);

  CFxSystemServices& m_services;
};
