#pragma once
// CFxAcSignCoreBlacklist: the commands-base library's check for an out-of-date copy of the
// signature-checking library that conflicts with the program. That library is installed with
// Windows programs only; on this platform no copy exists, so none is ever out of date.
#include <QString>

class CFxAcSignCoreBlacklist
{
public:
  virtual ~CFxAcSignCoreBlacklist() = default;
  // An out-of-date copy is installed.
  virtual bool IsAcSignCoreBlackListed() const { return false; }
  // The installed copy's path; empty when there is none.
  virtual QString getFilepath() const { return QString(); }
};
