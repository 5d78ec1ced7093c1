#pragma once
// CFxCloseButton: the small close button at the end of a floating tool bar, drawn like the
// title-bar button of a dock. Only its top square (half the icon height wide and high) reacts.
#include <QAbstractButton>

class CFxCloseButton : public QAbstractButton
{
  Q_OBJECT
public:
  explicit CFxCloseButton(QWidget* parent);

  QSize sizeHint() const override { return QSize(m_width, m_height); }
  // The square that reacts to the mouse.
  QRect ActiveSquare() const { return QRect(0, 0, m_height / 2, m_height / 2); }

protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

private:
  int m_width = 0;
  int m_height = 0;
};
