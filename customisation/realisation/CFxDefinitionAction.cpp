/*
 * Builds an action from a command definition and runs its request when triggered. The constructor
 * copies the request and sets icon, texts and enabled state from the definition, which is not
 * needed afterwards. OnTriggered then runs the copy at once or, for a queued action, from the
 * event loop.
 */
#include "CFxDefinitionAction.h"

#include "model/CFxUIItemDefinitionImpl.h"

#include "CFxDatabase.h"
#include "CFxDatabaseHistory.h"
#include "CFxDocument.h"
#include "CFxHistoryStack.h"
#include "CFxRefEditSettings.h"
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
  // The rule is evaluated here for the moment of construction; the action does not follow later
  // changes by itself.
  setEnabled(IsEnabledByRule(definition.GetId()));
  connect(this, &QAction::triggered, this, &CFxDefinitionAction::OnTriggered);
}

// Sorts identifiers into three groups, ignoring case: undo and redo, the six for editing a
// reference in place, and the rest, which are enabled even without a drawing. The six need an
// active document with a database.
bool CFxDefinitionAction::IsEnabledByRule(const QString& id)
{
  const bool undo = id.compare(QLatin1String("ID_U"), Qt::CaseInsensitive) == 0;
  const bool redo = id.compare(QLatin1String("ID_REDO"), Qt::CaseInsensitive) == 0;
  if (undo || redo)
    return CFxUndoRedoControl::CanRun(redo);
  // Editing a reference in place: starting one while none runs, the others only during one.
  const auto is = [&](const char* name) { return id.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
  const bool start = is("ID_EDITCOMPONENT"), basePoint = is("ID_EDITBASEPOINT");
  if (!start && !basePoint && !is("ID_SAVECOMPONENT") && !is("ID_CLOSECOMPONENT") && !is("ID_ADDELEMENTS")
      && !is("ID_REMOVEELEMENTS"))
    return true;
  CFxDocument* document = CFxUIContextImpl::ActiveDocument();
  CFxDatabase* database = document ? document->GetFxDatabase() : nullptr;
  if (!database)
    return false;
  // An empty REFEDITNAME means that no reference is being edited.
  const bool editing = !CFxUIContextImpl::ApplicationText(u"REFEDITNAME").isEmpty();
  if (start)
    return !editing;
  if (!editing)
    return false;
  if (!basePoint)
    return true;
  // The base point of a block, not of an external drawing.
  CFxDatabaseHistory* history = database->GetHistory();
  CFxHistoryStack* stack = history ? history->GetHistoryStack(CFxString(QStringLiteral("REFEDIT"))) : nullptr;
  // The cast gives null for an empty stack or another kind of entry, which disables the base
  // point.
  const auto* edit = dynamic_cast<const CFxRefEditSettings*>(stack ? stack->Top() : nullptr);
  return edit && !edit->IsXref();
}

void CFxDefinitionAction::OnTriggered()
{
  if (!m_queued) {
    CFxUIContextImpl::Run(m_request);
    return;
  }
  // The lambda holds its own copy of the request and the timer is tied to the application, not to
  // this action, so the command still runs when the action is deleted first.
  QTimer::singleShot(0, QCoreApplication::instance(), [request = m_request] { CFxUIContextImpl::Run(request); });
}
