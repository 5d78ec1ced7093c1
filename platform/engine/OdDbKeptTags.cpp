/*
 * Reads numbers, texts, points and normals out of a list of DXF tags, and writes shifted points
 * back. The lookups by code find the first matching tag and hand its index to the lookups by
 * index, which do the parsing. A failed search gives size(), which the index lookups treat as out
 * of range and answer with the default, so a missing tag needs no separate test.
 */
#include "OdDbKeptTags.h"

#include "OdDbSymbolTable.h"

#include <QString>

#include <cmath>

const OdString& OdDbKeptTags::text(std::size_t i) const
{
  // A static, because the function returns a reference that must outlive the call even when the
  // index is out of range.
  static const OdString kEmpty;
  return i < size() ? (*m_tags)[i].value : kEmpty;
}

double OdDbKeptTags::real(std::size_t i, double def) const
{
  if (i >= size())
    return def;
  bool ok = false;
  const double v = (*m_tags)[i].value.qstr().trimmed().toDouble(&ok);
  return ok && std::isfinite(v) ? v : def;
}

int OdDbKeptTags::integer(std::size_t i, int def) const
{
  if (i >= size())
    return def;
  bool ok = false;
  const QString s = (*m_tags)[i].value.qstr().trimmed();
  const qlonglong v = s.toLongLong(&ok);
  // Parsed as 64 bits and then clamped, so 3000000000 reads as 2147483647. Text such as "1.5" is
  // no integer and gives the default.
  if (ok)
    return v > 0x7FFFFFFF ? 0x7FFFFFFF : (v < -0x7FFFFFFF ? -0x7FFFFFFF : int(v));
  return def;
}

OdGePoint3d OdDbKeptTags::point(std::size_t i, std::size_t* next) const
{
  OdGePoint3d p(real(i), 0, 0);
  const int c = code(i);
  // With codes 10, 20, 30 at i, i+1, i+2, next becomes i+3. With 10 and 20 alone, z stays 0 and
  // next is i+2, so a caller can walk a list of points.
  std::size_t j = i + 1;
  if (code(j) == c + 10)
    p.y = real(j++);
  if (code(j) == c + 20)
    p.z = real(j++);
  if (next)
    *next = j;
  return p;
}

void OdDbKeptTags::setReal(OdDbDxfExtraTag& tag, double value)
{
  // Seventeen significant digits are enough for a double to come back unchanged when the text is
  // parsed again.
  tag.value = OdString(QString::number(value, 'g', 17));
}

void OdDbKeptTags::shiftPoint(OdDbDxfExtraTags& tags, std::size_t i, const OdGeVector3d& by)
{
  if (i >= tags.size())
    return;
  // A view of the same list that is being changed. It stays valid because values are replaced in
  // place and no tag is added; a point without a z tag therefore ignores by.z.
  const OdDbKeptTags t(&tags);
  const int c = tags[i].code;
  setReal(tags[i], t.real(i) + by.x);
  std::size_t j = i + 1;
  if (t.code(j) == c + 10)
  {
    setReal(tags[j], t.real(j) + by.y);
    ++j;
  }
  if (t.code(j) == c + 20)
    setReal(tags[j], t.real(j) + by.z);
}

std::size_t OdDbKeptTags::find(int c, std::size_t from) const
{
  for (std::size_t i = from; i < size(); ++i)
    if ((*m_tags)[i].code == c)
      return i;
  return size();
}

double OdDbKeptTags::realOf(int c, double def) const { return real(find(c), def); }

int OdDbKeptTags::intOf(int c, int def) const { return integer(find(c), def); }

OdString OdDbKeptTags::textOf(int c) const { return text(find(c)); }

OdGePoint3d OdDbKeptTags::pointOf(int c, const OdGePoint3d& def) const
{
  const std::size_t i = find(c);
  return i < size() ? point(i) : def;
}

OdGeVector3d OdDbKeptTags::normalOf(int c) const
{
  const std::size_t i = find(c);
  if (i >= size())
    return OdGeVector3d(0, 0, 1);
  const OdGePoint3d p = point(i);
  const OdGeVector3d v(p.x, p.y, p.z);
  if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z) || v.isZeroLength())
    return OdGeVector3d(0, 0, 1);
  return v.normal();
}

OdGePoint3d OdDbKeptTags::cornerOf(int index) const
{
  if (index < 0 || index > 3)
    return OdGePoint3d();
  if (index == 3 && !has(13))
    index = 2;
  return pointOf(10 + index);
}

OdDbObjectId OdDbKeptTags::recordOf(OdDbDatabase* db, const OdDbObjectId& tableId, const OdString& name,
                                    const OdString& fallback)
{
  if (!db)
    return OdDbObjectId();
  // An id that does not open as a symbol table gives a null id, as a missing database does.
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject());
  if (table.isNull())
    return OdDbObjectId();
  const OdDbObjectId id = name.isEmpty() ? OdDbObjectId() : table->getAt(name);
  // The fallback serves both an empty name and a name the table lacks.
  return id.isNull() && !fallback.isEmpty() ? table->getAt(fallback) : id;
}
