#include "CFxShortcut.h"

#include "CFxUIContextImpl.h"
#include "model/CFxUIAcceleratorImpl.h"

#include <QWidget>

CFxShortcut::CFxShortcut(CFxUIAcceleratorImpl* accelerator, QWidget* host)
    : QShortcut(accelerator->GetKeySequence(), host), m_accelerator(accelerator)
{
  setObjectName(accelerator->GetKeySequence().toString(QKeySequence::PortableText));
  setContext(Qt::WindowShortcut);
  connect(this, &QShortcut::activated, this, &CFxShortcut::Run);
  connect(this, &QShortcut::activatedAmbiguously, this, &CFxShortcut::Run);
}

bool CFxShortcut::Run()
{
  return CFxUIContextImpl::RunDefinition(m_accelerator->GetDefinition());
}
