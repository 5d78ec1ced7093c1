/*
 * Defines the 3D polyline's kind of space vertex by passing 32 to the base and supplying the DXF
 * marker.
 */
#pragma once
// A vertex of a 3D polyline.
#include "OdDbSpaceVertex.h"

class OdDb3dPolylineVertex : public OdDbSpaceVertex
{
public:
  ODRX_DECLARE_MEMBERS(OdDb3dPolylineVertex);
  OdDb3dPolylineVertex() : OdDbSpaceVertex(32) {}

protected:
  const char16_t* subclassMarker() const override { return u"AcDb3dPolylineVertex"; }
};

typedef OdSmartPtr<OdDb3dPolylineVertex> OdDb3dPolylineVertexPtr;
