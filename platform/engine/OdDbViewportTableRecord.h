/*
 * Holds a viewport's settings in small arrays grouped by value type, and the inline accessors name
 * the slots. Most setters go through set2(), setD() or setI() with a slot index, so an accessor
 * pair must agree on its index. Width is not held as such: it is derived from height and aspect,
 * which makes the order of setHeight() and setWidth() matter.
 */
#pragma once
// A model-space viewport configuration ("*ACTIVE" is the current one): the area of the
// window it fills, its view, snap and grid.
#include "OdDbSymbolTableRecord.h"
#include "OdGePoint2d.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"

class OdDbViewportTableRecord : public OdDbSymbolTableRecord
{
public:
  ODRX_DECLARE_MEMBERS(OdDbViewportTableRecord);
  OdDbViewportTableRecord();

  OdGePoint2d lowerLeftCorner() const { return m_p2[0]; }
  void setLowerLeftCorner(const OdGePoint2d& p) { set2(0, p); }
  OdGePoint2d upperRightCorner() const { return m_p2[1]; }
  void setUpperRightCorner(const OdGePoint2d& p) { set2(1, p); }
  OdGePoint2d centerPoint() const { return m_p2[2]; }
  void setCenterPoint(const OdGePoint2d& p) { set2(2, p); }
  OdGePoint2d snapBase() const { return m_p2[3]; }
  void setSnapBase(const OdGePoint2d& p) { set2(3, p); }
  OdGeVector2d snapIncrements() const { return m_p2[4].asVector(); }
  void setSnapIncrements(const OdGeVector2d& v) { set2(4, OdGePoint2d(v.x, v.y)); }
  OdGeVector2d gridIncrements() const { return m_p2[5].asVector(); }
  void setGridIncrements(const OdGeVector2d& v) { set2(5, OdGePoint2d(v.x, v.y)); }
  OdGeVector3d viewDirection() const { return m_viewDir; }
  void setViewDirection(const OdGeVector3d& v);
  OdGePoint3d target() const { return m_target; }
  void setTarget(const OdGePoint3d& p);
  double height() const { return m_d[0]; }
  void setHeight(double h) { setD(0, h); }
  // Slot 1 holds the aspect, so a change of height alone scales the width too.
  double width() const { return m_d[0] * m_d[1]; }
  // Set the height first, since the ratio is taken against the height of the moment: at height 10
  // a width of 20 gives aspect 2, and a later setHeight(5) makes the width 10. At height 0 there
  // is no ratio to take, so the aspect becomes 1 and the given width is lost.
  void setWidth(double w) { setD(1, m_d[0] != 0.0 ? w / m_d[0] : 1.0); }
  double lensLength() const { return m_d[2]; }
  double frontClipDistance() const { return m_d[3]; }
  double backClipDistance() const { return m_d[4]; }
  double snapAngle() const { return m_d[5]; }
  void setSnapAngle(double a) { setD(5, a); }
  double viewTwist() const { return m_d[6]; }
  void setViewTwist(double a) { setD(6, a); }
  bool gridEnabled() const { return m_i[5] != 0; }
  void setGridEnabled(bool on) { setI(5, on ? 1 : 0); }
  bool snapEnabled() const { return m_i[4] != 0; }
  void setSnapEnabled(bool on) { setI(4, on ? 1 : 0); }
  // SNAPSTYL (0 rectangular, 1 isometric) and SNAPISOPAIR (0 left, 1 top, 2 right).
  OdInt16 snapStyle() const { return m_i[6]; }
  OdInt16 snapIsoPair() const { return m_i[7]; }
  // The drawing's snap and grid settings copied in as a save writes them (no undo record:
  // the record only carries the header's values into the file).
  void storeDrafting(bool snap, bool grid, const OdGePoint2d& snapBase, const OdGePoint2d& snapUnit,
                     const OdGePoint2d& gridUnit, double snapAngle, OdInt16 snapStyle, OdInt16 isoPair);
  OdInt16 renderMode() const { return m_renderMode; }
  void setRenderMode(OdInt16 mode);

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;

protected:
  const char* recordSubclass() const override { return "AcDbViewportTableRecord"; }

private:
  void set2(int i, const OdGePoint2d& p);
  void setD(int i, double v);
  void setI(int i, OdInt16 v);

  // Slot i holds group 10 + i; the snap and grid increments in slots 4 and 5 are vectors held as
  // points.
  OdGePoint2d m_p2[6];            // 10 .. 15
  OdGeVector3d m_viewDir{0, 0, 1}; // 16
  OdGePoint3d m_target{0, 0, 0};   // 17
  double m_d[7];                   // 40 height, 41 aspect, 42 lens, 43 front, 44 back, 50 snap angle, 51 twist
  // Slot i holds group 71 + i, so snap on/off (slot 4) is 75 and grid on/off (slot 5) is 76.
  OdInt16 m_i[8];                  // 71 .. 78
  OdInt16 m_renderMode = 0;        // 281
};

typedef OdSmartPtr<OdDbViewportTableRecord> OdDbViewportTableRecordPtr;
