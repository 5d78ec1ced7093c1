/*
 * Gives a tool-bar button a popup of commands taken from another tool bar. The constructor finds
 * that bar and builds the popup from its items, making nested flyout buttons in the same way. A
 * press starts a hold timer, the timer opens the popup, and the popup passes the mouse release
 * back to its owning button, where mouseReleaseEvent settles the outcome. A nested button leaves
 * its choice on the popup it sits in, and the button outside all popups triggers it.
 */
#include "CFxFlyoutToolButton.h"

#include "CFxUIImpl.h"
#include "model/CFxUIToolbarItemImpl.h"

#include "CFxMainFrame.h"
#include "CFxStatusBar.h"
#include "CFxSystemServices.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusTipEvent>
#include <QStyle>

namespace {
// The first match wins, so a UID found in several groups resolves to the item's own group, then
// the start-up group, then the order of GetGroups().
CFxUIToolbarItemImpl* FindToolbar(CFxUIImpl* manager, CFxUIToolbarItemImpl* item, const QString& uid)
{
  if (CFxUIGroupImpl* own = item->GetGroup())
    if (CFxUIToolbarItemImpl* found = own->GetToolbars().FindByUID(uid))
      return found;
  if (!manager)
    return nullptr;
  if (CFxUIGroupImpl* startup = manager->GetStartupGroup())
    if (CFxUIToolbarItemImpl* found = startup->GetToolbars().FindByUID(uid))
      return found;
  for (CFxUIGroupImpl* group : manager->GetGroups())
    if (CFxUIToolbarItemImpl* found = group->GetToolbars().FindByUID(uid))
      return found;
  return nullptr;
}

void ShowStatusTip(QEvent* e)
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  if (CFxStatusBar* bar = frame ? frame->GetStatusBar() : nullptr)
    bar->SetText(CFxString(static_cast<QStatusTipEvent*>(e)->tip()), true);
  else
    e->ignore();
}
} // namespace

CFxFlyoutToolButton::CFxFlyoutToolButton(CFxUIImpl* manager, CFxUIToolbarItemImpl* item, bool large, QWidget* parent)
    : QToolButton(parent)
{
  setFocusPolicy(Qt::NoFocus);
  m_target = item ? item->GetDefinitionRef() : QString();
  CFxUIToolbarItemImpl* target = item && !m_target.isEmpty() ? FindToolbar(manager, item, m_target) : nullptr;
  // Leaving here keeps both m_flyout and the menu null; the press and release handlers test these
  // and do nothing.
  if (!target || target->IsObsolete())
    return;
  m_flyout = new CFxFlyoutToolBar(this);
  QAction* first = nullptr;
  CFxUIToolbarItemCollectionImpl& buttons = target->GetItems();
  for (int i = 0; i < buttons.GetCount(); ++i) {
    CFxUIToolbarItemImpl* button = buttons.ItemAt(i);
    if (button->GetType() == CFxUIToolbarItemImpl::Flyout) {
      // Stops endless construction: if bar A holds a flyout to B and B one to A, the inner
      // reference to A is skipped. The test needs m_target and the parent set beforehand.
      if (!IsInFlyoutChain(button->GetDefinitionRef()))
        m_flyout->addWidget(new CFxFlyoutToolButton(manager, button, large, m_flyout));
      continue;
    }
    if (button->GetType() != CFxUIToolbarItemImpl::Button)
      continue;
    if (button->IsSeparator()) {
      m_flyout->addSeparator();
      continue;
    }
    QAction* action = button->UpdateAction(large);
    if (!action && button->GetDefinition())
      action = button->GetDefinition()->CreateControl(large);
    if (!action)
      continue;
    button->SetAction(action);
    // CreateControl parents its action to the main window; reparenting makes the action die with
    // this popup.
    action->setParent(m_flyout);
    m_flyout->addAction(action);
    if (!first)
      first = action;
  }
  if (first)
    setDefaultAction(first);
  // An empty menu marks the button as one with a flyout; the flyout logic never shows it.
  m_menu = std::make_unique<QMenu>();
  setMenu(m_menu.get());
  setPopupMode(QToolButton::DelayedPopup);
}

CFxFlyoutToolButton::~CFxFlyoutToolButton()
{
  // m_menu is destroyed before the QToolButton base, so the base must let go of it first.
  setMenu(nullptr);
}

bool CFxFlyoutToolButton::IsInFlyoutChain(const QString& uid) const
{
  if (uid == m_target)
    return true;
  auto* bar = qobject_cast<CFxFlyoutToolBar*>(parentWidget());
  auto* outer = bar ? qobject_cast<CFxFlyoutToolButton*>(bar->parentWidget()) : nullptr;
  return outer && outer->IsInFlyoutChain(uid);
}

void CFxFlyoutToolButton::showFlyout()
{
  // A QBasicTimer repeats until stopped, so this makes it fire once for each hold.
  m_holdTimer.stop();
  if (!m_flyout)
    return;
  // The popup lies across its bar: from a horizontal bar it is vertical and opens below, so a
  // button at y 100 and 24 high puts it at 124. Nested popups alternate.
  if (auto* bar = qobject_cast<QToolBar*>(parentWidget()))
    m_flyout->setOrientation(bar->orientation() == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal);
  QPoint at = mapToGlobal(QPoint(0, 0));
  if (m_flyout->orientation() == Qt::Horizontal)
    at.rx() += width();
  else
    at.ry() += height();
  m_flyout->adjustSize();
  m_flyout->move(at);
  m_flyout->show();
}

void CFxFlyoutToolButton::showMenu()
{
  if (menu())
    showFlyout();
}

void CFxFlyoutToolButton::hideMenu()
{
  if (menu() && m_flyout)
    m_flyout->hide();
}

void CFxFlyoutToolButton::mousePressEvent(QMouseEvent* e)
{
  if (!menu() || popupMode() == QToolButton::MenuButtonPopup) {
    e->ignore();
    return;
  }
  const int delay = style()->styleHint(QStyle::SH_ToolButton_PopupDelay, nullptr, nullptr);
  // A positive style delay waits for the hold timer; zero or less opens the popup at once.
  if (delay > 0 && !m_holdTimer.isActive() && popupMode() == QToolButton::DelayedPopup)
    m_holdTimer.start(delay, this);
  else if (delay <= 0 || popupMode() == QToolButton::InstantPopup)
    showFlyout();
  QAbstractButton::mousePressEvent(e);
}

void CFxFlyoutToolButton::mouseReleaseEvent(QMouseEvent* e)
{
  m_holdTimer.stop();
  if (!m_flyout)
    return;
  m_flyout->hide();
  QAction* action = m_flyout->TakeChosenAction();
  if (!action) {
    // With nothing chosen, a release outside the button cancels. For a button at x 50, 24 wide, a
    // local x of 30 maps to 80 and is outside.
    if (!geometry().contains(mapToParent(e->position().toPoint()))) {
      QAbstractButton::mouseReleaseEvent(e);
      return;
    }
    action = defaultAction();
  }
  // The release itself triggers nothing: the chosen action runs once, below, and becomes the face.
  setDefaultAction(nullptr);
  QAbstractButton::mouseReleaseEvent(e);
  if (action)
    setDefaultAction(action);
  // On a popup the choice is only recorded, for the outer button to collect with TakeChosenAction.
  if (auto* bar = qobject_cast<CFxFlyoutToolBar*>(parentWidget()))
    bar->SetChosenAction(action);
  else if (action)
    action->trigger();
}

void CFxFlyoutToolButton::timerEvent(QTimerEvent* e)
{
  if (e->timerId() == m_holdTimer.timerId())
    showFlyout();
  // Other timers (QToolButton's own popup timer) would open the empty menu: dropped.
}

CFxFlyoutToolBar::CFxFlyoutToolBar(CFxFlyoutToolButton* owner) : QToolBar(owner), m_owner(owner)
{
  setObjectName(QStringLiteral("flyoutToolbar"));
  setAttribute(Qt::WA_AlwaysShowToolTips);
  setOrientation(Qt::Vertical);
  // Qt::Popup makes this child a window of its own that receives the mouse while open, so moves
  // and releases are handled here.
  setWindowFlags(windowFlags() | Qt::Popup);
  setMouseTracking(true);
  hide();
}

QAction* CFxFlyoutToolBar::TakeChosenAction()
{
  QAction* chosen = m_chosen.data();
  m_chosen = nullptr;
  m_hovered = nullptr;
  return chosen;
}

bool CFxFlyoutToolBar::event(QEvent* e)
{
  if (e->type() == QEvent::StatusTip) {
    ShowStatusTip(e);
    return true;
  }
  if (e->type() == QEvent::Show) {
    m_hovered = nullptr;
    m_chosen = nullptr;
  }
  return QToolBar::event(e);
}

void CFxFlyoutToolBar::mouseMoveEvent(QMouseEvent* e)
{
  QWidget* child = childAt(e->position().toPoint());
  // The popup receives the moves itself, so the buttons get hand-made leave and enter events to
  // keep their highlight right.
  if (m_hovered && m_hovered != child) {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(m_hovered, &leave);
  }
  if (child) {
    if (m_hovered != child) {
      m_hovered = child;
      QEnterEvent enter(e->position(), e->scenePosition(), e->globalPosition());
      QApplication::sendEvent(child, &enter);
    }
    auto* inner = qobject_cast<CFxFlyoutToolButton*>(child);
    if (inner && inner != m_owner && inner->menu())
      inner->showFlyout();
    return;
  }
  m_hovered = nullptr;
  QWidget* under = QApplication::widgetAt(e->globalPosition().toPoint());
  // Moving onto a button of another flyout popup closes this one; the owning button is excepted,
  // so hovering over it keeps the popup open.
  if (under && under != m_owner && qobject_cast<CFxFlyoutToolBar*>(under->parentWidget()))
    hide();
}

void CFxFlyoutToolBar::mouseReleaseEvent(QMouseEvent* e)
{
  if (m_hovered) {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(m_hovered, &leave);
    m_hovered = nullptr;
  }
  // A nested flyout may already have recorded its action here, and that choice must not be
  // replaced by whatever lies under the pointer.
  if (!m_chosen)
    m_chosen = actionAt(e->position().toPoint());
  QMouseEvent release(e->type(), m_owner->mapFromGlobal(e->globalPosition()), e->scenePosition(),
                      e->globalPosition(), e->button(), e->buttons(), e->modifiers());
  QApplication::sendEvent(m_owner, &release);
}
