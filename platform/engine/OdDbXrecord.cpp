#include "OdDbXrecord.h"

#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"
#include "OdDbDatabase.h"
#include "OdDbKeptTags.h"
#include "OdDxfCode.h"
#include "OdError.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbXrecord, OdDbObject, "XRECORD")

namespace {
constexpr OdInt16 kLastMergeStyle = 6;

// The x code of a point (its y and z tags follow with 10 and 20 more).
bool IsPointStart(int code)
{
  return (code >= 10 && code <= 18) || (code >= 110 && code <= 112) || code == 210 || (code >= 1010 && code <= 1013);
}
}  // namespace

OdDbXrecord::OdDbXrecord() = default;

void OdDbXrecord::setMergeStyle(OdInt16 style)
{
  if (style < 0 || style > kLastMergeStyle)
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_mergeStyle = style;
}

// The data groups are the object's kept tags (written by the base class with the rest).
void OdDbXrecord::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbObject::dwgOutFields(f);
  f->wrInt16(m_mergeStyle);
}

OdResult OdDbXrecord::dwgInFields(OdDbDwgFiler* f)
{
  OdDbObject::dwgInFields(f);
  const OdInt16 style = f->rdInt16();
  m_mergeStyle = style >= 0 && style <= kLastMergeStyle ? style : OdInt16(1);
  return eOk;
}

void OdDbXrecord::dxfOutFields(OdDbDxfFiler* f) const
{
  OdDbObject::dxfOutFields(f);
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbXrecord"));
  f->wrInt16(280, m_mergeStyle);
  // The data, each group by the type of its code, so that a chain has numbers, points and
  // names where a file has tags; written here, not again after the fields.
  const OdDbKeptTags tags(dxfExtraTags());
  OdDbDatabase* db = f->database() ? f->database() : database();
  for (std::size_t i = 0; i < tags.size();)
  {
    const int code = tags.code(i);
    std::size_t next = i + 1;
    switch (OdDxfCode::_getType(code))
    {
    case OdDxfCode::Point:
      if (IsPointStart(code))
        f->wrPoint3d(code, tags.point(i, &next));
      else
        f->wrDouble(code, tags.real(i));
      break;
    case OdDxfCode::Double:
    case OdDxfCode::Angle:
      f->wrDouble(code, tags.real(i));
      break;
    case OdDxfCode::Bool:
    case OdDxfCode::Integer8:
    case OdDxfCode::Integer16:
    case OdDxfCode::Integer32:
    case OdDxfCode::Integer64:
      f->wrInt64(code, tags.text(i).qstr().trimmed().toLongLong());
      break;
    case OdDxfCode::Handle:
    case OdDxfCode::ObjectId:
    case OdDxfCode::SoftPointerId:
    case OdDxfCode::HardPointerId:
    case OdDxfCode::SoftOwnershipId:
    case OdDxfCode::HardOwnershipId:
    {
      // A reference to what the drawing no longer has is left out.
      const OdDbObjectId id = db ? db->getOdDbObjectId(OdDbHandle(tags.text(i))) : OdDbObjectId();
      if (!id.isEffectivelyErased())
        f->wrObjectId(code, id);
      break;
    }
    default:
      f->wrString(code, tags.text(i));
      break;
    }
    i = next;
  }
  f->setExtraTags(nullptr);
}

OdResult OdDbXrecord::dxfInFields(OdDbDxfFiler* f)
{
  // What is filed in is the whole of the record's data: nothing of the old stays.
  clearDxfExtraTags();
  m_inData = false;
  return OdDbObject::dxfInFields(f);
}

bool OdDbXrecord::dxfInField(OdDbDxfFiler* f, int code)
{
  // Only the first group after the class's marker may be its merge style; every other group,
  // a 280 among them, is the application's data and is kept as given.
  const bool first = !m_inData;
  if (code == 100)
  {
    if (f->rdString() == OdString(u"AcDbXrecord"))
      return true;
    return false;
  }
  m_inData = true;
  if (first && code == 280)
  {
    const OdInt64 style = f->rdInt64();
    m_mergeStyle = style >= 0 && style <= kLastMergeStyle ? OdInt16(style) : OdInt16(1);
    return true;
  }
  return false;
}

void OdDbXrecord::dxfInFinished() { m_inData = false; }
