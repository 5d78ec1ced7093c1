#pragma once
// CFxGeomUtils: geometric helpers of the render library, handed out by the service object.
class CFxGeomUtils
{
public:
  virtual ~CFxGeomUtils() = default;
};
