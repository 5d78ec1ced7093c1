#include "CFxAuditInfoToFile.h"

#include "CFxHostAppServices.h"
#include "CFxSystemServices.h"

CFxAuditInfoToFile::CFxAuditInfoToFile() = default;
CFxAuditInfoToFile::~CFxAuditInfoToFile() = default;

void CFxAuditInfoToFile::WriteLine(const CFxString& line)
{
  CFxSystemServices* services = GetFxSystemServices();
  if (!services)
    return;
  // The program's host services print the audit's lines; without them the line goes to the
  // command line directly.
  if (auto* host = dynamic_cast<CFxHostAppServices*>(services->GetHostAppServices()))
    host->PrintAuditLine(this, line.toOdString(), int(getPrintDest()));
  else
    services->PrintLine(line);
}
