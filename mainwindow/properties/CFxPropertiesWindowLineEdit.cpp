#include "CFxPropertiesWindowLineEdit.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

CFxPropertiesWindowLineEdit::CFxPropertiesWindowLineEdit(QWidget* parent) : QLineEdit(parent)
{
  setFocusPolicy(Qt::StrongFocus);
}

void CFxPropertiesWindowLineEdit::RestoreStoredText()
{
  const QSignalBlocker blocker(this);
  setText(m_storedText);
  QWidget::setToolTip(m_storedText);
}

void CFxPropertiesWindowLineEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
  QLineEdit::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton)
    selectAll();
}

void CFxPropertiesWindowLineEdit::keyPressEvent(QKeyEvent* event)
{
  // Escape takes back what was typed: passed on, it would move the focus to the command line,
  // and the edit losing the focus applies its text.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && !isReadOnly()
      && text() != m_storedText) {
    RestoreStoredText();
    selectAll();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    emit Committed();
  }
}

void CFxPropertiesWindowLineEdit::contextMenuEvent(QContextMenuEvent* event)
{
  QMenu* menu = createStandardContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}
