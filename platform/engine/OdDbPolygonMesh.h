#pragma once
// A polygon mesh (a POLYLINE of flag 16): M rows of N vertices, closed in M (flag 1) or in N
// (flag 32).
#include "OdDbMeshParts.h"

class OdDbPolygonMeshVertex : public OdDbSpaceVertex
{
public:
  ODRX_DECLARE_MEMBERS(OdDbPolygonMeshVertex);
  OdDbPolygonMeshVertex() : OdDbSpaceVertex(64) {}
  enum Vertex3dType { k3dSimpleVertex = 0, k3dControlVertex = 1, k3dFitVertex = 2 };
  // A surface's fit vertex (flag 8) or its frame's control vertex (flag 16).
  Vertex3dType vertexType() const;

protected:
  const char16_t* subclassMarker() const override { return u"AcDbPolygonMeshVertex"; }
};
typedef OdSmartPtr<OdDbPolygonMeshVertex> OdDbPolygonMeshVertexPtr;

class OdDbPolygonMesh : public OdDbMeshBase
{
public:
  ODRX_DECLARE_MEMBERS(OdDbPolygonMesh);
  OdDbPolygonMesh() : OdDbMeshBase(16) {}

  OdDbObjectId appendVertex(OdDbPolygonMeshVertex* vertex, OdDbPolygonMeshVertex::Vertex3dType type =
                                                                 OdDbPolygonMeshVertex::k3dSimpleVertex);
  OdInt16 mSize() const { return m_counts[0]; }
  OdInt16 nSize() const { return m_counts[1]; }
  void setMSize(OdInt16 m);
  void setNSize(OdInt16 n);
  bool isMClosed() const { return (m_fields.flags & 1) != 0; }
  bool isNClosed() const { return (m_fields.flags & 32) != 0; }
  // The positions of the mesh's own vertices (a surface's frame left out), row by row.
  std::vector<OdGePoint3d> vertexPositions() const;

  void dxfOutFields(OdDbDxfFiler* filer) const override;
};
typedef OdSmartPtr<OdDbPolygonMesh> OdDbPolygonMeshPtr;
