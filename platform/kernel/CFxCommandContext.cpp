#include "CFxCommandContext.h"

#include "CFxDocument.h"

CFxCommandContext* CFxCommandContext::Of(CFxDocument* document)
{
  return document ? dynamic_cast<CFxCommandContext*>(document->GetCommandContext()) : nullptr;
}
