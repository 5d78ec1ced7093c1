/*
 * Holds the provider pointer in one atomic, which reads as null until a provider is set.
 */
#include "CFxCommandHistoryProvider.h"

#include <atomic>

namespace {
std::atomic<CFxCommandHistoryProvider*> g_provider{nullptr};
}

void SetFxCommandHistoryProvider(CFxCommandHistoryProvider* provider) { g_provider = provider; }

CFxCommandHistoryProvider* GetFxCommandHistoryProvider() { return g_provider; }
