/*
 * Holds the one registered customisation, null at first; a later registration replaces the
 * earlier, and nothing here deletes it.
 */
#include "CFxProfileCustomisation.h"

namespace {
CFxProfileCustomisation* g_customisation = nullptr;
}

void SetProfileCustomisation(CFxProfileCustomisation* customisation) { g_customisation = customisation; }
CFxProfileCustomisation* GetProfileCustomisation() { return g_customisation; }
