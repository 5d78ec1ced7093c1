/*
 * Reads and sets a multiline's fields in its kept tags, the style being the part that needs the
 * drawing. style() uses the handle in 340 when it names an entry of the style dictionary and
 * otherwise looks up the name in 2; setStyle writes both. Vertices are the 11 tags, counted and
 * found by walking the tags in order.
 */
#include "OdDbMline.h"

#include "OdDbDatabase.h"
#include "OdDbDictionary.h"
#include "OdDbHandle.h"
#include "OdDbKeptTags.h"
#include "OdDbStandardContents.h"
#include "OdError.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbMline, OdDbUnknownEntity, "MLINE")

OdDbMline::OdDbMline() { setRecordName(OdString(u"MLINE")); }

OdDbObjectId OdDbMline::styleDictionary(OdDbDatabase* db)
{
  return db ? OdDbStandardContents::namedDictionary(db, OdString(u"ACAD_MLINESTYLE"), false) : OdDbObjectId();
}

OdDbObjectId OdDbMline::styleOf(OdDbDatabase* db, const OdString& name)
{
  OdDbDictionaryPtr styles = OdDbDictionary::cast(styleDictionary(db).openObject());
  return styles.isNull() || name.isEmpty() ? OdDbObjectId() : styles->getAt(name);
}

namespace {

// Whether the id is an entry of the drawing's multiline-style dictionary.
bool isStyle(OdDbDatabase* db, const OdDbObjectId& id)
{
  OdDbDictionaryPtr styles = OdDbDictionary::cast(OdDbMline::styleDictionary(db).openObject());
  return !id.isNull() && !styles.isNull() && !styles->nameAt(id).isEmpty();
}

} // namespace

OdDbObjectId OdDbMline::style() const
{
  OdDbDatabase* db = database();
  if (!db)
    return OdDbObjectId();
  const OdDbKeptTags tags(dxfExtraTags());
  bool ok = false;
  // The handle is hexadecimal text: "1F" is 31. Text that is no number leaves ok false, and the
  // name decides.
  const qulonglong handle = tags.textOf(340).qstr().trimmed().toULongLong(&ok, 16);
  if (ok) {
    const OdDbObjectId id = db->getOdDbObjectId(OdDbHandle(handle));
    // A handle may exist yet name some other object, so membership in the dictionary is checked.
    if (isStyle(db, id))
      return id;
  }
  return styleOf(db, tags.textOf(2));
}

void OdDbMline::setStyle(const OdDbObjectId& style)
{
  OdDbDatabase* db = database();
  OdDbDictionaryPtr styles = OdDbDictionary::cast(styleDictionary(db).openObject());
  const OdString name = styles.isNull() || style.isNull() ? OdString() : styles->nameAt(style);
  // Also raised outside a drawing, where there is no dictionary to find the style in.
  if (name.isEmpty())
    throw OdError(eInvalidMlineStyle);
  setKeptText(2, name, 340);
  setKeptText(340, OdString(QString::number(OdUInt64(style.getHandle()), 16).toUpper()), 40);
}

double OdDbMline::scale() const { return OdDbKeptTags(dxfExtraTags()).realOf(40, 1.0); }

int OdDbMline::justification() const { return OdDbKeptTags(dxfExtraTags()).intOf(70); }

bool OdDbMline::isClosed() const { return (OdDbKeptTags(dxfExtraTags()).intOf(71) & 2) != 0; }

OdGeVector3d OdDbMline::normal() const { return OdDbKeptTags(dxfExtraTags()).normalOf(); }

int OdDbMline::numVertices() const
{
  const OdDbKeptTags tags(dxfExtraTags());
  int count = 0;
  for (std::size_t i = tags.find(11); i < tags.size(); i = tags.find(11, i + 1))
    ++count;
  return count;
}

OdGePoint3d OdDbMline::vertexAt(int index) const
{
  const OdDbKeptTags tags(dxfExtraTags());
  int count = 0;
  // Each call walks from the first tag; a negative index or one past the last vertex matches
  // nothing and ends in the error.
  for (std::size_t i = tags.find(11); i < tags.size(); i = tags.find(11, i + 1))
    if (count++ == index)
      return tags.point(i);
  throw OdError_InvalidIndex();
}
