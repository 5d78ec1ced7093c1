#pragma once
// What the two kinds of mesh (POLYLINE records of flag 64 or 16) share: their owned VERTEX
// objects (OdDbSpaceVertex of a kind of each) closed by a SEQEND, filed as a polyline's.
#include "OdDbEntity.h"
#include "OdDbPolylineFields.h"
#include "OdDbSpaceVertex.h"

#include <vector>

class OdGeMatrix3d;

class OdDbMeshBase : public OdDbEntity
{
public:
  ODRX_DECLARE_MEMBERS(OdDbMeshBase);
  explicit OdDbMeshBase(OdInt16 flags) : m_fields(flags) {}
  OdString dxfRecordName() const override { return OdString(u"POLYLINE"); }

  // The vertices (and face records) in order, erased ones included.
  const std::vector<OdDbObjectId>& vertexIds() const { return m_fields.vertices; }
  OdInt16 polyFlags() const { return m_fields.flags; }

  void subEntityIds(std::vector<OdDbObjectId>& ids) const override;
  bool appendSubEntityId(const OdDbObjectId& id) override;
  bool setSeqEndId(const OdDbObjectId& id) override;
  // For a copy: forgets the vertices of the mesh it was copied from, and their SEQEND.
  void clearSubEntityIds();
  void subErase(bool erasing) override;

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;
  // Every vertex of the mesh goes through the transform.
  OdResult transformBy(const OdGeMatrix3d& xform) override;
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;

  // Appends a vertex or face record to the mesh, in its database (the mesh must be in one and
  // open for write): the copier's way; the meshes' own operations say which kind they take.
  OdDbObjectId appendPart(OdDbSpaceVertex* vertex);

protected:
  // The live parts of class V, in order.
  template <class V>
  std::vector<const V*> parts() const
  {
    std::vector<const V*> out;
    for (const OdDbObjectId& id : m_fields.vertices)
    {
      OdDbStub* s = id.stub();
      if (s && s->object && !s->erased)
        if (const V* v = dynamic_cast<const V*>(s->object))
          out.push_back(v);
    }
    return out;
  }
  // The polyline's own groups and the mesh's counts (71 to 74) and surface type (75).
  void dxfOutMesh(OdDbDxfFiler* filer, const char16_t* marker, OdInt16 counts[4]) const;

  OdDbPolylineFields m_fields;
  OdInt16 m_counts[4] = {0, 0, 0, 0};  // groups 71 to 74 as read
};
