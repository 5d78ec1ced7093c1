#include "CFxCommandContext.h"
#include "CFxCachedCast.h"

#include "CFxDocument.h"
#include "CFxExpressionParser.h"
#include "CFxInputPointManager.h"

CFxCommandContext* CFxCommandContext::Of(CFxDocument* document)
{
  return document ? CFxCachedCast<CFxCommandContext>(document->GetCommandContext()) : nullptr;
}

CFxParameterParser* CFxCommandContext::ActiveParserOf(CFxDocument* document)
{
  if (!document)
    return nullptr;
  if (CFxCommandContext* context = Of(document))
    if (CFxExpressionParser* parser = context->GetParameterParser())
      return parser;
  CFxInputPointManager* input = document->GetInputPointManager();
  return input ? input->GetParameterParser() : nullptr;
}
