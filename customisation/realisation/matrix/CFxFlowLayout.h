#pragma once
// CFxFlowLayout: equal cells in rows, as many to a row as the width allows; hidden items take
// no cell. It reports the height its rows need for a width (the tool matrix's blocks).
#include <QLayout>
#include <QList>
#include <QToolButton>

class CFxFlowLayout : public QLayout
{
public:
  // A negative cell size measures a probe tool button of the tool-bar icon size.
  CFxFlowLayout(QWidget* parent, int margin, int spacing, int rowSpacing, int cellSize);
  ~CFxFlowLayout() override;

  void addItem(QLayoutItem* item) override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  int count() const override { return int(m_items.size()); }
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

  QSize CellSize() const;
  // The size hint of a tool button of the tool-bar icon size in the popup mode: what the
  // matrix's cells, columns and lists are measured with. Measured once and kept while the icon
  // size, the style and the tool buttons' font stay the same.
  static QSize ToolButtonSize(QToolButton::ToolButtonPopupMode mode);
  int ColumnCount(int width) const;
  int RowCount(int width) const;
  int VisibleCount() const;

private:
  int DoLayout(const QRect& rect) const;
  int Margin() const;

  int m_cellSize;
  int m_rowSpacing;
  QList<QLayoutItem*> m_items;
};
