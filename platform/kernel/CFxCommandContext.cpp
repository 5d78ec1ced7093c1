#include "CFxCommandContext.h"

#include "CFxDocument.h"
#include "CFxExpressionParser.h"
#include "CFxInputPointManager.h"

#include <cstddef>
#include <typeinfo>

namespace {
// CFxCachedCast's last answer for the casts of Of, asked some fifteen times for every command
// a script runs. The kernel's library is loaded with the program: its thread-local data sits
// in the threads' static blocks, reached without a call.
struct LastContextCast
{
  const std::type_info* type = nullptr;
  std::ptrdiff_t offset = 0;
  std::ptrdiff_t delta = 0;
  bool found = false;
};
__attribute__((tls_model("initial-exec"))) thread_local LastContextCast t_lastContextCast;
} // namespace

CFxCommandContext* CFxCommandContext::Of(CFxDocument* document)
{
  OdEdCommandContext* from = document ? document->GetCommandContext() : nullptr;
  if (!from)
    return nullptr;
  const std::type_info* type = &typeid(*from);
  const std::ptrdiff_t offset =
      reinterpret_cast<const char*>(from) - static_cast<const char*>(dynamic_cast<const void*>(from));
  LastContextCast& last = t_lastContextCast;
  if (last.type != type || last.offset != offset) {
    CFxCommandContext* to = dynamic_cast<CFxCommandContext*>(from);
    last.type = type;
    last.offset = offset;
    last.found = to != nullptr;
    last.delta = to ? reinterpret_cast<const char*>(to) - reinterpret_cast<const char*>(from) : 0;
    return to;
  }
  if (!last.found)
    return nullptr;
  return reinterpret_cast<CFxCommandContext*>(reinterpret_cast<char*>(from) + last.delta);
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
