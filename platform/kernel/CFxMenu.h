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
  // still finds it).
  void SetDeleteWhenClosed(bool on);
};
