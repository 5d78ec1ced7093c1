#pragma once
// CFxCCSInfo: one record of a drawing's "CCS" history stack: a previous user coordinate system,
// as its origin and axes, and the named coordinate system it was (null for an unnamed one).
// Validate makes a record whose named system has been erased an unnamed one with the same
// origin and axes, so that the record stays usable.
#include "CFxHistoryStack.h"
#include "OdDbObjectId.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"

class CFxCCSInfo : public CFxHistoryItem
{
public:
  CFxCCSInfo() = default;
  CFxCCSInfo(const OdGePoint3d& origin, const OdGeVector3d& xAxis, const OdGeVector3d& yAxis,
             const OdDbObjectId& named = OdDbObjectId())
    : m_origin(origin), m_xAxis(xAxis), m_yAxis(yAxis), m_named(named)
  {
  }

  const OdGePoint3d& GetOrigin() const { return m_origin; }
  const OdGeVector3d& GetXAxis() const { return m_xAxis; }
  const OdGeVector3d& GetYAxis() const { return m_yAxis; }
  OdDbObjectId GetNamedCCS() const { return m_named; }
  // Forgets an erased named system; a record without one, or whose one is alive, stays as it is.
  void Validate()
  {
    if (!m_named.isNull() && m_named.isErased())
      m_named = OdDbObjectId();
  }

  bool operator==(const CFxCCSInfo& o) const
  {
    return m_origin == o.m_origin && m_xAxis == o.m_xAxis && m_yAxis == o.m_yAxis && m_named == o.m_named;
  }
  CFxHistoryItem* clone() const override { return new CFxCCSInfo(*this); }
  bool isEqualTo(const CFxHistoryItem& other) const override
  {
    const auto* o = dynamic_cast<const CFxCCSInfo*>(&other);
    return o && *o == *this;
  }

private:
  OdGePoint3d m_origin;
  OdGeVector3d m_xAxis{1, 0, 0};
  OdGeVector3d m_yAxis{0, 1, 0};
  OdDbObjectId m_named;
};
