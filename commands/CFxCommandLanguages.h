#pragma once
// CFxCommandLanguages: joins the command pipeline to the program's command languages. Once
// installed, the command-string entry runs macros with the menu-macro parser, and the command
// parser evaluates LISP expressions with the LISP engine of the document they are sent to, and
// the other subsystems (menu labels) evaluate DIESEL through the kernel's registration.
#include "OdResBuf.h"

class CFxDocument;
class CFxString;

class CFxCommandLanguages
{
public:
  static void Install();
  static void Uninstall();

  // Evaluates a LISP expression with the document's engine. A document without an engine
  // (no LISP library, or no drawing yet) refuses it with a message and -5001.
  static void EvaluateLISP(CFxDocument* document, const CFxString& expression, OdResBufPtr& result, bool nested);
};
