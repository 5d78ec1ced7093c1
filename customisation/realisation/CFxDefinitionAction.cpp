#include "CFxDefinitionAction.h"

#include "model/CFxUIItemDefinitionImpl.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxSystemServices.h"

#include <QFileInfo>
#include <QIcon>

namespace {
QIcon IconOf(const CFxUIItemDefinitionImpl& d)
{
  for (const QString& name : { d.GetSmallIconName(), d.GetLargeIconName() })
    if (!name.isEmpty() && QFileInfo::exists(name))
      return QIcon(name);
  return QIcon();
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
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
  CFxDocument* document = documents ? documents->GetActiveDocument() : nullptr;
  CFxDatabase* database = document ? document->GetFxDatabase() : nullptr;
  if (!database || document->IsCommandActive())
    return false;
  return undo ? database->hasUndo() : database->hasRedo();
}

void CFxDefinitionAction::OnTriggered()
{
  CFxUIContextImpl::Run(m_request);
}
