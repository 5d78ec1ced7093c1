#include "CFxMenu.h"

#include <QEvent>

CFxMenu::CFxMenu(QWidget* parent) : QMenu(parent) {}

void CFxMenu::SetDeleteWhenClosed(bool on)
{
  if (on)
    connect(this, &QMenu::aboutToHide, this, &QObject::deleteLater, Qt::UniqueConnection);
  else
    disconnect(this, &QMenu::aboutToHide, this, &QObject::deleteLater);
}

CFxMenu::Busy::Busy(CFxMenu& m) : menu(m) { ++menu.m_busy; }

CFxMenu::Busy::~Busy()
{
  // The deletion asked for while the menu was choosing an entry happens now that it is done.
  if (--menu.m_busy == 0 && menu.m_deleteWaiting) {
    menu.m_deleteWaiting = false;
    menu.deleteLater();
  }
}

bool CFxMenu::event(QEvent* e)
{
  // A dialog opened by the chosen entry runs its own event loop, which would delete the menu
  // under the handler that is still choosing the entry.
  if (e->type() == QEvent::DeferredDelete && m_busy > 0) {
    m_deleteWaiting = true;
    e->accept();
    return true;
  }
  return QMenu::event(e);
}

void CFxMenu::keyPressEvent(QKeyEvent* e)
{
  const Busy busy(*this);
  QMenu::keyPressEvent(e);
}

void CFxMenu::mouseReleaseEvent(QMouseEvent* e)
{
  const Busy busy(*this);
  QMenu::mouseReleaseEvent(e);
}
