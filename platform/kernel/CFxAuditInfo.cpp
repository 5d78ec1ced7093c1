/*
 * Passes each report entry to the engine's base class first, then flattens it to one text for the
 * virtual WriteLine.
 */
#include "CFxAuditInfo.h"

#include <QStringList>

CFxAuditInfo::CFxAuditInfo() = default;
CFxAuditInfo::~CFxAuditInfo() = default;

void CFxAuditInfo::printError(const OdString& name, const OdString& value, const OdString& validation,
                              const OdString& defaultValue)
{
  OdDbAuditInfo::printError(name, value, validation, defaultValue);
  QStringList parts;
  // Empty texts leave no gap: "Layer", "", "Bad" and "" give "Layer  Bad".
  for (const OdString* text : {&name, &value, &validation, &defaultValue})
    if (!text->isEmpty())
      parts << text->qstr();
  WriteLine(CFxString(parts.join(QStringLiteral("  "))));
}

void CFxAuditInfo::printInfo(const OdString& info)
{
  OdDbAuditInfo::printInfo(info);
  WriteLine(CFxString(info.qstr()));
}

void CFxAuditInfo::WriteLine(const CFxString&) {}
