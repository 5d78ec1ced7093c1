/*
 * Carries an entity through filing by its record name and its kept tags. The binary path adds the
 * name to the base fields, while the DXF path usually leaves the tags to the base. Only a
 * dimension whose tags all lack a subclass, written to a version from vAC15 on, is regrouped here
 * under subclass markers, after which the filer's extra tags are dropped.
 */
#include "OdDbUnknownEntity.h"

#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

ODDB_DXF_DEFINE_MEMBERS(OdDbUnknownEntity, OdDbEntity, "")

OdDbUnknownEntity::OdDbUnknownEntity() = default;

void OdDbUnknownEntity::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbEntity::dwgOutFields(f);
  f->wrString(m_recordName);
}

OdResult OdDbUnknownEntity::dwgInFields(OdDbDwgFiler* f)
{
  OdDbEntity::dwgInFields(f);
  m_recordName = f->rdString();
  return eOk;
}

void OdDbUnknownEntity::dxfOutFields(OdDbDxfFiler* f) const
{
  OdDbEntity::dxfOutFields(f);
  const OdDbDxfExtraTags* tags = dxfExtraTags();
  static const OdString kDimension(u"DIMENSION");
  static const OdString kNoSubclass(u"*");
  if (!tags || tags->empty() || f->dwgVersion() < OdDb::vAC15 || m_recordName != kDimension)
    return;
  for (const OdDbDxfExtraTag& t : *tags)
    if (t.subclass != kNoSubclass)
      return;  // the record has its own subclasses
  dxfOutR12Dimension(f, *tags);
}

void OdDbUnknownEntity::dxfOutR12Dimension(OdDbDxfFiler* f, const OdDbDxfExtraTags& tags) const
{
  int type = 0;
  // The low three bits hold the dimension type and the higher ones are flags: 163 & 7 gives 3, a
  // diametric dimension. Without a 70 tag the type stays 0, rotated.
  for (const OdDbDxfExtraTag& t : tags)
    if (t.code == 70)
      type = t.value.qstr().trimmed().toInt() & 7;
  std::vector<char> written(tags.size(), 0);
  // Codes 10 to 16 and 210 stand for points: their Y and Z codes go with them.
  auto put = [&](std::initializer_list<int> codes) {
    // The walk follows the record's own order, not the order of the codes listed, so a point's X,
    // Y and Z stay together as read. Marking a tag as written keeps later groups and the final
    // sweep from repeating it.
    for (std::size_t i = 0; i < tags.size(); ++i)
    {
      if (written[i])
        continue;
      for (int c : codes)
      {
        const bool point = (c >= 10 && c <= 16) || c == 210;
        // Code 13 also takes 23 and 33.
        if (tags[i].code == c || (point && (tags[i].code == c + 10 || tags[i].code == c + 20)))
        {
          written[i] = 1;
          f->wrString(tags[i].code, tags[i].value);
          break;
        }
      }
    }
  };
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbDimension"));
  put({10, 11, 12, 210, 70, 1, 3, 2, 71, 72, 41, 42, 51, 53});
  switch (type)
  {
  case 0:
  case 1:
    f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbAlignedDimension"));
    put({13, 14});
    // A rotated dimension is an aligned one with a further subclass, so its marker follows the
    // shared points and precedes the angles.
    if (type == 0)
      f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbRotatedDimension"));
    put({50, 52});
    break;
  case 2:
    f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDb2LineAngularDimension"));
    put({13, 14, 15, 16});
    break;
  case 3:
  case 4:
    f->wrSubclassMarker(OdDbDxfFiler::marker(type == 3 ? u"AcDbDiametricDimension" : u"AcDbRadialDimension"));
    put({15, 40});
    break;
  case 5:
    f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDb3PointAngularDimension"));
    put({13, 14, 15, 16});
    break;
  default:
    f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbOrdinateDimension"));
    put({13, 14});
    break;
  }
  // Whatever else the record held, after its fields.
  for (std::size_t i = 0; i < tags.size(); ++i)
    if (!written[i])
      f->wrString(tags[i].code, tags[i].value);
  f->setExtraTags(nullptr);  // written here, not again after the fields
}

void OdDbUnknownEntity::setKeptText(int code, const OdString& value, int beforeCode)
{
  assertWriteEnabled();
  OdDbDxfExtraTags& tags = dxfExtraTagsForWrite();
  for (OdDbDxfExtraTag& t : tags)
    if (t.code == code) {
      t.value = value;
      return;
    }
  auto at = std::find_if(tags.begin(), tags.end(), [beforeCode](const OdDbDxfExtraTag& t) { return t.code == beforeCode; });
  OdDbDxfExtraTag tag;
  tag.code = code;
  tag.value = value;
  // The subclass is copied before the insert, which may move the tags. With no beforeCode tag the
  // new one joins the last tag's subclass, or "*" in an empty list.
  tag.subclass = at != tags.end() ? at->subclass : (tags.empty() ? OdString(u"*") : tags.back().subclass);
  tags.insert(at, std::move(tag));
}
