/*
 * Reads and edits the fields of a multiline text straight in its kept tags, with no copies in
 * members. Getters look a value up by group code, and numbers such as the height fall back to a
 * default when out of range. Setters other than setTextStyle first go through ensureFields, so the
 * tag list they change is not empty, then replace a tag in place or insert it before a given code.
 * The direction can be held as a vector (11) or an angle (50); changing it leaves just the vector.
 */
#include "OdDbMText.h"

#include "OdDbDatabase.h"
#include "OdDbKeptTags.h"
#include "OdDbSymbolTableRecord.h"
#include "OdError.h"
#include "OdGeMatrix3d.h"
#include "OdDbSymbolTable.h"

#include <algorithm>
#include <cmath>

ODDB_DXF_DEFINE_MEMBERS(OdDbMText, OdDbUnknownEntity, "MTEXT")

OdDbMText::OdDbMText() { setRecordName(OdString(u"MTEXT")); }

OdGePoint3d OdDbMText::location() const { return OdDbKeptTags(dxfExtraTags()).pointOf(10); }

OdGeVector3d OdDbMText::normal() const { return OdDbKeptTags(dxfExtraTags()).normalOf(); }

OdGeVector3d OdDbMText::direction() const
{
  const OdDbKeptTags tags(dxfExtraTags());
  if (tags.has(11))
  {
    const OdGePoint3d d = tags.pointOf(11);
    const OdGeVector3d v(d.x, d.y, d.z);
    // A zero vector has no direction to normalise, so it falls through to the angle.
    if (!v.isZeroLength())
      return v.normal();
  }
  // The rotation is in the text's own plane.
  const double a = tags.realOf(50) * OdaPI / 180.0;
  // The tag is in degrees: 90 becomes pi/2 and gives about (0, 1, 0) in the plane.
  const OdGeVector3d inPlane(std::cos(a), std::sin(a), 0.0);
  return OdGeMatrix3d::planeToWorld(normal()) * inPlane;
}

double OdDbMText::textHeight() const
{
  const double h = OdDbKeptTags(dxfExtraTags()).realOf(40);
  return h > 0 ? h : 0.0;
}

double OdDbMText::width() const
{
  const double w = OdDbKeptTags(dxfExtraTags()).realOf(41);
  return w > 0 ? w : 0.0;
}

int OdDbMText::attachment() const
{
  const int a = OdDbKeptTags(dxfExtraTags()).intOf(71, kTopLeft);
  return a >= kTopLeft && a <= kBottomRight ? a : int(kTopLeft);
}

double OdDbMText::lineSpacingFactor() const
{
  const double f = OdDbKeptTags(dxfExtraTags()).realOf(44, 1.0);
  return f >= 0.25 && f <= 4.0 ? f : 1.0;
}

OdString OdDbMText::contents() const
{
  const OdDbKeptTags tags(dxfExtraTags());
  QString out;
  QString last;
  // The 3 chunks join in tag order and the 1 goes after them wherever it stands: 3 "ab", 3 "cd", 1
  // "e" give "abcde". Of several 1 tags the last one counts.
  for (std::size_t i = 0; i < tags.size(); ++i)
    if (tags.code(i) == 3)
      out += tags.text(i).qstr();
    else if (tags.code(i) == 1)
      last = tags.text(i).qstr();
  return OdString(out + last);
}

OdDbObjectId OdDbMText::textStyle() const
{
  OdDbDatabase* db = database();
  return db ? OdDbKeptTags::recordOf(db, db->getTextStyleTableId(), OdDbKeptTags(dxfExtraTags()).textOf(7), OdString(u"Standard"))
            : OdDbObjectId();
}

void OdDbMText::setTextStyle(const OdDbObjectId& style)
{
  OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(style.openObject());
  // Just the name is stored, so a style of another drawing could later resolve to a different
  // record here; the owner must be this drawing's style table.
  if (record.isNull() || record->ownerId() != (database() ? database()->getTextStyleTableId() : OdDbObjectId()))
    throw OdError(eInvalidInput);
  // Before the contents, in its subclass, where a file has it.
  setKeptText(7, record->getName(), 1);
}

double OdDbMText::rotation() const
{
  const OdGeVector3d inPlane = OdGeMatrix3d::worldToPlane(normal()) * direction();
  // atan2 gives -pi to pi; a negative angle is lifted by a full turn, so (0, -1) reads 3*pi/2
  // rather than -pi/2.
  double angle = std::atan2(inPlane.y, inPlane.x);
  if (angle < 0)
    angle += 2 * OdaPI;
  return angle;
}

namespace {

QString numberText(double value)
{
  // Seventeen significant digits bring a double back exactly when the text is read again.
  return QString::number(value, 'g', 17);
}

} // namespace

void OdDbMText::ensureFields()
{
  assertWriteEnabled();
  OdDbDxfExtraTags& tags = dxfExtraTagsForWrite();
  if (!tags.empty())
    return;
  const OdString kWhere(u"*");
  auto add = [&](int code, const QString& value) { tags.push_back(OdDbDxfExtraTag{ code, OdString(value), kWhere }); };
  add(100, QStringLiteral("AcDbMText"));
  add(10, QStringLiteral("0"));
  add(20, QStringLiteral("0"));
  add(30, QStringLiteral("0"));
  add(40, QStringLiteral("1"));
  add(41, QStringLiteral("0"));
  add(71, QStringLiteral("1"));
  add(72, QStringLiteral("1"));
  // The empty contents also give setLineSpacingFactor a 1 to insert its tag before.
  add(1, QString());
}

void OdDbMText::setNumber(int code, double value, int beforeCode)
{
  ensureFields();
  setKeptText(code, OdString(numberText(value)), beforeCode);
}

void OdDbMText::setPoint(int code, const OdGePoint3d& point, int beforeCode)
{
  ensureFields();
  OdDbDxfExtraTags& tags = dxfExtraTagsForWrite();
  const double xyz[3] = { point.x, point.y, point.z };
  auto at = std::find_if(tags.begin(), tags.end(), [code](const OdDbDxfExtraTag& t) { return t.code == code; });
  if (at == tags.end())
  {
    // With no beforeCode tag the point goes at the end; back() is valid because ensureFields left
    // at least one tag.
    at = std::find_if(tags.begin(), tags.end(), [beforeCode](const OdDbDxfExtraTag& t) { return t.code == beforeCode; });
    const OdString subclass = at != tags.end() ? at->subclass : tags.back().subclass;
    std::size_t i = std::size_t(at - tags.begin());
    for (int k = 0; k < 3; ++k)
      tags.insert(tags.begin() + std::ptrdiff_t(i + std::size_t(k)), OdDbDxfExtraTag{ code + 10 * k, OdString(numberText(xyz[k])), subclass });
    return;
  }
  // The x tag, then its y and z tags where they follow it (made where they do not).
  std::size_t i = std::size_t(at - tags.begin());
  tags[i].value = OdString(numberText(xyz[0]));
  for (int k = 1; k < 3; ++k)
  {
    const std::size_t j = i + std::size_t(k);
    // y is settled before z is looked for, so an 11 followed directly by 40 gets 21 and then 31
    // between them.
    if (j < tags.size() && tags[j].code == code + 10 * k)
      tags[j].value = OdString(numberText(xyz[k]));
    else
      tags.insert(tags.begin() + std::ptrdiff_t(j), OdDbDxfExtraTag{ code + 10 * k, OdString(numberText(xyz[k])), tags[i].subclass });
  }
}

void OdDbMText::setLocation(const OdGePoint3d& point) { setPoint(10, point, 40); }

void OdDbMText::setNormal(const OdGeVector3d& normal)
{
  // The direction stays in the text's plane: its angle in the plane is kept.
  const double angle = rotation();
  // rotation() measures against the stored normal, so the angle had to be read before this change.
  // No DXF group code reaches 1000000, so a new normal goes at the end.
  setPoint(210, OdGePoint3d(normal.x, normal.y, normal.z), 1000000);
  setRotation(angle);
}

void OdDbMText::setDirection(const OdGeVector3d& direction)
{
  setPoint(11, OdGePoint3d(direction.x, direction.y, direction.z), 40);
  // The direction is the rotation; an angle beside it would say otherwise.
  OdDbDxfExtraTags& tags = dxfExtraTagsForWrite();
  tags.erase(std::remove_if(tags.begin(), tags.end(), [](const OdDbDxfExtraTag& t) { return t.code == 50; }), tags.end());
}

void OdDbMText::setRotation(double angle)
{
  const OdGeVector3d inPlane(std::cos(angle), std::sin(angle), 0.0);
  setDirection(OdGeMatrix3d::planeToWorld(normal()) * inPlane);
}

void OdDbMText::setTextHeight(double height) { setNumber(40, height, 41); }

void OdDbMText::setWidth(double width) { setNumber(41, width, 71); }

void OdDbMText::setAttachment(int attachment)
{
  ensureFields();
  setKeptText(71, OdString(QString::number(attachment)), 72);
}

void OdDbMText::setLineSpacingFactor(double factor) { setNumber(44, factor, 1); }

void OdDbMText::setContents(const OdString& text)
{
  ensureFields();
  OdDbDxfExtraTags& tags = dxfExtraTagsForWrite();
  auto first = std::find_if(tags.begin(), tags.end(), [](const OdDbDxfExtraTag& t) { return t.code == 1 || t.code == 3; });
  const OdString subclass = first != tags.end() ? first->subclass : tags.back().subclass;
  // Taken as an index before the erase. No tag before the first chunk is removed, so it still
  // means the same place afterwards.
  std::size_t at = first != tags.end() ? std::size_t(first - tags.begin()) : tags.size();
  tags.erase(std::remove_if(tags.begin(), tags.end(), [](const OdDbDxfExtraTag& t) { return t.code == 1 || t.code == 3; }), tags.end());
  at = std::min(at, tags.size());
  // Chunks of 250 characters; a chunk never ends between the two halves of a character.
  const QString all = text.qstr();
  qsizetype from = 0;
  // Exactly 250 characters stay whole in the 1; 600 make two 3 chunks of 250 and a 1 of 100.
  while (all.size() - from > 250)
  {
    qsizetype n = 250;
    if (all.at(from + n - 1).isHighSurrogate())
      --n;
    tags.insert(tags.begin() + std::ptrdiff_t(at++), OdDbDxfExtraTag{ 3, OdString(all.mid(from, n)), subclass });
    from += n;
  }
  // Written even for empty text, so the tags hold a 1 after each call.
  tags.insert(tags.begin() + std::ptrdiff_t(at), OdDbDxfExtraTag{ 1, OdString(all.mid(from)), subclass });
}
