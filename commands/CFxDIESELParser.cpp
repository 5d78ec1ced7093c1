/*
 * Evaluates a DIESEL string against a drawing and, when allowed, echoes input and result to the
 * active document. EchoWanted decides the echo once, before evaluation, so both lines are printed
 * or neither. The work itself is left to a CFxDIESELEvaluator that lives for one call.
 */
#include "CFxDIESELParser.h"

#include "CFxDIESELEvaluator.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxSystemServices.h"
#include "OdDbDatabase.h"
#include "OdDbHostAppServices.h"
#include "OdError.h"

CFxDIESELParser::CFxDIESELParser(CFxDocument* document, bool noEcho)
  : m_document(document), m_noEcho(noEcho)
{
}

CFxDIESELParser::~CFxDIESELParser() = default;

bool CFxDIESELParser::EchoWanted() const
{
  if (m_noEcho)
    return false;
  CFxHostAppServicesImpl* host = CFxHostAppServicesImpl::instance();
  // Tests one bit, not the whole value: 9 (8 + 1) passes, 7 does not.
  if (!host || !(host->getMENUECHO() & 8))
    return false;
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* manager = services ? services->GetDocumentManager() : nullptr;
  return manager && manager->GetActiveDocument();
}

CFxString CFxDIESELParser::Evaluate(const CFxString& text, OdResBufPtr*)
{
  CFxSystemServices* services = GetFxSystemServices();
  const bool echo = EchoWanted();
  // A true echo implies that services and its document manager are non-null, so neither is checked
  // again here.
  CFxDocument* active = echo ? services->GetDocumentManager()->GetActiveDocument() : nullptr;
  if (echo) {
    services->PrintLine(CFxString("$M= input:"), active);
    services->PrintLine(text, active);
  }

  // The document's drawing, or a default drawing of the host services when no document is given.
  OdDbDatabasePtr database;
  if (m_document) {
    database = OdDbDatabasePtr(m_document->GetFxDatabase());
  } else if (services && services->GetHostAppServices()) {
    try {
      database = services->GetHostAppServices()->createDatabase(true, OdDb::kEnglish);
    } catch (const OdError&) {
      // With a null database evaluation still runs; only GETVAR loses its source.
      database = OdDbDatabasePtr();
    }
  }
  QString output;
  // The returned flag can be dropped because output already holds any error text. The local smart
  // pointer must outlive this call, as the evaluator keeps only a raw pointer.
  CFxDIESELEvaluator(database.get()).Evaluate(text.toQString(), output);

  if (echo)
    services->PrintLine(CFxString("$M= output:") + CFxString(output), active);
  return CFxString(output);
}
