/*
 * Stores what a drawing knows of an image file: its name, pixel size, resolution and load state,
 * and files these values to DWG and DXF. The fields are plain values; nothing here opens the image
 * file or checks them against it. imageDictionary() is separate from any instance and looks up
 * where a drawing keeps its definitions.
 */
#include "OdDbRasterImageDef.h"

#include "OdDbDatabase.h"
#include "OdDbDictionary.h"
#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"
#include "OdGeExtents3d.h"
#include "OdGeTol.h"
#include "OdError.h"

#include <cmath>

ODDB_DXF_DEFINE_MEMBERS(OdDbRasterImageDef, OdDbObject, "IMAGEDEF")

OdDbRasterImageDef::OdDbRasterImageDef() = default;

// Only looks up and never creates: a null database, or a named objects dictionary that cannot be
// opened as a dictionary, gives a null id.
OdDbObjectId OdDbRasterImageDef::imageDictionary(OdDbDatabase* db)
{
  if (!db)
    return OdDbObjectId();
  OdDbDictionaryPtr nod = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject());
  return nod.isNull() ? OdDbObjectId() : nod->getAt(OdString(u"ACAD_IMAGE_DICT"));
}

void OdDbRasterImageDef::setClassVersion(OdInt32 value)
{
  assertWriteEnabled();
  m_version = value;
}

// Stores the name as given; size and loaded flag stay as they are and have to be set separately.
void OdDbRasterImageDef::setSourceFileName(const OdString& value)
{
  assertWriteEnabled();
  m_fileName = value;
}

void OdDbRasterImageDef::setSize(const OdGePoint2d& value)
{
  assertWriteEnabled();
  m_size = value;
}

void OdDbRasterImageDef::setResolutionMMPerPixel(const OdGePoint2d& value)
{
  assertWriteEnabled();
  m_pixelSize = value;
}

void OdDbRasterImageDef::setLoadedFlag(OdInt16 value)
{
  assertWriteEnabled();
  m_loaded = value;
}

void OdDbRasterImageDef::setResolutionUnits(OdInt16 value)
{
  assertWriteEnabled();
  m_units = value;
}

// The base class data comes first, then the fields in the order in which dwgInFields reads them
// back.
void OdDbRasterImageDef::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbObject::dwgOutFields(f);
  f->wrInt32(m_version);
  f->wrString(m_fileName);
  f->wrPoint2d(m_size);
  f->wrPoint2d(m_pixelSize);
  f->wrInt16(m_loaded);
  f->wrInt16(m_units);
}

OdResult OdDbRasterImageDef::dwgInFields(OdDbDwgFiler* f)
{
  OdDbObject::dwgInFields(f);
  m_version = f->rdInt32();
  m_fileName = f->rdString();
  m_size = f->rdPoint2d();
  m_pixelSize = f->rdPoint2d();
  m_loaded = f->rdInt16();
  m_units = f->rdInt16();
  return eOk;
}

void OdDbRasterImageDef::dxfOutFields(OdDbDxfFiler* f) const
{
  OdDbObject::dxfOutFields(f);
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbRasterImageDef"));
  f->wrInt32(90, m_version);
  f->wrString(1, m_fileName);
  f->wrPoint2d(10, m_size);
  f->wrPoint2d(11, m_pixelSize);
  f->wrInt16(280, m_loaded);
  f->wrInt16(281, m_units);
}

// The codes match those of dxfOutFields. A field whose code does not occur keeps its present
// value, and unlisted codes go on to the base class.
bool OdDbRasterImageDef::dxfInField(OdDbDxfFiler* f, int code)
{
  switch (code)
  {
  case 90:
    m_version = f->rdInt32();
    return true;
  case 1:
    m_fileName = f->rdString();
    return true;
  case 10:
    m_size = f->rdPoint2d();
    return true;
  case 11:
    m_pixelSize = f->rdPoint2d();
    return true;
  case 280:
    m_loaded = f->rdInt16();
    return true;
  case 281:
    m_units = f->rdInt16();
    return true;
  default:
    return OdDbObject::dxfInField(f, code);
  }
}
