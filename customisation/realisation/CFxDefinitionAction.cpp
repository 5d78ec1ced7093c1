#include "CFxDefinitionAction.h"

#include "model/CFxUIItemDefinitionImpl.h"

#include "CFxUndoRedoControl.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QTimer>

namespace {
QIcon IconOf(const CFxUIItemDefinitionImpl& definition)
{
  // The icons are looked up once and kept by the definition.
  auto& d = const_cast<CFxUIItemDefinitionImpl&>(definition);
  const QIcon small = d.GetSmallIcon();
  return small.isNull() ? d.GetLargeIcon() : small;
}
} // namespace

CFxDefinitionAction::CFxDefinitionAction(const CFxUIItemDefinitionImpl& definition, QObject* parent)
    : QAction(parent), m_request(CFxUIContextImpl::RequestOf(definition))
{
  setIcon(IconOf(definition));
  setToolTip(definition.GetName());
  setStatusTip(definition.GetDescription());
  setEnabled(IsEnabledByRule(definition.GetId()));
  connect(this, &QAction::triggered, this, &CFxDefinitionAction::OnTriggered);
}

bool CFxDefinitionAction::IsEnabledByRule(const QString& id)
{
  const bool undo = id.compare(QLatin1String("ID_U"), Qt::CaseInsensitive) == 0;
  const bool redo = id.compare(QLatin1String("ID_REDO"), Qt::CaseInsensitive) == 0;
  if (!undo && !redo)
    return true;
  return CFxUndoRedoControl::CanRun(redo);
}

void CFxDefinitionAction::OnTriggered()
{
  if (!m_queued) {
    CFxUIContextImpl::Run(m_request);
    return;
  }
  QTimer::singleShot(0, QCoreApplication::instance(), [request = m_request] { CFxUIContextImpl::Run(request); });
}
