#include "RegisterDocumentImplClass.h"

#include "OdRxClass.h"
#include "OdString.h"

namespace {
const OdString kClassName(u"CFxDocumentImpl");
}

void RegisterDocumentImplClass()
{
  OdRxClass* parent = odrxGetClass(OdString(u"CFxDocument"));
  newOdRxClass(kClassName, parent ? parent : OdRxObject::desc());
}

void UnregisterDocumentImplClass()
{
  deleteOdRxClass(odrxGetClass(kClassName));
}
