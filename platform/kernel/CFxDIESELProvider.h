#pragma once
// CFxDIESELProvider: lets code outside command processing evaluate DIESEL strings (menu
// labels, the "M" form of the menu-item state commands). Command processing registers its
// evaluator when it joins the command languages to the pipeline; while none is registered,
// nothing is evaluated and callers say so.
#include "CFxString.h"

#include <optional>

class CFxDocument;

class CFxDIESELProvider
{
public:
  virtual ~CFxDIESELProvider() = default;
  // The value of the text for the document (null for none). Echo lets MENUECHO's bit of value
  // 8 print the input and the output, as for a menu macro.
  virtual CFxString Evaluate(CFxDocument* document, const CFxString& text, bool echo) = 0;
};

// The registered evaluator (not owned), or null.
void SetFxDIESELProvider(CFxDIESELProvider* evaluator);
CFxDIESELProvider* GetFxDIESELProvider();
// The registered evaluator's value of the text; none while nothing is registered.
std::optional<CFxString> EvaluateFxDIESEL(CFxDocument* document, const CFxString& text, bool echo);
