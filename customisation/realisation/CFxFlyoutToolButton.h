#pragma once
// CFxFlyoutToolButton: a tool-bar button that stands for another tool bar of the customisation.
// A quick click runs the command on its face; a press held for the style's popup delay opens
// the other tool bar as a small popup (CFxFlyoutToolBar), and the command released on there
// runs and becomes the button's face. A flyout never shows a flyout to a tool bar already open
// on its own chain.
#include <QBasicTimer>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <memory>

class CFxUIImpl;
class CFxUIToolbarItemImpl;
class CFxFlyoutToolBar;
class QMenu;

class CFxFlyoutToolButton : public QToolButton
{
  Q_OBJECT
public:
  // The target tool bar (the item's unresolved reference) is looked up in the item's group,
  // then in every group of the manager. Without one the button is inert.
  CFxFlyoutToolButton(CFxUIImpl* manager, CFxUIToolbarItemImpl* item, bool large, QWidget* parent);
  ~CFxFlyoutToolButton() override;

  const QString& GetTargetUID() const { return m_target; }
  CFxFlyoutToolBar* GetFlyoutToolBar() const { return m_flyout; }
  // True when the UID is open on this button's chain (this button's target or an outer one's).
  bool IsInFlyoutChain(const QString& uid) const;

public Q_SLOTS:
  // Stand in for QToolButton's: the flyout opens and closes, never the marker menu.
  void showMenu();
  void hideMenu();
  void showFlyout();

protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void timerEvent(QTimerEvent* e) override;

private:
  QString m_target;
  CFxFlyoutToolBar* m_flyout = nullptr;
  std::unique_ptr<QMenu> m_menu;
  QBasicTimer m_holdTimer;
};

// The popup tool bar of a flyout. It holds the mouse while open, tracks the hovered button
// itself and hands the chosen action to its owning button on release.
class CFxFlyoutToolBar : public QToolBar
{
  Q_OBJECT
public:
  explicit CFxFlyoutToolBar(CFxFlyoutToolButton* owner);
  // The action released on (taken: the record is cleared).
  QAction* TakeChosenAction();
  void SetChosenAction(QAction* action) { m_chosen = action; }

protected:
  bool event(QEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

private:
  CFxFlyoutToolButton* m_owner;
  QPointer<QWidget> m_hovered;
  QPointer<QAction> m_chosen;
};
