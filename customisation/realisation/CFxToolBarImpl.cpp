/*
 * Keeps a docked or floating tool bar and its item in step. Moves, docking, showing and mouse
 * releases end in writes to the item, with StorePlace and RenumberToolBars handling the docked
 * rows and columns. In event(), a drag over the tool matrix swaps the allowed dock areas for none,
 * and leaving it or releasing the button puts them back; a release over the matrix hands the tool
 * bar to it, and any other release stores the place. The item may be null once ForgetItem has run,
 * so each use checks it first.
 */
#include "CFxToolBarImpl.h"

#include "CFxCloseButton.h"
#include "CFxUIImpl.h"
#include "matrix/CFxMatrixToolbar.h"
#include "model/CFxUIToolbarItemImpl.h"

#include "CFxMainFrame.h"
#include "CFxStatusBar.h"
#include "CFxSystemServices.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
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

// Read anew at each call, so a changed LOCKUI counts from the next use. Bit 1 makes new tool bars
// immovable and rules out the matrix as a target; bit 4 fixes a floating tool bar after a mouse
// release. A value of 5 does both.
int LockUI() { return CFxUIContextImpl::ApplicationInt(u"LOCKUI"); }
} // namespace

CFxToolBarImpl::CFxToolBarImpl(QWidget* parent, CFxUIToolbarItemImpl* item) : QToolBar(parent), m_item(item)
{
  setContextMenuPolicy(Qt::DefaultContextMenu);
  setAcceptDrops(true);
  setFloatable(true);
  if (LockUI() & 1)
    setMovable(false);
  connect(this, &QToolBar::movableChanged, this, &CFxToolBarImpl::OnMovableChanged);
  connect(this, &QToolBar::iconSizeChanged, this, &CFxToolBarImpl::OnIconSizeChanged);
  connect(this, &QToolBar::orientationChanged, this, &CFxToolBarImpl::OnOrientationChanged);
  connect(this, &QToolBar::topLevelChanged, this, &CFxToolBarImpl::OnTopLevelChanged);
  m_closeButton = new CFxCloseButton(this);
  m_closeButton->hide();
  connect(m_closeButton, &QAbstractButton::clicked, this, &QWidget::close);
  setAttribute(Qt::WA_AlwaysShowToolTips);
  setAttribute(Qt::WA_QuitOnClose, false);
  setFocusPolicy(Qt::NoFocus);
  connect(this, &QToolBar::actionTriggered, this, &CFxToolBarImpl::ChangeDefaultAction);
  // The menu's check box goes through the manager, which also knows tool bars in the matrix.
  QAction* toggle = toggleViewAction();
  // Drops Qt's own connection, which would otherwise change the visibility a second time beside
  // toggleView.
  toggle->disconnect();
  connect(toggle, &QAction::triggered, this, &CFxToolBarImpl::toggleView);
}

CFxToolBarImpl::~CFxToolBarImpl()
{
  // The item may meanwhile refer to another tool bar, whose link must stay.
  if (m_item && m_item->GetRealisedToolBar() == this)
    m_item->SetRealisedToolBar(nullptr);
}

void CFxToolBarImpl::OnMovableChanged(bool) { resize(sizeHint()); }

void CFxToolBarImpl::OnIconSizeChanged(const QSize&) { resize(sizeHint()); }

void CFxToolBarImpl::toggleView(bool visible)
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
  // Until the start-up has shown the main window, no tool bar shows up on its own on the screen:
  // one asked to show waits for that showing (CFxMainWindowImpl::SetShown shows it then).
  setProperty("vx_show_pending", false);
  if (visible)
    if (CFxMainFrame* frame = MainFrame(); frame && !frame->IsWindowShown()) {
      // Each call clears this mark first, so hiding the tool bar before the main window appears
      // cancels the waiting show. The item is not written on this path.
      setProperty("vx_show_pending", true);
      return;
    }
  if (m_item)
    m_item->SetVisible(visible);
  // The close button stands at the end of a floating tool bar only.
  QAction* closeAction = nullptr;
  // addWidget wraps the button in a widget action that is a child of the tool bar. Finding that
  // action again lets a second floating show reuse it instead of adding the button twice.
  for (auto* widgetAction : findChildren<QWidgetAction*>(QString(), Qt::FindDirectChildrenOnly))
    if (widgetAction->defaultWidget() == m_closeButton)
      closeAction = widgetAction;
  if (isWindow() && visible) {
    if (!closeAction && m_closeButton)
      closeAction = addWidget(m_closeButton);
    if (closeAction)
      closeAction->setVisible(true);
  } else if (!isWindow() && closeAction) {
    closeAction->setVisible(false);
  }
  QToolBar::setVisible(visible);
}

CFxMatrixToolbar* CFxToolBarImpl::MatrixUnder(const QPoint& globalPos) const
{
  if (LockUI() & 1)
    return nullptr;
  CFxMatrixToolbar* matrix = CFxMatrixToolbar::OfMainWindow();
  if (!matrix || !matrix->isVisible())
    return nullptr;
  if (!matrix->IsPointOver(globalPos)) {
    // A drag that has left the matrix must not leave its drop mark behind.
    matrix->HideDropIndicator();
    return nullptr;
  }
  return matrix;
}

void CFxToolBarImpl::RestoreAllowedAreas(bool allWhenNoneSaved)
{
  // Zero is a real saved value (no area allowed), so only a negative one means nothing was saved.
  if (m_savedAllowedAreas >= 0)
    setAllowedAreas(Qt::ToolBarAreas(m_savedAllowedAreas));
  else if (allWhenNoneSaved)
    setAllowedAreas(Qt::AllToolBarAreas);
  m_savedAllowedAreas = -1;
}

void CFxToolBarImpl::StorePlace()
{
  auto* window = qobject_cast<QMainWindow*>(parentWidget());
  if (!m_item || !MainFrame() || !window)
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
  RenumberToolBars(window, area);
}

void CFxToolBarImpl::RenumberToolBars(QMainWindow* window, Qt::ToolBarArea area)
{
  CFxMainFrame* frame = MainFrame();
  if (!frame || !window || frame->GetMainWindow() != window)
    return;
  // Must run before the loop, which reads back the rows and columns recorded here.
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
    // Only the state is written here; the floating position follows from moveEvent and StorePlace.
    m_item->SetOrientation(CFxUIToolbarItemImpl::Floating);
    return;
  }
  StorePlace();
}

void CFxToolBarImpl::OnOrientationChanged(Qt::Orientation orientation)
{
  bool any = false;
  for (QAction* action : actions())
    if (QWidget* w = widgetForAction(action); qobject_cast<QComboBox*>(w) || (w && w == m_closeButton)) {
      // In a tool bar the action governs whether its widget shows, so hiding the widget itself
      // would not last.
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
  // Works only where the action's parent is the menu and the menu's parent is the button; other
  // actions change nothing.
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
      bar->SetText(CFxString(static_cast<QStatusTipEvent*>(e)->tip()), true);
      return true;
    }
    e->ignore();
    return false;
  }
  if (e->type() == QEvent::MouseMove && isMovable()) {
    const QPoint p = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
    if (CFxMatrixToolbar* matrix = MatrixUnder(p)) {
      // Over the matrix the main window offers no dock area: the matrix is the target.
      if (m_savedAllowedAreas < 0) {
        // Saved on the first move over the matrix only. A second move would save the "no area" set
        // just below, and the real areas would be lost.
        m_savedAllowedAreas = int(allowedAreas());
        setAllowedAreas(Qt::NoToolBarArea);
      }
      if (matrix->DragOver(p, this))
        e->accept();
    } else if (m_savedAllowedAreas >= 0) {
      RestoreAllowedAreas(false);
    }
  }
  if (e->type() == QEvent::MouseButtonRelease && isMovable()) {
    const QPoint p = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
    if (CFxMatrixToolbar* matrix = MatrixUnder(p)) {
      // Restored before Qt handles the release. If no move over the matrix came first, nothing is
      // saved and all areas become allowed.
      RestoreAllowedAreas(true);
      // The drag ends in Qt's handling first, then the tool bar goes into the matrix.
      const bool handled = QToolBar::event(e);
      matrix->DropToolbar(p, this);
      return handled;
    }
    if (m_savedAllowedAreas >= 0)
      RestoreAllowedAreas(true);
  }
  const bool handled = QToolBar::event(e);
  // Runs after Qt's handling, when the drag is over and the tool bar's floating state and dock
  // area can be read.
  if (e->type() == QEvent::MouseButtonRelease) {
    if (isFloating() && m_item && !m_item->IsInMatrixToolbar())
      setMovable(m_item->IsMovable() && !(LockUI() & 4));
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
    // Focus moves first, so the keys that follow go straight to the command line; this one is
    // passed on as a copy.
    line->setFocus();
    QKeyEvent copy(e->type(), e->key(), e->modifiers(), e->text(), e->isAutoRepeat(), ushort(e->count()));
    QApplication::sendEvent(line, &copy);
  }
}

void CFxToolBarImpl::moveEvent(QMoveEvent* e)
{
  QToolBar::moveEvent(e);
  // A docked tool bar's position is relative to the main window and must not overwrite the stored
  // floating position.
  if (isWindow() && m_item) {
    m_item->SetDefaultX(pos().x());
    m_item->SetDefaultY(pos().y());
  }
}

void CFxToolBarImpl::showEvent(QShowEvent* e)
{
  QToolBar::showEvent(e);
  // setVisible has added the close button by now, so the size hint includes it.
  if (isWindow())
    resize(sizeHint());
}
