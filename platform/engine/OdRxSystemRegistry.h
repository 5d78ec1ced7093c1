#pragma once
// The engine's system registry: the root dictionary, made on first use and dropped when the
// engine is uninitialised.
#include "OdRxDictionary.h"

// Drops the registry and everything it holds (called by odUninitialize).
void odrxResetSysRegistry();
