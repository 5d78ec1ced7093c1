/*
 * Builds a menu entry that shows the value with each ampersand doubled, keeps the raw value, and
 * on triggering posts that plus a blank to the main frame if there is one.
 */
#include "CFxRecentInputAction.h"

#include "CFxMainFrame.h"
#include "CFxSystemServices.h"

CFxRecentInputAction::CFxRecentInputAction(const QString& value) : QAction(nullptr), m_value(value)
{
  // The value as it stands: an "&" in it is no mnemonic.
  setText(QString(value).replace(QLatin1Char('&'), QLatin1String("&&")));
  connect(this, &QAction::triggered, this, &CFxRecentInputAction::OnTriggered);
}

void CFxRecentInputAction::OnTriggered(bool)
{
  CFxSystemServices* services = GetFxSystemServices();
  if (CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr)
    frame->PostKeyText(CFxString(m_value + QLatin1Char(' ')));
}
