/*
 * Keeps one process-wide function pointer, null until set; each registration replaces the last.
 */
#include "CFxDocumentWindowFactory.h"

namespace {
CFxDocumentWindowFactory g_factory = nullptr;
}

void SetFxDocumentWindowFactory(CFxDocumentWindowFactory factory) { g_factory = factory; }
CFxDocumentWindowFactory GetFxDocumentWindowFactory() { return g_factory; }
