/*
 * Asks for a point and turns an empty answer into a false return, choosing the route by the input
 * object's actual class. An input of neither known class goes through getPoint, with the exception
 * caught here.
 */
#include "CFxUserIO.h"

#include "CFxCachedCast.h"
#include "CFxTokenUserIO.h"
#include "OdEdException.h"

namespace {
bool pointByException(OdDbUserIO* io, const OdString& prompt, int options, const OdString& keywords,
                      OdGePoint3d& point, OdEdPointTracker* tracker)
{
  try {
    // The assignment happens only once getPoint returns, so on an empty answer the caller's point
    // keeps its old value.
    point = io->getPoint(prompt, options | OdEdUserIO::kInpThrowEmpty, nullptr, keywords, tracker);
    return true;
  } catch (const OdEdEmptyInput&) {
    return false;
  }
}
} // namespace

bool CFxUserIO::GetPointOrEnter(const OdString& prompt, int options, const OdString& keywords, OdGePoint3d& point,
                                OdEdPointTracker* tracker)
{
  return pointByException(this, prompt, options, keywords, point, tracker);
}

bool CFxUserIO::PointOrEnter(OdDbUserIO* io, const OdString& prompt, int options, const OdString& keywords,
                             OdGePoint3d& point, OdEdPointTracker* tracker)
{
  if (CFxUserIO* own = CFxCachedCast<CFxUserIO>(io))
    return own->GetPointOrEnter(prompt, options, keywords, point, tracker);
  // This route has no tracker parameter, so the caller's tracker is dropped.
  if (CFxTokenUserIO* tokens = CFxCachedCast<CFxTokenUserIO>(io))
    return tokens->getPointOrEnter(prompt, options, keywords, point);
  return pointByException(io, prompt, options, keywords, point, tracker);
}
