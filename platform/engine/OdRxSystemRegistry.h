#pragma once
// The engine's system registry: the root dictionary, made on first use and dropped when the
// engine is uninitialised.
#include "OdRxDictionary.h"

// Drops the registry and everything it holds (called by odUninitialize).
void odrxResetSysRegistry();

// A count that grows whenever an entry of any dictionary is put or removed, or the registry
// is dropped: a caller that keeps what it looked up in the registry looks again only when
// the count moved (odrxNoteDictionaryChange moves it).
OdUInt32 odrxDictionaryChanges();
void odrxNoteDictionaryChange();
