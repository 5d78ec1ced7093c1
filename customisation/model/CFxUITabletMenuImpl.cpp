/*
 * Keeps a grid of command definitions and moves it between memory and two XML forms. The shape
 * (m_rows by m_columns) and the stored cells are separate: storage grows when a cell gets a
 * definition and shrinks when cells are emptied or cut off, while the shape changes only through
 * the two count setters. Both readers check the size in 64-bit numbers, set the shape and then
 * fill it through SetCell, which refuses places outside it. A stored non-null pointer stands for
 * one use taken on its definition, so code that drops one must give the use back.
 */
#include "CFxUITabletMenuImpl.h"
#include "CFxUIXmlFile.h"

#include "CFxUIGroupImpl.h"
#include "CFxUIItemDefinitionImpl.h"

#include <QCoreApplication>
#include <QDomDocument>

namespace {

// Null is accepted because an empty cell that lies before a filled one is stored as a null
// pointer.
void Use(CFxUIItemDefinitionImpl* definition, bool take)
{
  if (!definition)
    return;
  if (take)
    definition->IncreaseUseCount();
  else
    definition->DecreaseUseCount();
}

}  // namespace

// The cells are plain pointers, so the definitions they name must still exist when the menu is
// destroyed.
CFxUITabletMenuImpl::~CFxUITabletMenuImpl()
{
  for (const auto& row : m_cells)
    for (CFxUIItemDefinitionImpl* d : row)
      Use(d, false);
}

// The product is formed only after both counts have passed their own bounds, so it is at most
// 32766 * 32766 and cannot overflow 64 bits.
bool CFxUITabletMenuImpl::Shape(qint64 rows, qint64 columns)
{
  // Each count is bounded on its own too: a grid without columns has no cells, but its rows
  // would still be made.
  return rows >= 0 && columns >= 0 && rows <= kMaxCells && columns <= kMaxCells && rows * columns <= kMaxCells;
}

bool CFxUITabletMenuImpl::SetRowCount(int rows)
{
  if (!Shape(rows, m_columns))
    return false;
  // Only stored rows have uses to give back. Raising the count stores nothing; the new rows exist
  // in the shape alone.
  while (int(m_cells.size()) > rows) {
    for (CFxUIItemDefinitionImpl* d : m_cells.back())
      Use(d, false);
    m_cells.pop_back();
  }
  m_rows = rows;
  return true;
}

bool CFxUITabletMenuImpl::SetColumnCount(int columns)
{
  if (!Shape(m_rows, columns))
    return false;
  for (auto& row : m_cells)
    while (int(row.size()) > columns) {
      Use(row.back(), false);
      row.pop_back();
    }
  m_columns = columns;
  return true;
}

CFxUIItemDefinitionImpl* CFxUITabletMenuImpl::GetCell(int row, int column) const
{
  // A place inside the shape may lie past the stored rows or cells. It then reads as null, the
  // same answer as for a place outside the grid.
  if (row < 0 || row >= m_rows || column < 0 || column >= m_columns || row >= int(m_cells.size()))
    return nullptr;
  const auto& cells = m_cells[size_t(row)];
  return column < int(cells.size()) ? cells[size_t(column)] : nullptr;
}

bool CFxUITabletMenuImpl::SetCell(int row, int column, CFxUIItemDefinition* handle)
{
  CFxUIItemDefinitionImpl* definition = DefinitionImplOf(handle);
  // A null handle asks for the cell to be emptied; a non-null handle that gives no definition is
  // an error.
  if (row < 0 || row >= m_rows || column < 0 || column >= m_columns || (handle && !definition))
    return false;
  // Emptying a cell that is already empty must not grow the storage.
  if (!definition && GetCell(row, column) == nullptr)
    return true;
  if (int(m_cells.size()) <= row)
    m_cells.resize(size_t(row) + 1);
  // Taken after m_cells has been resized, since growing the outer vector may move the rows and
  // leave an earlier reference dangling.
  auto& cells = m_cells[size_t(row)];
  if (int(cells.size()) <= column)
    cells.resize(size_t(column) + 1, nullptr);
  // The new use is taken before the old one is given back, so setting the same definition again
  // moves its count from 1 to 2 to 1 and not through 0.
  Use(definition, true);
  Use(cells[size_t(column)], false);
  cells[size_t(column)] = definition;
  // An emptied cell at the end is no longer kept.
  while (!cells.empty() && !cells.back())
    cells.pop_back();
  while (!m_cells.empty() && m_cells.back().empty())
    m_cells.pop_back();
  return true;
}

bool CFxUITabletMenuImpl::ReadXml(const QDomElement& e, CFxUIGroupImpl* group, QString* error)
{
  m_obsolete = e.attribute(QStringLiteral("obsolete")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
  // The shape is at least that of the rows and items; the counts the element claims widen it
  // when they make a grid within the limit (the empty cells at the ends of rows are not
  // written).
  qint64 rows = 0, columns = 0, cells = 0;
  for (QDomElement r = e.firstChildElement(QStringLiteral("row")); !r.isNull(); r = r.nextSiblingElement(QStringLiteral("row"))) {
    qint64 items = 0;
    // Counting stops as soon as the total passes the limit, so an oversized menu is not walked to
    // its end.
    for (QDomElement i = r.firstChildElement(QStringLiteral("item")); !i.isNull() && cells <= kMaxCells;
         i = i.nextSiblingElement(QStringLiteral("item")), ++cells)
      ++items;
    ++rows;
    columns = std::max(columns, items);
    // The full rectangle is tested as well as the items: 200 rows, one of 200 items and the others
    // of one, hold 399 items but make a grid of 40000 cells, which is refused. The old grid is
    // still untouched here.
    if (cells > kMaxCells || !Shape(rows, columns)) {
      if (error)
        *error = QCoreApplication::translate("CFxUIImpl", "line %1: a tablet menu of more than %2 cells is skipped")
                     .arg(CFxUIXmlFile::LineOf(e))
                     .arg(kMaxCells);
      return false;
    }
  }
  bool rowsRead = false, columnsRead = false;
  const qint64 rowsClaimed = e.attribute(QStringLiteral("rows_num")).toLongLong(&rowsRead);
  const qint64 columnsClaimed = e.attribute(QStringLiteral("columns_num")).toLongLong(&columnsRead);
  // Claims can widen the grid but not cut it: items making 2 by 5 with claims of 1 and 6 give 2 by
  // 6. If either claim is unreadable, or the widened grid is too large, both are ignored.
  if (rowsRead && columnsRead && Shape(std::max(rows, rowsClaimed), std::max(columns, columnsClaimed))) {
    rows = std::max(rows, rowsClaimed);
    columns = std::max(columns, columnsClaimed);
  }
  // Emptied first because the setters check one count against the other's present value: going
  // from 100 rows by 10 columns to 10 by 1000, setting the columns first would be refused as
  // 100000 cells.
  SetColumnCount(0);
  SetRowCount(0);
  SetColumnCount(int(columns));
  SetRowCount(int(rows));
  int row = 0;
  for (QDomElement r = e.firstChildElement(QStringLiteral("row")); !r.isNull(); r = r.nextSiblingElement(QStringLiteral("row")), ++row) {
    int column = 0;
    // An item that yields no definition still advances the column, so the items after it keep
    // their places.
    for (QDomElement i = r.firstChildElement(QStringLiteral("item")); !i.isNull(); i = i.nextSiblingElement(QStringLiteral("item")), ++column)
      SetCell(row, column, group ? group->GetDefinitions().FindById(i.attribute(QStringLiteral("definition_ref"))) : nullptr);
  }
  m_group = group;
  return true;
}

void CFxUITabletMenuImpl::WriteXml(QDomElement& parent) const
{
  QDomDocument doc = parent.ownerDocument();
  QDomElement e = doc.createElement(QStringLiteral("menu"));
  e.setAttribute(QStringLiteral("rows_num"), m_rows);
  e.setAttribute(QStringLiteral("columns_num"), m_columns);
  if (m_obsolete)
    e.setAttribute(QStringLiteral("obsolete"), QStringLiteral("true"));
  // The rows and cells kept: what follows the last definition of a row, and the rows after
  // the last that names one, are empty and read back from the counts.
  for (const auto& cells : m_cells) {
    QDomElement row = doc.createElement(QStringLiteral("row"));
    for (const CFxUIItemDefinitionImpl* d : cells) {
      QDomElement item = doc.createElement(QStringLiteral("item"));
      // An empty cell before a filled one is written with an empty reference, which holds the
      // column of the items that follow it.
      item.setAttribute(QStringLiteral("definition_ref"), d ? d->GetId() : QString());
      row.appendChild(item);
    }
    e.appendChild(row);
  }
  parent.appendChild(e);
}

bool CFxUITabletMenuImpl::ReadForeign(const QDomElement& e, CFxUIGroupImpl* group, qint64& cellsLeft)
{
  const qint64 rows = e.attribute(QStringLiteral("Rows")).toLongLong();
  const qint64 columns = e.attribute(QStringLiteral("Columns")).toLongLong();
  if (!Shape(rows, columns) || rows * columns > cellsLeft)
    return false;
  // The whole claimed grid is charged, not just its items. A refused grid has already returned and
  // costs nothing.
  cellsLeft -= rows * columns;
  SetColumnCount(int(columns));
  SetRowCount(int(rows));
  // The items are the cells in row-major order; the cells past the last item stay empty and
  // cost nothing.
  qint64 cell = 0;
  // A grid of no cells ends the loop at once, so the divisions by columns below cannot divide by
  // zero.
  for (QDomElement item = e.firstChildElement(QStringLiteral("TabletMenuItem")); !item.isNull() && cell < rows * columns;
       item = item.nextSiblingElement(QStringLiteral("TabletMenuItem")), ++cell) {
    const QString id = item.firstChildElement(QStringLiteral("MenuItem"))
                           .firstChildElement(QStringLiteral("MacroRef"))
                           .attribute(QStringLiteral("MenuMacroID"));
    // With 3 columns, item 7 (counted from 0) goes to row 2, column 1.
    if (CFxUIItemDefinitionImpl* d = group && !id.isEmpty() ? group->GetDefinitions().FindById(id) : nullptr)
      SetCell(int(cell / columns), int(cell % columns), d);
  }
  return true;
}

bool CFxUITabletMenusCollectionImpl::Remove(CFxUITabletMenu* handle)
{
  auto* menu = dynamic_cast<CFxUITabletMenuImpl*>(handle);
  if (!CFxUICollectionImpl::Remove(menu))
    return false;
  // Done only once the menu is out of the list. The loop bounds are the shape, which stays the
  // same while SetCell trims the storage.
  for (int r = 0; r < menu->GetRowCount(); ++r)
    for (int c = 0; c < menu->GetColumnCount(); ++c)
      menu->SetCell(r, c, nullptr);
  return true;
}

void CFxUITabletMenusCollectionImpl::ReadXml(const QDomElement& section, CFxUIGroupImpl* group, QStringList& skipped)
{
  for (QDomElement e = section.firstChildElement(QStringLiteral("menu")); !e.isNull(); e = e.nextSiblingElement(QStringLiteral("menu"))) {
    auto menu = CFxUIItemFactory::Make<CFxUITabletMenuImpl>();
    menu->SetGroup(group);
    QString error;
    if (!menu->ReadXml(e, group, &error)) {
      skipped << error;
      continue;
    }
    // The collection has the menu once Add accepts it; otherwise it is destroyed at the end of the
    // pass and its destructor gives the uses back.
    if (!menu->IsObsolete() && Add(menu.get()))
      menu.release();
  }
}

bool CFxUITabletMenusCollectionImpl::ImportForeign(const QDomElement& root, CFxUIGroupImpl* group, qint64& cellsLeft)
{
  bool result = true;
  for (QDomElement e = root.firstChildElement(QStringLiteral("TabletMenu")); !e.isNull();
       e = e.nextSiblingElement(QStringLiteral("TabletMenu"))) {
    auto menu = CFxUIItemFactory::Make<CFxUITabletMenuImpl>();
    // A refused grid does not end the import: a smaller one after it may still fit in cellsLeft.
    if (!menu->ReadForeign(e, group, cellsLeft))
      result = false;
    else if (Add(menu.get()))
      menu.release();
  }
  return result;
}
