#pragma once
// CFxAuditInfo: the program's audit report. Every error and information line of an audit is
// turned into one line of text and handed to the line writer, which derived reports direct
// (command line, file).
#include "CFxString.h"
#include "OdDbAuditInfo.h"

class CFxAuditInfo : public OdDbAuditInfo
{
public:
  CFxAuditInfo();
  ~CFxAuditInfo() override;

  using OdDbAuditInfo::printError;
  // The four texts, those that are not empty, separated by two blanks.
  void printError(const OdString& name, const OdString& value, const OdString& validation = OdString(),
                  const OdString& defaultValue = OdString()) override;
  void printInfo(const OdString& info) override;

protected:
  // One line of the report; the base writes it nowhere.
  virtual void WriteLine(const CFxString& line);
};
