#include "CFxDbRootExtension.h"

#include "OdDbHostAppServices.h"

namespace {
CFxDbRootExtension* g_extension = nullptr;
}

CFxDbRootExtension::CFxDbRootExtension() = default;
CFxDbRootExtension::~CFxDbRootExtension() = default;

int CFxDbRootExtension::getTtcFaceIndex(const OdString&, const OdTtfDescriptor&) { return 0; }
bool CFxDbRootExtension::resolveTtfDescriptor(const OdTtfDescriptor&, OdTtfDescriptor&, OdString&) { return false; }

void SetFxDbRootExtension(CFxDbRootExtension* extension) { g_extension = extension; }
CFxDbRootExtension* GetFxDbRootExtension() { return g_extension; }
