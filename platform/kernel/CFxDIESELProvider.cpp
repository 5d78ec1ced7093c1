/*
 * Holds the registered provider in an atomic pointer and passes evaluation requests on to it.
 */
#include "CFxDIESELProvider.h"

#include <atomic>

namespace {
std::atomic<CFxDIESELProvider*> g_evaluator{nullptr};
}

void SetFxDIESELProvider(CFxDIESELProvider* evaluator) { g_evaluator = evaluator; }

CFxDIESELProvider* GetFxDIESELProvider() { return g_evaluator; }

std::optional<CFxString> EvaluateFxDIESEL(CFxDocument* document, const CFxString& text, bool echo)
{
  // Loaded once, so a concurrent change cannot come between test and call.
  CFxDIESELProvider* evaluator = g_evaluator;
  if (!evaluator)
    return std::nullopt;
  return evaluator->Evaluate(document, text, echo);
}
