/*
 * Defines the runtime class members of an interface whose prompts are pure virtual.
 */
#include "OdDbUserIO.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbUserIO, OdEdUserIO)
