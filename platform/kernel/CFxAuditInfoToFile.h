#pragma once
// CFxAuditInfoToFile: the audit report of a drawing that is recovered or audited; its lines go
// to the command line through the host services' audit print (where there is a service object).
#include "CFxAuditInfo.h"

class CFxAuditInfoToFile : public CFxAuditInfo
{
public:
  CFxAuditInfoToFile();
  ~CFxAuditInfoToFile() override;

protected:
  void WriteLine(const CFxString& line) override;
};
