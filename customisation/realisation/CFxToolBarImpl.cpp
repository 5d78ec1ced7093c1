#include "CFxToolBarImpl.h"

#include "CFxUIImpl.h"
#include "model/CFxUIToolbarItemImpl.h"

#include "CFxMainFrame.h"
#include "CFxStatusBar.h"
#include "CFxSystemServices.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QWidgetAction>

namespace {
CFxMainFrame* MainFrame()
{
  CFxSystemServices* services = GetFxSystemServices();
  return services ? services->GetMainFrame() : nullptr;
}

int LockUI() { return CFxUIContextImpl::ApplicationInt(u"LOCKUI"); }
} // namespace

CFxToolBarImpl::CFxToolBarImpl(QWidget* parent, CFxUIToolbarItemImpl* item) : QToolBar(parent), m_item(item)
{
  setContextMenuPolicy(Qt::DefaultContextMenu);
  setAcceptDrops(true);
  setFloatable(true);
  if (LockUI() & 1)
    setMovable(false);
  connect(this, &QToolBar::movableChanged, this, [this] { resize(sizeHint()); });
  connect(this, &QToolBar::iconSizeChanged, this, [this] { resize(sizeHint()); });
  connect(this, &QToolBar::orientationChanged, this, &CFxToolBarImpl::OnOrientationChanged);
  connect(this, &QToolBar::topLevelChanged, this, &CFxToolBarImpl::OnTopLevelChanged);
  setAttribute(Qt::WA_AlwaysShowToolTips);
  setAttribute(Qt::WA_QuitOnClose, false);
  setFocusPolicy(Qt::NoFocus);
  connect(this, &QToolBar::actionTriggered, this, &CFxToolBarImpl::ChangeDefaultAction);
  // The menu's check box goes through the manager, which also knows tool bars in the matrix.
  QAction* toggle = toggleViewAction();
  toggle->disconnect();
  connect(toggle, &QAction::triggered, this, &CFxToolBarImpl::ToggleView);
}

CFxToolBarImpl::~CFxToolBarImpl()
{
  if (m_item && m_item->GetRealisedToolBar() == this)
    m_item->SetRealisedToolBar(nullptr);
}

void CFxToolBarImpl::ToggleView(bool visible)
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxUIImpl* ui = services ? dynamic_cast<CFxUIImpl*>(services->GetUI()) : nullptr;
  if (ui && m_item)
    ui->ShowToolbar(m_item, visible);
  else
    setVisible(visible);
}

void CFxToolBarImpl::setVisible(bool visible)
{
  if (m_item)
    m_item->SetVisible(visible);
  QToolBar::setVisible(visible);
}

void CFxToolBarImpl::StorePlace()
{
  CFxMainFrame* frame = MainFrame();
  auto* window = qobject_cast<QMainWindow*>(parentWidget());
  if (!m_item || !frame || !window)
    return;
  if (isWindow() || isFloating()) {
    m_item->SetOrientation(CFxUIToolbarItemImpl::Floating);
    m_item->SetDefaultX(pos().x());
    m_item->SetDefaultY(pos().y());
    return;
  }
  const Qt::ToolBarArea area = window->toolBarArea(this);
  if (area == Qt::NoToolBarArea || area == Qt::AllToolBarAreas)
    return;
  frame->StoreToolBarPositions(area);
  for (CFxToolBarImpl* bar : window->findChildren<CFxToolBarImpl*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (!bar->m_item || bar->isFloating() || window->toolBarArea(bar) != area)
      continue;
    const CFxMainFrame::ToolBarPlace place = frame->GetRecordedToolBarPlace(bar);
    bar->m_item->SetOrientation(int(area));
    bar->m_item->SetDockRow(place.row);
    bar->m_item->SetDockColumn(place.column);
  }
}

void CFxToolBarImpl::OnTopLevelChanged(bool floating)
{
  if (!m_item)
    return;
  if (floating) {
    m_item->SetOrientation(CFxUIToolbarItemImpl::Floating);
    return;
  }
  StorePlace();
}

void CFxToolBarImpl::OnOrientationChanged(Qt::Orientation orientation)
{
  bool any = false;
  for (QAction* action : actions())
    if (qobject_cast<QComboBox*>(widgetForAction(action))) {
      action->setVisible(orientation == Qt::Horizontal);
      any = true;
    }
  if (any)
    resize(sizeHint());
}

void CFxToolBarImpl::ChangeDefaultAction(QAction* action)
{
  // A drop-down button shows the last command chosen from it.
  auto* menu = action ? qobject_cast<QMenu*>(action->parent()) : nullptr;
  if (auto* button = menu ? qobject_cast<QToolButton*>(menu->parent()) : nullptr)
    button->setDefaultAction(action);
}

bool CFxToolBarImpl::event(QEvent* e)
{
  if (e->type() == QEvent::MouseButtonPress && isWindow())
    raise();
  if (e->type() == QEvent::StatusTip) {
    CFxMainFrame* frame = MainFrame();
    if (CFxStatusBar* bar = frame ? frame->GetStatusBar() : nullptr) {
      bar->SetText(CFxString(static_cast<QStatusTipEvent*>(e)->tip()), 0);
      return true;
    }
    e->ignore();
    return false;
  }
  const bool handled = QToolBar::event(e);
  if (e->type() == QEvent::MouseButtonRelease) {
    if (isFloating() && m_item && !m_item->IsInMatrixToolbar())
      setMovable(!(LockUI() & 4));
    StorePlace();
  }
  return handled;
}

void CFxToolBarImpl::keyPressEvent(QKeyEvent* e)
{
  QToolBar::keyPressEvent(e);
  e->ignore();
  CFxMainFrame* frame = MainFrame();
  if (QWidget* line = frame ? frame->GetCommandLine() : nullptr) {
    line->setFocus();
    QKeyEvent copy(e->type(), e->key(), e->modifiers(), e->text(), e->isAutoRepeat(), ushort(e->count()));
    QApplication::sendEvent(line, &copy);
  }
}

void CFxToolBarImpl::moveEvent(QMoveEvent* e)
{
  QToolBar::moveEvent(e);
  if (isWindow() && m_item) {
    m_item->SetDefaultX(pos().x());
    m_item->SetDefaultY(pos().y());
  }
}

void CFxToolBarImpl::showEvent(QShowEvent* e)
{
  QToolBar::showEvent(e);
  if (isWindow())
    resize(sizeHint());
}
