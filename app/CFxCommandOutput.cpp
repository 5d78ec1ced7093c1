#include "CFxCommandOutput.h"

#include "CFxCommandContext.h"
#include "CFxCommandWindow.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxExpressionParser.h"
#include "CFxInputPointManager.h"
#include "CFxMainFrame.h"
#include "CFxParameterParser.h"
#include "CFxSystemServices.h"

CFxCommandWindow* CFxCommandOutput::CommandWindow()
{
  CFxMainFrame* frame = m_services.GetMainFrame();
  if (!frame || !frame->GetMainWindow())
    return nullptr;
  return frame->GetCommandWindow();
}

void CFxCommandOutput::Write(const CFxString& text, CFxDocument* document)
{
  if (CFxCommandWindow* window = CommandWindow())
    window->OutputText(text, document);
}

void CFxCommandOutput::WriteLine(const CFxString& text, CFxDocument* document)
{
  Write(CFxString(QStringLiteral("\n") + text.toQString()), document);
}

CFxDocument* CFxCommandOutput::ResolveDocument()
{
  CFxMainFrame* frame = m_services.GetMainFrame();
  if (!frame || !frame->GetMainWindow())
    return nullptr;
  if (CFxCommandWindow* window = frame->GetCommandWindow())
    if (CFxDocument* current = window->GetCurrentDocument())
      return current;
  CFxDocumentManager* documents = m_services.GetDocumentManager();
  return documents ? documents->GetActiveDocument() : nullptr;
}

bool CFxCommandOutput::IsOutputSuppressed(CFxDocument* document)
{
  const CFxParameterParser* parser = CFxCommandContext::ActiveParserOf(document);
  return parser && parser->IsCommandOutputSuppressed();
}

void CFxCommandOutput::Print(const CFxString& text, CFxDocument* document)
{
  if (!document)
    document = ResolveDocument();
  if (IsOutputSuppressed(document))
    return;
  Write(text, document);
}

void CFxCommandOutput::PrintLine(const CFxString& text, CFxDocument* document)
{
  if (!document)
    document = ResolveDocument();
  if (IsOutputSuppressed(document))
    return;
  WriteLine(text, document);
}
