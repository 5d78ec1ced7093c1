/*
 * Ties a key to a macro: a press puts only the text in a request, whose other defaults apply, so a
 * drawing is needed and no context is looked up.
 */
#include "CFxTempOverrideKey.h"

#include "CFxUIContextImpl.h"

#include <QWidget>

CFxTempOverrideKey::CFxTempOverrideKey(const QKeySequence& key, QString macro, QWidget* host)
    : QShortcut(key, host), m_macro(std::move(macro))
{
  connect(this, &QShortcut::activated, this, &CFxTempOverrideKey::OnShortcut);
}

bool CFxTempOverrideKey::OnShortcut()
{
  if (m_macro.isEmpty() || !CFxUIContextImpl::HasActiveDocument())
    return false;
  CFxUIContextImpl::Request request;
  request.command = m_macro;
  return CFxUIContextImpl::Run(request);
}
