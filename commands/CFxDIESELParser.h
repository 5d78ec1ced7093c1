#pragma once
// CFxDIESELParser: evaluates a DIESEL string for a document (or none). The menu-macro parser
// makes it with echo allowed, so that MENUECHO's bit of value 8 prints the input and the
// output; the status bar, menu labels and automation captions make it without echo.
#include "CFxString.h"
#include "OdResBuf.h"

class CFxDocument;

class CFxDIESELParser
{
public:
  CFxDIESELParser(CFxDocument* document, bool noEcho);
  virtual ~CFxDIESELParser();

  // The value of the text, error texts included. Never fails otherwise; the result chain is
  // not used.
  virtual CFxString Evaluate(const CFxString& text, OdResBufPtr* result = nullptr);

private:
  bool EchoWanted() const;

  CFxDocument* m_document = nullptr;
  bool m_noEcho = true;
};
