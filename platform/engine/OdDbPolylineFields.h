#pragma once
// The fields a POLYLINE record keeps, whether it is a 2D or a 3D polyline: its owned VERTEX
// objects, the SEQEND that closes them, and the polyline's own values. Both polyline classes
// hold one and file it the same way; only their subclass marker differs.
#include "OdDbObjectId.h"
#include "OdDbStub.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"
#include "OdResult.h"

#include <vector>

class OdDbDatabase;
class OdDbDwgFiler;
class OdDbDxfFiler;
class OdDbObject;

class OdDbPolylineFields
{
public:
  explicit OdDbPolylineFields(OdInt16 initialFlags) : flags(initialFlags) {}

  // Adds the vertex to the owner's database (unless it is in it already) and closes the list
  // with a SEQEND the first time. The owner checks that it is open for write.
  OdDbObjectId appendVertex(OdDbDatabase* db, const OdDbObjectId& owner, OdDbObject* vertex);

  // The positions of the vertices of class V, in order, erased ones left out.
  template <class V>
  std::vector<OdGePoint3d> positions() const
  {
    std::vector<OdGePoint3d> out;
    for (const OdDbObjectId& id : vertices)
    {
      OdDbStub* s = id.stub();
      if (!s || !s->object || s->erased)
        continue;
      if (const V* v = dynamic_cast<const V*>(s->object))
        out.push_back(v->position());
    }
    return out;
  }

  void subEntityIds(std::vector<OdDbObjectId>& ids) const;
  // The vertices and the SEQEND go and come back with their polyline.
  void setErased(bool erasing);

  void dwgOut(OdDbDwgFiler* f) const;
  void dwgIn(OdDbDwgFiler* f);
  void dxfOut(OdDbDxfFiler* f) const;
  // True when the group code is one of the polyline's own.
  bool dxfIn(OdDbDxfFiler* f, int code);

  std::vector<OdDbObjectId> vertices;
  OdDbObjectId seqEnd;
  OdInt16 flags;
  double elevation = 0.0;
  double thickness = 0.0;
  OdGeVector3d normal{0, 0, 1};
  double startWidth = 0.0;
  double endWidth = 0.0;
  OdInt16 curveType = 0;
};
