#include "CFxMenu.h"

CFxMenu::CFxMenu(QWidget* parent) : QMenu(parent) {}

void CFxMenu::SetDeleteWhenClosed(bool on)
{
  if (on)
    connect(this, &QMenu::aboutToHide, this, &QObject::deleteLater, Qt::UniqueConnection);
  else
    disconnect(this, &QMenu::aboutToHide, this, &QObject::deleteLater);
}
