/*
 * Exports the version as major times 100 plus minor: 3 and 5 give 305.
 */
#include "OdPlatformVersion.h"
extern "C" int odStandInVersion() { return OD_STANDIN_VERSION_MAJOR * 100 + OD_STANDIN_VERSION_MINOR; }
