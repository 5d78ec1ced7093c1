/*
 * Draws a close button and limits its reaction to the top square of the widget. The constructor
 * takes the size from the tool-bar icon size: a height of 24 gives a widget 12 wide and 24 high
 * with a 12 by 12 square. The mouse handlers and the painting all test against ActiveSquare, so
 * they agree on where the button is.
 */
#include "CFxCloseButton.h"

#include "CFxUIImpl.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QStylePainter>

CFxCloseButton::CFxCloseButton(QWidget* parent) : QAbstractButton(parent)
{
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);
  setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, this));
  m_height = CFxUIImpl::GetToolbarIconSize().height();
  m_width = m_height / 2;
  resize(m_width, m_height);
}

void CFxCloseButton::mousePressEvent(QMouseEvent* e)
{
  if (ActiveSquare().contains(e->position().toPoint()))
    QAbstractButton::mousePressEvent(e);
  else
    e->ignore();
}

void CFxCloseButton::mouseReleaseEvent(QMouseEvent* e)
{
  // The base class accepts a release anywhere in the widget as a click, so one below the square
  // only lifts the button.
  if (ActiveSquare().contains(e->position().toPoint()))
    QAbstractButton::mouseReleaseEvent(e);
  else
    setDown(false);
}

void CFxCloseButton::mouseMoveEvent(QMouseEvent* e)
{
  // Crossing the edge of the square sends no enter or leave event, so each move repaints the hover
  // state.
  update();
  QAbstractButton::mouseMoveEvent(e);
}

void CFxCloseButton::enterEvent(QEnterEvent* e)
{
  if (isEnabled())
    update();
  QAbstractButton::enterEvent(e);
}

void CFxCloseButton::leaveEvent(QEvent* e)
{
  if (isEnabled())
    update();
  QAbstractButton::leaveEvent(e);
}

void CFxCloseButton::paintEvent(QPaintEvent*)
{
  QStylePainter painter(this);
  QStyleOptionToolButton option;
  option.initFrom(this);
  option.rect = ActiveSquare();
  option.state |= QStyle::State_AutoRaise;
  if (style()->styleHint(QStyle::SH_DockWidget_ButtonsHaveFrame, nullptr, this)) {
    // underMouse() covers the whole widget, hence the second test against the square.
    const bool hovered = underMouse() && ActiveSquare().contains(mapFromGlobal(QCursor::pos()));
    if (isEnabled() && hovered && !isChecked() && !isDown())
      option.state |= QStyle::State_Raised;
    if (isChecked())
      option.state |= QStyle::State_On;
    if (isDown())
      option.state |= QStyle::State_Sunken;
    painter.drawPrimitive(QStyle::PE_PanelButtonTool, option);
  }
  option.icon = icon();
  option.subControls = {};
  option.activeSubControls = {};
  option.features = QStyleOptionToolButton::None;
  option.arrowType = Qt::NoArrow;
  const int edge = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
  option.iconSize = QSize(edge, edge);
  painter.drawComplexControl(QStyle::CC_ToolButton, option);
}
