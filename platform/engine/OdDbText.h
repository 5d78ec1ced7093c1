#pragma once
// A line of text: position, alignment, height, rotation, style.
#include "OdDbEntity.h"

class OdGeMatrix3d;
class OdDbText : public OdDbEntity
{
public:
  ODRX_DECLARE_MEMBERS(OdDbText);
  OdDbText();

  OdGePoint3d position() const { return m_position; }
  void setPosition(const OdGePoint3d& p);
  OdGePoint3d alignmentPoint() const { return m_alignment; }
  void setAlignmentPoint(const OdGePoint3d& p);
  OdString textString() const { return m_text; }
  void setTextString(const OdString& text);
  double height() const { return m_height; }
  void setHeight(double height);     // OdError(eInvalidInput) unless > 0
  double rotation() const { return m_rotation; }
  void setRotation(double radians);
  double widthFactor() const { return m_widthFactor; }
  void setWidthFactor(double factor);
  double oblique() const { return m_oblique; }
  void setOblique(double radians);
  OdDbObjectId textStyle() const { return m_style; }
  void setTextStyle(const OdDbObjectId& style);
  // Sets the style without undo or checks: the file reader's, for a text whose record named no
  // style or one the file lacks.
  void bindTextStyle(const OdDbObjectId& style) { m_style = style; }
  OdDb::TextHorzMode horizontalMode() const { return static_cast<OdDb::TextHorzMode>(m_hmode); }
  void setHorizontalMode(OdDb::TextHorzMode mode);
  OdDb::TextVertMode verticalMode() const { return static_cast<OdDb::TextVertMode>(m_vmode); }
  void setVerticalMode(OdDb::TextVertMode mode);
  bool isMirroredInX() const { return (m_genFlags & 2) != 0; }
  bool isMirroredInY() const { return (m_genFlags & 4) != 0; }
  double thickness() const { return m_thickness; }
  void setThickness(double t);
  OdGeVector3d normal() const { return m_normal; }
  void setNormal(const OdGeVector3d& n);

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  OdResult transformBy(const OdGeMatrix3d& xform) override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;
  // Brings the points into agreement with the alignment, as a file may give only one of them:
  // left-baseline text keeps its position; aligned and fitted text take their direction (and
  // height or width factor) from the two points; any other alignment computes the position from
  // the alignment point. Widths follow the extents' model (each character 0.8 of the height
  // times the width factor). The database is not needed here.
  virtual void adjustAlignment(OdDbDatabase* db = nullptr);
  void subAppended() override;
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;

protected:
  // The common AcDbText section (without the vertical mode, which each kind places itself).
  void dxfOutTextFields(OdDbDxfFiler* filer) const;

  OdGePoint3d m_position{0, 0, 0};
  OdGePoint3d m_alignment{0, 0, 0};
  OdString m_text;
  double m_height = 2.5;
  double m_rotation = 0.0;
  double m_widthFactor = 1.0;
  double m_oblique = 0.0;
  OdDbObjectId m_style;
  OdInt16 m_genFlags = 0;
  OdInt16 m_hmode = 0;
  OdInt16 m_vmode = 0;
  double m_thickness = 0.0;
  OdGeVector3d m_normal{0, 0, 1};
};

typedef OdSmartPtr<OdDbText> OdDbTextPtr;
