#include "CFxUITabletMenuImpl.h"
#include "CFxUIXmlFile.h"

#include "CFxUIGroupImpl.h"
#include "CFxUIItemDefinitionImpl.h"

#include <QCoreApplication>
#include <QDomDocument>

namespace {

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

CFxUITabletMenuImpl::~CFxUITabletMenuImpl()
{
  for (const auto& row : m_cells)
    for (CFxUIItemDefinitionImpl* d : row)
      Use(d, false);
}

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
  while (GetRowCount() < rows)
    m_cells.emplace_back(size_t(m_columns), nullptr);
  while (GetRowCount() > rows) {
    for (CFxUIItemDefinitionImpl* d : m_cells.back())
      Use(d, false);
    m_cells.pop_back();
  }
  return true;
}

bool CFxUITabletMenuImpl::SetColumnCount(int columns)
{
  if (!Shape(GetRowCount(), columns))
    return false;
  for (auto& row : m_cells) {
    while (int(row.size()) > columns) {
      Use(row.back(), false);
      row.pop_back();
    }
    row.resize(size_t(columns), nullptr);
  }
  m_columns = columns;
  return true;
}

CFxUIItemDefinitionImpl* CFxUITabletMenuImpl::GetCell(int row, int column) const
{
  return row >= 0 && row < GetRowCount() && column >= 0 && column < int(m_cells[size_t(row)].size())
             ? m_cells[size_t(row)][size_t(column)]
             : nullptr;
}

bool CFxUITabletMenuImpl::SetCell(int row, int column, CFxUIItemDefinitionImpl* definition)
{
  if (row < 0 || row >= GetRowCount() || column < 0 || column >= int(m_cells[size_t(row)].size()))
    return false;
  Use(definition, true);
  Use(m_cells[size_t(row)][size_t(column)], false);
  m_cells[size_t(row)][size_t(column)] = definition;
  return true;
}

bool CFxUITabletMenuImpl::ReadXml(const QDomElement& e, CFxUIGroupImpl* group, QString* error)
{
  m_obsolete = e.attribute(QStringLiteral("obsolete")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
  // The shape comes from the rows and items, never from the counts the element claims.
  qint64 rows = 0, columns = 0, cells = 0;
  for (QDomElement r = e.firstChildElement(QStringLiteral("row")); !r.isNull(); r = r.nextSiblingElement(QStringLiteral("row"))) {
    qint64 items = 0;
    for (QDomElement i = r.firstChildElement(QStringLiteral("item")); !i.isNull() && cells <= kMaxCells;
         i = i.nextSiblingElement(QStringLiteral("item")), ++cells)
      ++items;
    ++rows;
    columns = std::max(columns, items);
    if (cells > kMaxCells || !Shape(rows, columns)) {
      if (error)
        *error = QCoreApplication::translate("CFxUIImpl", "line %1: a tablet menu of more than %2 cells is skipped")
                     .arg(CFxUIXmlFile::LineOf(e))
                     .arg(kMaxCells);
      return false;
    }
  }
  SetColumnCount(0);
  SetRowCount(0);
  SetColumnCount(int(columns));
  SetRowCount(int(rows));
  int row = 0;
  for (QDomElement r = e.firstChildElement(QStringLiteral("row")); !r.isNull(); r = r.nextSiblingElement(QStringLiteral("row")), ++row) {
    int column = 0;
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
  e.setAttribute(QStringLiteral("rows_num"), GetRowCount());
  e.setAttribute(QStringLiteral("columns_num"), m_columns);
  if (m_obsolete)
    e.setAttribute(QStringLiteral("obsolete"), QStringLiteral("true"));
  for (const auto& cells : m_cells) {
    QDomElement row = doc.createElement(QStringLiteral("row"));
    for (const CFxUIItemDefinitionImpl* d : cells) {
      QDomElement item = doc.createElement(QStringLiteral("item"));
      item.setAttribute(QStringLiteral("definition_ref"), d ? d->GetId() : QString());
      row.appendChild(item);
    }
    e.appendChild(row);
  }
  parent.appendChild(e);
}

bool CFxUITabletMenuImpl::ReadForeign(const QDomElement& e, CFxUIGroupImpl* group)
{
  const qint64 rows = e.attribute(QStringLiteral("Rows")).toLongLong();
  const qint64 columns = e.attribute(QStringLiteral("Columns")).toLongLong();
  if (!Shape(rows, columns))
    return false;
  SetColumnCount(int(columns));
  SetRowCount(int(rows));
  QDomElement item = e.firstChildElement(QStringLiteral("TabletMenuItem"));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const QString id = item.firstChildElement(QStringLiteral("MenuItem"))
                             .firstChildElement(QStringLiteral("MacroRef"))
                             .attribute(QStringLiteral("MenuMacroID"));
      SetCell(r, c, group && !id.isEmpty() ? group->GetDefinitions().FindById(id) : nullptr);
      if (!item.isNull())
        item = item.nextSiblingElement(QStringLiteral("TabletMenuItem"));
    }
  return true;
}

bool CFxUITabletMenusCollectionImpl::Remove(CFxUITabletMenu* handle)
{
  auto* menu = dynamic_cast<CFxUITabletMenuImpl*>(handle);
  if (!CFxUICollectionImpl::Remove(menu))
    return false;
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
    if (!menu->IsObsolete() && Add(menu.get()))
      menu.release();
  }
}

bool CFxUITabletMenusCollectionImpl::ImportForeign(const QDomElement& root, CFxUIGroupImpl* group)
{
  bool result = true;
  for (QDomElement e = root.firstChildElement(QStringLiteral("TabletMenu")); !e.isNull();
       e = e.nextSiblingElement(QStringLiteral("TabletMenu"))) {
    auto menu = CFxUIItemFactory::Make<CFxUITabletMenuImpl>();
    result = menu->ReadForeign(e, group);
    if (result && Add(menu.get()))
      menu.release();
  }
  return result;
}
