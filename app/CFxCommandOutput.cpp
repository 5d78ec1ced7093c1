/*
 * Brings command text to the command window, by two routes. Write and WriteLine pass the text and
 * the document on unchanged, even a null document. Print and PrintLine first replace a null
 * document by the current one and then drop the text if that document's running command suppresses
 * its output. Nothing is buffered: text that comes while there is no window is lost.
 */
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

// For callers that hold no window. Without a main window the answer is null, even if a document is
// active; with one but no command window, the active document is taken.
CFxDocument* CFxCommandOutput::ResolveDocument()
{
  CFxMainFrame* frame = m_services.GetMainFrame();
  if (!frame || !frame->GetMainWindow())
    return nullptr;
  if (CFxCommandWindow* window = frame->GetCommandWindow())
    return ResolveDocument(window);
  CFxDocumentManager* documents = m_services.GetDocumentManager();
  return documents ? documents->GetActiveDocument() : nullptr;
}

CFxDocument* CFxCommandOutput::ResolveDocument(CFxCommandWindow* window)
{
  // The window's own current document goes before the manager's active one, as the two may differ.
  if (CFxDocument* current = window->GetCurrentDocument())
    return current;
  CFxDocumentManager* documents = m_services.GetDocumentManager();
  return documents ? documents->GetActiveDocument() : nullptr;
}

bool CFxCommandOutput::IsOutputSuppressed(CFxDocument* document)
{
  const CFxParameterParser* parser = CFxCommandContext::ActiveParserOf(document);
  // Without an active parser nothing is suppressed.
  return parser && parser->IsCommandOutputSuppressed();
}

// Every line a command prints or asks with comes here: the window is found once, and the text
// goes straight to it. Without a window nothing shows the text, and nothing else is done.
void CFxCommandOutput::Print(const CFxString& text, CFxDocument* document)
{
  CFxCommandWindow* window = CommandWindow();
  if (!window)
    return;
  if (!document)
    document = ResolveDocument(window);
  // Tested after the null document was replaced, so the setting that counts is that of the
  // document about to receive the text.
  if (IsOutputSuppressed(document))
    return;
  window->OutputText(text, document);
}

void CFxCommandOutput::PrintLine(const CFxString& text, CFxDocument* document)
{
  CFxCommandWindow* window = CommandWindow();
  if (!window)
    return;
  if (!document)
    document = ResolveDocument(window);
  if (IsOutputSuppressed(document))
    return;
  // The break goes in front: "abc" is sent as "\nabc", so a following Print continues the same
  // line.
  window->OutputText(CFxString(QStringLiteral("\n") + text.toQString()), document);
}
