/*
 * Supplies inherited answers that report no reactor flags and drop logged errors, and stores the
 * installed hook. The pointer is not owned, so a hook must be uninstalled before it is destroyed.
 */
#include "CFxRootExtension.h"

namespace {
CFxRootExtension* g_extension = nullptr;
}

CFxRootExtension::CFxRootExtension() = default;
CFxRootExtension::~CFxRootExtension() = default;

bool CFxRootExtension::collectEditorReactorFlags(const OdArray<OdSmartPtr<OdRxObject>>&) { return false; }
bool CFxRootExtension::markEditorReactors(const OdArray<OdSmartPtr<OdRxObject>>&) { return false; }
void CFxRootExtension::logException(const OdString*, const OdString*, const OdString*) {}
void CFxRootExtension::logError(const OdError*, const OdString*, const OdString*) {}

void SetFxRootExtension(CFxRootExtension* extension) { g_extension = extension; }
CFxRootExtension* GetFxRootExtension() { return g_extension; }
