#pragma once
// CFxUITabletMenuImpl: a tablet menu, a grid of cells each naming a command definition of the
// group or none. Nothing presses a cell: the model keeps tablet menus so that a customisation
// file keeps them when it is read and written. Each cell's definition counts one use while the
// cell holds it (also until the menu is destroyed). A grid holds at most kMaxCells cells; a
// file's menu whose rows and items make a larger grid is refused when it is read. Only the
// cells up to the last one that names a definition are kept and written, so that a grid that
// claims many cells and names few costs what it names.
#include "CFxUIItemImpl.h"

class CFxUITabletMenuImpl : public CFxUIItemImpl, public CFxUITabletMenu
{
public:
  VX_UI_ITEM_OPERATIONS
  static constexpr int kMaxCells = 32766;

  CFxUITabletMenuImpl() = default;
  ~CFxUITabletMenuImpl() override;
  CFxUITabletMenuImpl(const CFxUITabletMenuImpl&) = delete;
  CFxUITabletMenuImpl& operator=(const CFxUITabletMenuImpl&) = delete;

  int GetRowCount() const override { return m_rows; }
  int GetColumnCount() const override { return m_columns; }
  // False, nothing changed, for a negative count, more than kMaxCells rows or columns, or a grid
  // of more than kMaxCells cells.
  bool SetRowCount(int rows) override;
  bool SetColumnCount(int columns) override;
  // None outside the grid; SetCell is false outside it and for a definition of another
  // making, and moves the use counts.
  CFxUIItemDefinitionImpl* GetCell(int row, int column) const override;
  bool SetCell(int row, int column, CFxUIItemDefinition* definition) override;

  // The "menu" element: "rows_num", "columns_num", "obsolete", and "row" elements of "item"
  // elements with "definition_ref". The grid takes its shape from the rows and items (short
  // rows are filled with empty cells); false, with why in error, for a grid too large.
  bool ReadXml(const QDomElement& element, CFxUIGroupImpl* group, QString* error = nullptr);
  void WriteXml(QDomElement& parent) const;
  // A foreign "TabletMenu": "Rows" by "Columns" cells from its "TabletMenuItem" elements in
  // row-major order; false for a grid too large, a negative count, or more cells than
  // cellsLeft, the cells the rest of the file may still claim (lowered by this grid's).
  bool ReadForeign(const QDomElement& element, CFxUIGroupImpl* group, qint64& cellsLeft);

private:
  bool Shape(qint64 rows, qint64 columns);
  // The rows up to the last one that holds a definition, each up to its last such cell (the
  // cells past them are empty); m_rows by m_columns is the grid's shape.
  std::vector<std::vector<CFxUIItemDefinitionImpl*>> m_cells;
  int m_rows = 0;
  int m_columns = 0;
};

class CFxUITabletMenusCollectionImpl : public CFxUICollectionImpl<CFxUITabletMenuImpl>, public CFxUITabletMenusCollection
{
public:
  CFxUITabletMenusCollectionImpl() : CFxUICollectionImpl("TMI", "menu") {}
  VX_UI_LIST_OPERATIONS(CFxUITabletMenu, CFxUITabletMenuImpl)
  // Hands the menu back to the caller with every cell emptied (their uses given back).
  bool Remove(CFxUITabletMenu* menu) override;
  // Reads the section's "menu" elements; obsolete ones are dropped, grids too large refused
  // and reported in skipped.
  void ReadXml(const QDomElement& section, CFxUIGroupImpl* group, QStringList& skipped);
  // The "TabletMenu" elements of a foreign root; cellsLeft bounds the cells of every grid of
  // the file together. False when a grid was refused.
  bool ImportForeign(const QDomElement& root, CFxUIGroupImpl* group, qint64& cellsLeft);
};
