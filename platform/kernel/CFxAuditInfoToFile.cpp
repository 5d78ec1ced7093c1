#include "CFxAuditInfoToFile.h"

#include "CFxSystemServices.h"

CFxAuditInfoToFile::CFxAuditInfoToFile() = default;
CFxAuditInfoToFile::~CFxAuditInfoToFile() = default;

void CFxAuditInfoToFile::WriteLine(const CFxString& line)
{
  if (CFxSystemServices* services = GetFxSystemServices())
    services->PrintLine(line);
}
