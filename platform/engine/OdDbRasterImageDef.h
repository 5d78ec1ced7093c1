#pragma once
// The definition of a raster image: its file and size in pixels.
#include "OdDbObject.h"
#include "OdGePoint2d.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"

class OdDbRasterImageDef : public OdDbObject
{
public:
  ODRX_DECLARE_MEMBERS(OdDbRasterImageDef);
  OdDbRasterImageDef();
  // The dictionary that holds a drawing's image definitions (the named objects dictionary's
  // "ACAD_IMAGE_DICT"); null when the drawing has none.
  static OdDbObjectId imageDictionary(OdDbDatabase* db);

  OdInt32 classVersion() const { return m_version; }
  void setClassVersion(OdInt32 value);
  OdString sourceFileName() const { return m_fileName; }
  void setSourceFileName(const OdString& value);
  OdGePoint2d size() const { return m_size; }
  void setSize(const OdGePoint2d& value);
  OdGePoint2d resolutionMMPerPixel() const { return m_pixelSize; }
  void setResolutionMMPerPixel(const OdGePoint2d& value);
  OdInt16 isLoadedFlag() const { return m_loaded; }
  void setLoadedFlag(OdInt16 value);
  OdInt16 resolutionUnits() const { return m_units; }
  void setResolutionUnits(OdInt16 value);

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;

private:
  OdInt32 m_version{0};
  OdString m_fileName{};
  OdGePoint2d m_size{0.0, 0.0};
  OdGePoint2d m_pixelSize{1.0, 1.0};
  OdInt16 m_loaded{1};
  OdInt16 m_units{0};
};

typedef OdSmartPtr<OdDbRasterImageDef> OdDbRasterImageDefPtr;
