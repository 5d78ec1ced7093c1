/*
 * Passes the image class's rxInit and rxUninit to odrxAddInitFunctions from a static object's
 * constructor, when the library loads.
 */
#include "OdGiRasterImage.h"
#include "OdRxInit.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdGiRasterImage, OdRxObject)

namespace {
struct OdGiRasterImageRegistration
{
  OdGiRasterImageRegistration() { odrxAddInitFunctions(&OdGiRasterImage::rxInit, &OdGiRasterImage::rxUninit, 210); }
};
const OdGiRasterImageRegistration g_registration;
} // namespace
