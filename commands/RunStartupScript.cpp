/*
 * Holds the installed script source and, when a document starts, turns the path it gives into a
 * command sent through the system services.
 */
#include "RunStartupScript.h"

#include "CFxCommandItem.h"
#include "CFxDocument.h"
#include "CFxSystemServices.h"

namespace {
std::function<CFxString()>& scriptSource()
{
  static std::function<CFxString()> source;
  return source;
}
} // namespace

void SetStartupScriptSource(std::function<CFxString()> takeScript)
{
  scriptSource() = std::move(takeScript);
}

void RunStartupScript(CFxDocument* document)
{
  if (!document || !document->GetFxDatabase() || !scriptSource())
    return;
  // Asked only after the document and its drawing are checked: the source gives the path once, so
  // asking too early would lose it.
  const CFxString script = scriptSource()();
  CFxSystemServices* services = GetFxSystemServices();
  if (script.isEmpty() || !services)
    return;
  CFxSystemServices::CFxExpressionParserData options;
  options.m_bSuppressSystemOutput = true;
  options.m_bSuppressCommandOutput = true;
  services->SendCommand(&options, CFxCommandItem::BuildChain({CFxCommandItem::Token(u"_LOADSCRIPT"),
                                                              CFxCommandItem::Token(script)}));
}
