#include "CFxCommandContext.h"

#include "OdStaticThreadLocal.h"
#include "CFxDocument.h"
#include "CFxExpressionParser.h"
#include "CFxInputPointManager.h"

#include "CFxCachedCast.h"

namespace {
// CFxCachedCast's last answer for the casts of Of, asked some fifteen times for every command
// a script runs. The kernel's library is loaded with the program: its thread-local data sits
// in the threads' static blocks, reached without a call.
OD_STATIC_THREAD_LOCAL CFxCachedCastAnswer t_lastContextCast;
} // namespace

CFxCommandContext* CFxCommandContext::Of(CFxDocument* document)
{
  return CFxCachedCastWith<CFxCommandContext>(document ? document->GetCommandContext() : nullptr, t_lastContextCast);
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
