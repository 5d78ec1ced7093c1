/*
 * Stores the one installed geometry hook as a plain pointer, without owning or deleting it.
 */
#include "CFxGeExtension.h"

namespace {
CFxGeExtension* g_extension = nullptr;
}

CFxGeExtension::CFxGeExtension() = default;
CFxGeExtension::~CFxGeExtension() = default;

void SetFxGeExtension(CFxGeExtension* extension) { g_extension = extension; }
CFxGeExtension* GetFxGeExtension() { return g_extension; }
