/*
 * Keeps one registered evaluator in an atomic pointer and forwards evaluation to it.
 */
#include "CFxDIESELEvaluator.h"

#include <atomic>

namespace {
std::atomic<CFxDIESELEvaluator*> g_evaluator{nullptr};
}

void SetFxDIESELEvaluator(CFxDIESELEvaluator* evaluator) { g_evaluator = evaluator; }

CFxDIESELEvaluator* GetFxDIESELEvaluator() { return g_evaluator; }

std::optional<CFxString> EvaluateFxDIESEL(CFxDocument* document, const CFxString& text, bool echo)
{
  // One read, so the null test and the call use the same pointer.
  CFxDIESELEvaluator* evaluator = g_evaluator;
  if (!evaluator)
    return std::nullopt;
  return evaluator->Evaluate(document, text, echo);
}
