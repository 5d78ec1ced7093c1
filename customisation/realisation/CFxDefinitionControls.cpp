// What a command definition makes to stand for it on the screen: the action of a menu entry,
// the action or control of a tool-bar button, and the box of a tool-bar control.
#include "model/CFxUIItemDefinitionImpl.h"

#include "CFxDefinitionAction.h"

#include "CFxMacroControls.h"
#include "CFxMainFrame.h"
#include "CFxQtPropertyComboBoxes.h"
#include "CFxSystemServices.h"
#include "CFxUndoRedoControl.h"

#include <QAction>
#include <QCoreApplication>
#include <QToolBar>

namespace {
bool IsId(const QString& id, const char* name) { return id.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

// The position of the identifier in the list (case ignored), or -1.
int IndexOf(const QString& id, std::initializer_list<const char*> names)
{
  int i = 0;
  for (const char* name : names) {
    if (IsId(id, name))
      return i;
    ++i;
  }
  return -1;
}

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
  } else if (const int component = IndexOf(id, { "ID_EDITCOMPONENT", "ID_ADDELEMENTS", "ID_REMOVEELEMENTS",
                                                  "ID_EDITBASEPOINT", "ID_SAVECOMPONENT", "ID_CLOSECOMPONENT" });
             component >= 0) {
    // Reference editing in place is not there: the button stays disabled.
    action = new CFxComponentControl(parent, component);
  } else if (const int macro = IndexOf(id, { "ID_RECORDMACRO", "ID_STOPMACRO", "ID_RUNMACRO", "ID_LAUNCHEDITOR",
                                             "ID_DELETEMACRO" });
             macro >= 0) {
    auto* control = new CFxComponentMacroControl(parent, macro);
    // Recording starts and stops through the definition's own macro; run and delete act on
    // the macro chosen in the macro box.
    if (macro == CFxComponentMacroControl::Record || macro == CFxComponentMacroControl::Stop) {
      const CFxUIContextImpl::Request request = CFxUIContextImpl::RequestOf(*this);
      QObject::connect(control, &QAction::triggered, control, [request] { CFxUIContextImpl::Run(request); });
    }
    action = control;
  } else {
    action = new CFxDefinitionAction(*this, parent);
  }
  const QIcon small = self->GetSmallIcon();
  action->setIcon(large ? self->GetLargeIcon() : (small.isNull() ? self->GetLargeIcon() : small));
  action->setText(m_name);
  action->setToolTip(m_name);
  action->setStatusTip(GetDescription());
  return action;
}

QWidget* CFxUIItemDefinitionImpl::CreateComboBox(QToolBar* bar) const
{
  const QString& id = m_id;
  if (IsId(id, "control_Macro")) {
    auto* macros = new CFxQtMacroComboBox(bar, nullptr, true, true);
    macros->setMinimumContentsLength(15);
    macros->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    macros->setFocusPolicy(Qt::NoFocus);
    macros->setToolTip(m_name);
    return macros;
  }
  CFxQtPropertyComboBoxBase* box = nullptr;
  if (IsId(id, "control_OPTColor"))
    box = new CFxQtStandardColorComboBox(bar, nullptr, true);
  else if (IsId(id, "control_Linetype"))
    box = new CFxQtLineTypeComboBox(bar, nullptr, true);
  else if (IsId(id, "control_LineWeight"))
    box = new CFxQtStandardLineWeightCombobox(bar, nullptr);
  else if (IsId(id, "control_Layer"))
    box = new CFxQtDetailedLayerComboBox(bar, nullptr, true);
  else if (IsId(id, "control_Plotstyle"))
    box = new CFxQtPlotStylePropertiesComboBox(true, true, bar, nullptr, true);
  else if (IsId(id, "control_TextStyle"))
    box = new CFxQtTextStyleCombobox(bar, nullptr, true);
  else if (IsId(id, "control_DimStyle"))
    box = new CFxQtDimStyleCombobox(bar, nullptr, true);
  else if (IsId(id, "control_RlStyle"))
    box = new CFxQtRichLineStyleCombobox(bar, nullptr, true);
  else if (IsId(id, "control_TableStyle"))
    box = new CFxQtTableStyleCombobox(bar, nullptr, true);
  if (!box)
    return nullptr;
  box->setMinimumContentsLength(15);
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  box->SetDisabledOnCommand(true);
  // A tool bar's box shows nothing where selected entities' values differ.
  box->SetVARIESString(QString());
  // A tool bar's box shows and sets the active drawing's current value (or the selection's).
  box->SetFollowsCurrent(true);
  box->setFocusPolicy(Qt::NoFocus);
  box->setToolTip(m_name);
  return box;
}
