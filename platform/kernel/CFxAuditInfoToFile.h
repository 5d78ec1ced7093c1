#pragma once
// CFxAuditInfoToFile: the audit report of a drawing that is recovered or audited; its lines go
// to the command line of the service object (where there is one).
#include "CFxAuditInfo.h"

class CFxAuditInfoToFile : public CFxAuditInfo
{
public:
  CFxAuditInfoToFile();
  ~CFxAuditInfoToFile() override;

protected:
  void WriteLine(const CFxString& line) override;
};
