#pragma once
// CFxMenu: the kernel's popup menu, a QMenu. A menu made for one showing can be told to delete
// itself once it has closed and its chosen entry has run.
#include <QMenu>

class CFxMenu : public QMenu
{
  Q_OBJECT

public:
  explicit CFxMenu(QWidget* parent = nullptr);
  // After the menu hides, it is deleted through the event loop (so the triggered entry's slot
  // still finds it). An entry whose slot opens a dialog runs an event loop while the menu is
  // still choosing it: the menu is deleted only once it has finished with the entry.
  void SetDeleteWhenClosed(bool on);

protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

private:
  // Counts the key and mouse handlers of the menu running now (an entry's slot runs inside).
  struct Busy
  {
    explicit Busy(CFxMenu& menu);
    ~Busy();
    CFxMenu& menu;
  };
  int m_busy = 0;
  bool m_deleteWaiting = false;
};
