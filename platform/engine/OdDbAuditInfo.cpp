/*
 * Turns an object into the text that names it in an audit report and passes that text, with the
 * other three, to the inherited four-text error.
 */
#include "OdDbAuditInfo.h"

#include "OdDbObject.h"
#include "OdRxClass.h"

OdDbAuditInfo::OdDbAuditInfo() { setFixErrors(true); }

OdDbAuditInfo::~OdDbAuditInfo() = default;

void OdDbAuditInfo::printError(const OdRxObject* object, const OdString& value, const OdString& validation,
                               const OdString& defaultValue)
{
  printError(objectName(object), value, validation, defaultValue);
}

OdString OdDbAuditInfo::objectName(const OdRxObject* object)
{
  // A null object gives an empty name, and the error is still reported.
  if (!object)
    return OdString();
  QString name = object->isA()->name().qstr();
  if (const auto* dbObject = dynamic_cast<const OdDbObject*>(object))
  {
    const OdDbObjectId id = dbObject->objectId();
    if (!id.isNull())
      name += QStringLiteral("(%1)").arg(id.getHandle().ascii().qstr());
  }
  return OdString(name);
}
