#pragma once
// OdAuditInfo: the report of an audit or a recovery. It says whether errors are to be fixed,
// counts the errors found and fixed, and receives the audit's messages: an error as four texts
// (what, its value, what it should be, what it was set to) or an information line. The base
// keeps the last message; hosts derive from it to print or file the messages.
#include "OdString.h"

class OdAuditInfo
{
public:
  // Where a host prints the report.
  enum PrintDest { kSilent = 0, kCommandLine = 1, kResultsFile = 2, kBoth = 3 };

  // One message of the report.
  struct MsgInfo
  {
    OdString strName;
    OdString strValue;
    OdString strValidation;
    OdString strDefaultValue;
    bool bIsError = false;
  };

  OdAuditInfo() = default;
  virtual ~OdAuditInfo();

  virtual void printError(const OdString& name, const OdString& value, const OdString& validation = OdString(),
                          const OdString& defaultValue = OdString());
  virtual void printInfo(const OdString& info);
  virtual const MsgInfo& getLastInfo();
  virtual void setLastInfo(MsgInfo& lastInfo);

  // Whether the audit repairs what it finds (false: it only reports).
  bool fixErrors() const { return m_fixErrors; }
  void setFixErrors(bool fix) { m_fixErrors = fix; }
  int numErrors() const { return m_numErrors; }
  int numFixes() const { return m_numFixes; }
  void errorsFound(int count) { m_numErrors += count; }
  void errorsFixed(int count) { m_numFixes += count; }
  PrintDest getPrintDest() const { return m_printDest; }
  void setPrintDest(PrintDest dest) { m_printDest = dest; }

private:
  MsgInfo m_last;
  bool m_fixErrors = false;
  int m_numErrors = 0;
  int m_numFixes = 0;
  PrintDest m_printDest = kCommandLine;
};
