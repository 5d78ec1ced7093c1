/*
 * Lays widgets out in a grid of equal cells and tells the parent how high that grid is for a given
 * width. Cell size and width give the columns, the columns and the unhidden widgets give the rows,
 * and the rows give the height. DoLayout places the widgets by the same column count, so the
 * reported height and the real rows agree.
 */
#include "CFxFlowLayout.h"

#include "CFxMatrixToolbar.h"
#include "CFxUIImpl.h"

#include <QApplication>
#include <QFont>
#include <QStyle>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

CFxFlowLayout::CFxFlowLayout(QWidget* parent, int margin, int spacing, int rowSpacing, int cellSize)
    : QLayout(parent), m_cellSize(cellSize), m_rowSpacing(rowSpacing)
{
  setContentsMargins(margin, margin, margin, margin);
  setSpacing(spacing);
}

CFxFlowLayout::~CFxFlowLayout()
{
  // takeAt gives null once the list is empty, which ends the loop. The layout owns its items,
  // while the widgets in them belong to their parent widget.
  while (QLayoutItem* item = takeAt(0))
    delete item;
}

void CFxFlowLayout::addItem(QLayoutItem* item) { m_items.append(item); }

QLayoutItem* CFxFlowLayout::itemAt(int index) const
{
  return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* CFxFlowLayout::takeAt(int index)
{
  return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int CFxFlowLayout::Margin() const { return contentsMargins().left(); }

QSize CFxFlowLayout::ToolButtonSize(QToolButton::ToolButtonPopupMode mode)
{
  // One measurement for each popup mode; a probe button is made only when what it depends on
  // changed, not for every cell of every block at every relayout.
  struct Measured
  {
    QSize icon;
    const QStyle* style = nullptr;
    QFont font;
    QSize size;
  };
  // Never destroyed: a font must not outlive the application at exit.
  static Measured* const measured = new Measured[3];
  // A fresh entry has an invalid size, so the first call for a mode always measures. The style
  // pointer is only compared, never followed.
  Measured& m = measured[std::clamp(int(mode), 0, 2)];
  const QSize icon = CFxUIImpl::GetToolbarIconSize();
  const QStyle* style = QApplication::style();
  const QFont font = QApplication::font("QToolButton");
  if (!m.size.isValid() || m.icon != icon || m.style != style || m.font != font) {
    QToolButton probe;
    probe.setIconSize(icon);
    probe.setPopupMode(mode);
    m = Measured{ icon, style, font, probe.sizeHint() };
  }
  return m.size;
}

QSize CFxFlowLayout::CellSize() const
{
  if (m_cellSize >= 0)
    return QSize(m_cellSize, m_cellSize);
  // In the small view the cells hold menu buttons.
  const CFxMatrixToolbar* matrix = CFxMatrixToolbar::OfMainWindow();
  return ToolButtonSize(matrix && matrix->IsSmallView() ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
}

int CFxFlowLayout::ColumnCount(int width) const
{
  if (m_items.isEmpty())
    return 0;
  const int cell = CellSize().width();
  const int step = std::max(1, spacing() + cell);
  // The first cell needs no spacing, hence the + 1. Width 100, margin 2, spacing 4 and cell 20
  // give 76 / 24 + 1 = 4 columns. A width too small for one cell still gives one column, so
  // callers can divide by the result.
  return std::max(0, width - 2 * Margin() - cell) / step + 1;
}

int CFxFlowLayout::VisibleCount() const
{
  int n = 0;
  // isHidden rather than !isVisible: widgets whose parent is not on screen yet must still count.
  for (QLayoutItem* item : m_items)
    if (QWidget* w = item->widget(); w && !w->isHidden())
      ++n;
  return n;
}

int CFxFlowLayout::RowCount(int width) const
{
  if (m_items.isEmpty())
    return 0;
  const int n = ColumnCount(width);
  // Rounds up: 7 widgets in 3 columns need (7 + 2) / 3 = 3 rows.
  return n > 0 ? (VisibleCount() + n - 1) / n : 0;
}

int CFxFlowLayout::heightForWidth(int width) const
{
  const int rows = RowCount(width);
  if (rows == 0)
    return 0;
  return 2 * Margin() + rows * CellSize().height() + (rows - 1) * m_rowSpacing;
}

QSize CFxFlowLayout::minimumSize() const
{
  return parentWidget() ? parentWidget()->minimumSize() : QSize();
}

QSize CFxFlowLayout::sizeHint() const
{
  const int width = parentWidget() ? parentWidget()->width() : 0;
  return QSize(width, heightForWidth(width));
}

void CFxFlowLayout::setGeometry(const QRect& rect)
{
  const int height = DoLayout(rect);
  // The layout records the height its rows need, not the height it was offered.
  QLayout::setGeometry(QRect(rect.topLeft(), QSize(rect.width(), height)));
}

int CFxFlowLayout::DoLayout(const QRect& rect) const
{
  const int n = ColumnCount(rect.width());
  if (n > 0) {
    const QSize cell = CellSize();
    int k = 0;
    for (QLayoutItem* item : m_items) {
      QWidget* w = item->widget();
      if (!w || w->isHidden())
        continue;
      // k counts placed widgets only, so a hidden one leaves no gap. With 4 columns, k = 5 lands
      // in column 1 of row 1.
      const QRect place(rect.x() + Margin() + (k % n) * (spacing() + cell.width()),
                        rect.y() + Margin() + (k / n) * (cell.height() + m_rowSpacing), cell.width(), cell.height());
      // The cell is the widget's whatever its size policy says.
      if (w->geometry() != place)
        w->setGeometry(place);
      ++k;
    }
  }
  return heightForWidth(rect.width());
}
