#include "CFxCommandLanguages.h"

#include "CFxCommandParser.h"
#include "CFxCommandStringEntry.h"
#include "CFxDocument.h"
#include "CFxLISPEngine.h"
#include "CFxLISPKernel.h"
#include "CFxMacroParser.h"
#include "CFxSystemServices.h"

#include <QCoreApplication>

void CFxCommandLanguages::Install()
{
  CFxCommandStringEntry::SetMacroParserFactory(
      [](CFxDocument* document, OdResBufPtr input) { return new CFxMacroParser(document, std::move(input)); });
  CFxCommandParser::SetLISPEvaluator(&CFxCommandLanguages::EvaluateLISP);
}

void CFxCommandLanguages::Uninstall()
{
  CFxCommandStringEntry::SetMacroParserFactory({});
  CFxCommandParser::SetLISPEvaluator({});
}

void CFxCommandLanguages::EvaluateLISP(CFxDocument* document, const CFxString& expression, OdResBufPtr& result,
                                       bool nested)
{
  CFxLISPKernel* kernel = document ? document->GetLISPKernel() : nullptr;
  CFxLISPEngine* engine = kernel ? kernel->GetEngine() : nullptr;
  if (!engine) {
    if (CFxSystemServices* services = GetFxSystemServices())
      services->PrintLine(CFxString(QCoreApplication::translate(
                              "CFxCommandLanguages", "LISP expressions cannot be evaluated in this drawing: no LISP engine is loaded.")),
                          document);
    result = OdResBuf::newRb(-5001);
    return;
  }
  engine->Evaluate(expression, result, nested);
}
