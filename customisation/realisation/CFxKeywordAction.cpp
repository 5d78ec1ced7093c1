/*
 * Connects its own triggered signal to a slot that posts the stored keyword, not the displayed
 * text, to the main frame; without a frame nothing is posted.
 */
#include "CFxKeywordAction.h"

#include "CFxMainFrame.h"
#include "CFxSystemServices.h"

CFxKeywordAction::CFxKeywordAction(const CFxString& text, const CFxString& keyword)
  : QAction(text.toQString(), nullptr), m_text(text), m_keyword(keyword)
{
  connect(this, &QAction::triggered, this, &CFxKeywordAction::OnTriggered);
}

void CFxKeywordAction::OnTriggered(bool)
{
  CFxSystemServices* services = GetFxSystemServices();
  if (CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr)
    frame->PostKeyText(CFxString(m_keyword.toQString() + QLatin1Char(' ')));
}
