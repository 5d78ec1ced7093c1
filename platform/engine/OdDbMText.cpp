#include "OdDbMText.h"

#include "OdDbDatabase.h"
#include "OdDbKeptTags.h"
#include "OdDbSymbolTableRecord.h"
#include "OdError.h"
#include "OdGeMatrix3d.h"
#include "OdDbSymbolTable.h"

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
    if (!v.isZeroLength())
      return v.normal();
  }
  // The rotation is in the text's own plane.
  const double a = tags.realOf(50) * OdaPI / 180.0;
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
  if (record.isNull() || record->ownerId() != (database() ? database()->getTextStyleTableId() : OdDbObjectId()))
    throw OdError(eInvalidInput);
  // Before the contents, in its subclass, where a file has it.
  setKeptText(7, record->getName(), 1);
}
