#include "SysVarValueEquality.h"

#include "OdGeTol.h"
#include "OdGePoint2d.h"
#include "OdString.h"

bool VxSysVar::isUnchanged(const OdString& stored, const OdString& value)
{
  value.syncUnicode();
  return stored.compare(value) == 0;
}

bool VxSysVar::isUnchanged(const OdGePoint2d& stored, const OdGePoint2d& value)
{
  // The global tolerance as it stands at the time of the call.
  return stored.isEqualTo(value, OdGeContext::gTol);
}
