/*
 * Registers, looks up and removes the documents' run-time class, using one shared name constant
 * for all three.
 */
#include "RegisterDocumentImplClass.h"

#include "OdRxClass.h"
#include "OdString.h"

namespace {
const OdString kClassName(u"CFxDocumentImpl");
}

void RegisterDocumentImplClass()
{
  // Documents are never made through the class dictionary: no pseudo-constructor.
  OdRxClass* parent = odrxGetClass(OdString(u"CFxDocument"));
  // Without a registered parent the class hangs directly under OdRxObject.
  newOdRxClass(kClassName, parent ? parent : OdRxObject::desc(), nullptr, 29, 0, 0, kClassName,
               OdString(u"VexilAPI"));
}

OdRxClass* CFxDocumentImplClass()
{
  return odrxGetClass(kClassName);
}

void UnregisterDocumentImplClass()
{
  deleteOdRxClass(odrxGetClass(kClassName));
}
