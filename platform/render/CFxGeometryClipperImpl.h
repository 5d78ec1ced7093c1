#pragma once
// CFxGeometryClipperImpl: the render library's geometry clipper, made through its registered
// class (CFxGeometryClipperImpl::createObject). The cuts are Boost.Geometry's.
#include "CFxGeometryClipper.h"

#include <memory>

class CFxGeometryClipperImpl : public CFxGeometryClipper
{
public:
  ODRX_DECLARE_MEMBERS(CFxGeometryClipperImpl);
  CFxGeometryClipperImpl();
  ~CFxGeometryClipperImpl() override;

  bool SetBoundary(const Points& outline, bool inverted = false) override;
  void ClearBoundary() override;
  bool HasBoundary() const override;
  std::vector<Points> ClipPolyline(const Points& polyline) const override;
  std::vector<Area> ClipArea(const Points& outline) const override;

private:
  struct Boundary;
  std::unique_ptr<Boundary> m_boundary;
};
