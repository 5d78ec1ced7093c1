#pragma once
// OdDbAuditInfo: the audit report of a drawing. Adds the error about an object: the object is
// named by its class and handle, then reported as the four-text error.
#include "OdAuditInfo.h"

class OdRxObject;

class OdDbAuditInfo : public OdAuditInfo
{
public:
  OdDbAuditInfo();
  ~OdDbAuditInfo() override;

  using OdAuditInfo::printError;
  virtual void printError(const OdRxObject* object, const OdString& value, const OdString& validation = OdString(),
                          const OdString& defaultValue = OdString());

  // How an object is named in the report: "<class name>(<handle>)", the class alone when the
  // object is not in a drawing.
  static OdString objectName(const OdRxObject* object);
};
