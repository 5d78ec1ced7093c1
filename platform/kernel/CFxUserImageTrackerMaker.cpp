/*
 * Keeps one maker function for the whole process and forwards tracker requests to it.
 */
#include "CFxUserImageTrackerMaker.h"

namespace {
CFxUserImageTrackerMaker::Maker& InstalledMaker()
{
  // Built on first use, so installing is independent of static initialisation order.
  static CFxUserImageTrackerMaker::Maker maker;
  return maker;
}
} // namespace

void CFxUserImageTrackerMaker::SetMaker(Maker maker)
{
  InstalledMaker() = std::move(maker);
}

CFxAddOnImageTracker CFxUserImageTrackerMaker::Create(CFxDocument* document, const OdGePoint3d& first,
                                                      const OdGePoint3d& second, kvt_image_callback callback,
                                                      int value)
{
  const Maker& maker = InstalledMaker();
  // Calling an empty std::function would throw.
  return maker ? maker(document, first, second, callback, value) : CFxAddOnImageTracker();
}
