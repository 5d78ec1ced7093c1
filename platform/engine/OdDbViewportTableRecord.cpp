/*
 * Keeps a viewport configuration in three arrays, for 2D points, doubles and short integers, plus
 * a few single members. A slot's index fixes its DXF code, so the loops that write and the lookups
 * that read share one mapping, and the constructor's defaults follow it too. The DWG pair writes
 * the arrays whole and depends on order alone.
 */
#include "OdDbViewportTableRecord.h"

#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbViewportTableRecord, OdDbSymbolTableRecord, "VPORT")

namespace {
// Position i is the code of m_d[i]. The codes jump from 44 to 50, so a table replaces the
// arithmetic used for the other arrays.
const int kDoubleCodes[7] = {40, 41, 42, 43, 44, 50, 51};
}

OdDbViewportTableRecord::OdDbViewportTableRecord()
{
  m_p2[0] = OdGePoint2d(0, 0);
  m_p2[1] = OdGePoint2d(1, 1);
  m_p2[2] = OdGePoint2d(0, 0);
  m_p2[3] = OdGePoint2d(0, 0);
  m_p2[4] = OdGePoint2d(0.5, 0.5);
  m_p2[5] = OdGePoint2d(0.5, 0.5);
  // In the order of kDoubleCodes: 10.0 goes out under code 40, 1.5 under 41 and 50.0 under 42.
  const double d[7] = {10.0, 1.5, 50.0, 0.0, 0.0, 0.0, 0.0};
  for (int i = 0; i < 7; ++i)
    m_d[i] = d[i];
  // 71 view mode, 72 circle zoom, 73 fast zoom, 74 UCS icon, 75 snap, 76 grid, 77 snap style, 78 isopair
  const OdInt16 v[8] = {0, 1000, 1, 3, 0, 0, 0, 0};
  for (int i = 0; i < 8; ++i)
    m_i[i] = v[i];
}

// i runs from 0 to 5 and stands for DXF code 10 + i.
void OdDbViewportTableRecord::set2(int i, const OdGePoint2d& p)
{
  assertWriteEnabled();
  m_p2[i] = p;
}
// i runs from 0 to 6, an index into kDoubleCodes and not a group code.
void OdDbViewportTableRecord::setD(int i, double v)
{
  assertWriteEnabled();
  m_d[i] = v;
}
// Fills the snap and grid slots in one go. They match the DXF codes by index: m_i[4] is 75,
// m_p2[3] is 13 and m_d[5] is 50.
void OdDbViewportTableRecord::storeDrafting(bool snap, bool grid, const OdGePoint2d& snapBase,
                                            const OdGePoint2d& snapUnit, const OdGePoint2d& gridUnit,
                                            double snapAngle, OdInt16 snapStyle, OdInt16 isoPair)
{
  m_i[4] = snap ? 1 : 0;
  m_i[5] = grid ? 1 : 0;
  m_p2[3] = snapBase;
  m_p2[4] = snapUnit;
  m_p2[5] = gridUnit;
  m_d[5] = snapAngle;
  m_i[6] = snapStyle;
  m_i[7] = isoPair;
}

// i runs from 0 to 7 and stands for DXF code 71 + i.
void OdDbViewportTableRecord::setI(int i, OdInt16 v)
{
  assertWriteEnabled();
  m_i[i] = v;
}
void OdDbViewportTableRecord::setViewDirection(const OdGeVector3d& v)
{
  assertWriteEnabled();
  m_viewDir = v;
}
void OdDbViewportTableRecord::setTarget(const OdGePoint3d& p)
{
  assertWriteEnabled();
  m_target = p;
}
void OdDbViewportTableRecord::setRenderMode(OdInt16 mode)
{
  assertWriteEnabled();
  m_renderMode = mode;
}

// The order of the arrays and single members is the format, and dwgInFields repeats it exactly.
void OdDbViewportTableRecord::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbSymbolTableRecord::dwgOutFields(f);
  for (const OdGePoint2d& p : m_p2)
    f->wrPoint2d(p);
  f->wrVector3d(m_viewDir);
  f->wrPoint3d(m_target);
  for (double d : m_d)
    f->wrDouble(d);
  for (OdInt16 v : m_i)
    f->wrInt16(v);
  f->wrInt16(m_renderMode);
}

OdResult OdDbViewportTableRecord::dwgInFields(OdDbDwgFiler* f)
{
  OdDbSymbolTableRecord::dwgInFields(f);
  for (OdGePoint2d& p : m_p2)
    p = f->rdPoint2d();
  m_viewDir = f->rdVector3d();
  m_target = f->rdPoint3d();
  for (double& d : m_d)
    d = f->rdDouble();
  for (OdInt16& v : m_i)
    v = f->rdInt16();
  m_renderMode = f->rdInt16();
  return eOk;
}

void OdDbViewportTableRecord::dxfOutFields(OdDbDxfFiler* f) const
{
  OdDbSymbolTableRecord::dxfOutFields(f);
  for (int i = 0; i < 6; ++i)
    f->wrPoint2d(10 + i, m_p2[i]);
  f->wrVector3d(16, m_viewDir);
  f->wrPoint3d(17, m_target);
  for (int i = 0; i < 7; ++i)
    f->wrDouble(kDoubleCodes[i], m_d[i]);
  for (int i = 0; i < 8; ++i)
    f->wrInt16(71 + i, m_i[i]);
  f->wrInt16(281, m_renderMode);
}

bool OdDbViewportTableRecord::dxfInField(OdDbDxfFiler* f, int code)
{
  if (code >= 10 && code <= 15)
  {
    // Code 13 lands in slot 3, the snap base.
    m_p2[code - 10] = f->rdPoint2d();
    return true;
  }
  if (code == 16)
  {
    m_viewDir = f->rdVector3d();
    return true;
  }
  if (code == 17)
  {
    m_target = f->rdPoint3d();
    return true;
  }
  for (int i = 0; i < 7; ++i)
    if (code == kDoubleCodes[i])
    {
      m_d[i] = f->rdDouble();
      return true;
    }
  if (code >= 71 && code <= 78)
  {
    // Code 75 lands in slot 4, the snap switch.
    m_i[code - 71] = f->rdInt16();
    return true;
  }
  if (code == 281)
  {
    m_renderMode = f->rdInt16();
    return true;
  }
  // Codes that match no slot go to the base, which reports whether it took them.
  return OdDbSymbolTableRecord::dxfInField(f, code);
}
