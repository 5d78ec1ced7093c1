// What a command definition makes to stand for it on the screen: the action of a menu entry,
// the action or control of a tool-bar button, and the box of a tool-bar control.
#include "model/CFxUIItemDefinitionImpl.h"

#include "CFxDefinitionAction.h"

#include "CFxMainFrame.h"
#include "CFxQtPropertyComboBoxes.h"
#include "CFxSystemServices.h"
#include "CFxUndoRedoControl.h"

#include <QAction>
#include <QCoreApplication>
#include <QToolBar>

namespace {
bool IsId(const QString& id, const char* name) { return id.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

QObject* MainWindowObject()
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  return frame ? static_cast<QObject*>(frame->GetMainWindow()) : nullptr;
}
} // namespace

QAction* CFxUIItemDefinitionImpl::CreateAction() const
{
  return new CFxDefinitionAction(*this, QCoreApplication::instance());
}

QAction* CFxUIItemDefinitionImpl::CreateControl(bool large) const
{
  auto* self = const_cast<CFxUIItemDefinitionImpl*>(this);
  QObject* parent = MainWindowObject();
  const QString& id = m_id;
  QAction* action = nullptr;
  if (IsId(id, "ID_U") || IsId(id, "ID_REDO")) {
    auto* control = new CFxUndoRedoControl(parent, IsId(id, "ID_REDO"));
    const CFxUIContextImpl::Request request = CFxUIContextImpl::RequestOf(*this);
    QObject::connect(control, &QAction::triggered, control, [request] { CFxUIContextImpl::Run(request); });
    action = control;
  } else if (IsId(id, "ID_EDITCOMPONENT") || IsId(id, "ID_ADDELEMENTS") || IsId(id, "ID_REMOVEELEMENTS") ||
             IsId(id, "ID_EDITBASEPOINT") || IsId(id, "ID_SAVECOMPONENT") || IsId(id, "ID_CLOSECOMPONENT") ||
             IsId(id, "ID_RECORDMACRO") || IsId(id, "ID_STOPMACRO") || IsId(id, "ID_RUNMACRO") ||
             IsId(id, "ID_LAUNCHEDITOR") || IsId(id, "ID_DELETEMACRO")) {
    // Reference editing in place and the macro recorder's controls: no command of theirs runs
    // here yet, so the button is there but disabled.
    action = new QAction(parent);
    action->setEnabled(false);
  } else {
    action = new CFxDefinitionAction(*this, parent);
  }
  const QIcon small = self->GetSmallIcon();
  action->setIcon(large ? self->GetLargeIcon() : (small.isNull() ? self->GetLargeIcon() : small));
  action->setText(m_name);
  action->setToolTip(m_name);
  action->setStatusTip(m_description);
  return action;
}

QWidget* CFxUIItemDefinitionImpl::CreateComboBox(QToolBar* bar) const
{
  const QString& id = m_id;
  CFxQtPropertyComboBoxBase* box = nullptr;
  if (IsId(id, "control_OPTColor"))
    box = new CFxQtPropertyColorComboBox(nullptr, bar, nullptr, true);
  else if (IsId(id, "control_Linetype"))
    box = new CFxQtLineTypeComboBox(bar, nullptr, true);
  else if (IsId(id, "control_LineWeight"))
    box = new CFxQtStandardLineWeightCombobox(bar, nullptr);
  else if (IsId(id, "control_Layer"))
    box = new CFxQtLayerComboBox(bar, nullptr, true);
  else if (IsId(id, "control_Plotstyle"))
    box = new CFxQtPlotStylePropertiesComboBox(true, true, bar, nullptr, true);
  if (!box)
    return nullptr;
  box->setMinimumContentsLength(15);
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  box->SetDisabledOnCommand(true);
  // A tool bar's box shows and sets the active drawing's current value (or the selection's).
  box->SetFollowsCurrent(true);
  box->setFocusPolicy(Qt::NoFocus);
  box->setToolTip(m_name);
  return box;
}
