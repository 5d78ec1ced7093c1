/*
 * Defines the class's runtime type members without a constructor, as the class is abstract.
 */
#include "CFxBagFiler.h"

ODRX_NO_CONS_DEFINE_MEMBERS(CFxBagFiler, OdDbDxfFiler)
