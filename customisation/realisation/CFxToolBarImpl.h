#pragma once
// CFxToolBarImpl: a tool bar of the customisation on the main window. It writes what the user
// does back into its item (the dock area with the rows and columns of that area, the floating
// position, whether it is shown), honours LOCKUI, hides its combo boxes while it stands
// vertically, sends typed keys on to the command line and status tips to the status bar.
#include <QPointer>
#include <QToolBar>

class CFxCloseButton;
class CFxMatrixToolbar;
class QMainWindow;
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
  // The main window numbers the tool bars of the dock area as they stand now
  // (CFxMainFrame::StoreToolBarPositions); the items of its tool bars of the customisation take the
  // area, row and column.
  static void RenumberToolBars(QMainWindow* window, Qt::ToolBarArea area);

  void setVisible(bool visible) override;
  CFxCloseButton* GetCloseButton() const { return m_closeButton; }
  // The allowed areas saved while the tool bar is dragged over the tool matrix; -1 when none.
  int GetSavedAllowedAreas() const { return m_savedAllowedAreas; }

protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void showEvent(QShowEvent* e) override;

private:
  void OnTopLevelChanged(bool floating);
  void OnOrientationChanged(Qt::Orientation orientation);
  void toggleView(bool visible);
  void OnMovableChanged(bool movable);
  void OnIconSizeChanged(const QSize& size);
  void ChangeDefaultAction(QAction* action);
  // The tool matrix a drag at that global point is over (not locked, shown), or null.
  CFxMatrixToolbar* MatrixUnder(const QPoint& globalPos) const;
  void RestoreAllowedAreas(bool allWhenNoneSaved);

  CFxUIToolbarItemImpl* m_item;
  CFxCloseButton* m_closeButton = nullptr;
  int m_savedAllowedAreas = -1;
};
