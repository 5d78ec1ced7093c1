#pragma once
// CFxToolBarImpl: a tool bar of the customisation on the main window. It writes what the user
// does back into its item (the dock area with the rows and columns of that area, the floating
// position, whether it is shown), honours LOCKUI, hides its combo boxes while it stands
// vertically, sends typed keys on to the command line and status tips to the status bar.
#include <QPointer>
#include <QToolBar>

class CFxUIToolbarItemImpl;

class CFxToolBarImpl : public QToolBar
{
  Q_OBJECT
public:
  CFxToolBarImpl(QWidget* parent, CFxUIToolbarItemImpl* item);
  ~CFxToolBarImpl() override;

  CFxUIToolbarItemImpl* GetItem() const { return m_item; }
  // The item is going: the tool bar no longer refers to it.
  Q_INVOKABLE void ForgetItem() { m_item = nullptr; }
  // Writes the tool bar's present place into its item (area, row and column, or the floating
  // position); every tool bar of the same area is renumbered with it.
  void StorePlace();

  void setVisible(bool visible) override;

protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void showEvent(QShowEvent* e) override;

private:
  void OnTopLevelChanged(bool floating);
  void OnOrientationChanged(Qt::Orientation orientation);
  void ToggleView(bool visible);
  void ChangeDefaultAction(QAction* action);

  CFxUIToolbarItemImpl* m_item;
};
