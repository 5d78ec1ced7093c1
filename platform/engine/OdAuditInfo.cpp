/*
 * Turns both kinds of audit message into a MsgInfo and passes it to the virtual setLastInfo(), so
 * an override there receives errors and information lines alike. Printing leaves the error
 * counters alone; the caller reports those through errorsFound() and errorsFixed().
 */
#include "OdAuditInfo.h"

OdAuditInfo::~OdAuditInfo() = default;

void OdAuditInfo::printError(const OdString& name, const OdString& value, const OdString& validation,
                             const OdString& defaultValue)
{
  MsgInfo info;
  info.strName = name;
  info.strValue = value;
  info.strValidation = validation;
  info.strDefaultValue = defaultValue;
  info.bIsError = true;
  setLastInfo(info);
}

void OdAuditInfo::printInfo(const OdString& text)
{
  MsgInfo info;
  info.strName = text;
  info.bIsError = false;
  setLastInfo(info);
}

const OdAuditInfo::MsgInfo& OdAuditInfo::getLastInfo() { return m_last; }

void OdAuditInfo::setLastInfo(MsgInfo& lastInfo) { m_last = lastInfo; }
