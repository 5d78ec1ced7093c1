#pragma once
// A polyface mesh (a POLYLINE of flag 64): its vertices, then face records that name up to four
// of them by their 1-based number (a negative number hides the edge that starts there).
#include "OdDbMeshParts.h"

class OdDbPolyFaceMeshVertex : public OdDbSpaceVertex
{
public:
  ODRX_DECLARE_MEMBERS(OdDbPolyFaceMeshVertex);
  OdDbPolyFaceMeshVertex() : OdDbSpaceVertex(192) {}

protected:
  const char16_t* subclassMarker() const override { return u"AcDbPolyFaceMeshVertex"; }
};
typedef OdSmartPtr<OdDbPolyFaceMeshVertex> OdDbPolyFaceMeshVertexPtr;

class OdDbFaceRecord : public OdDbSpaceVertex
{
public:
  ODRX_DECLARE_MEMBERS(OdDbFaceRecord);
  OdDbFaceRecord() : OdDbSpaceVertex(128) {}

  // Corner 0 to 3: a vertex number, 0 for none.
  OdInt16 getVertexAt(int corner) const;
  void setVertexAt(int corner, OdInt16 vertex);

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;
  OdResult transformBy(const OdGeMatrix3d& xform) override;
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;

protected:
  const char16_t* subclassMarker() const override { return u"AcDbFaceRecord"; }

private:
  OdInt16 m_corners[4] = {0, 0, 0, 0};
};
typedef OdSmartPtr<OdDbFaceRecord> OdDbFaceRecordPtr;

class OdDbPolyFaceMesh : public OdDbMeshBase
{
public:
  ODRX_DECLARE_MEMBERS(OdDbPolyFaceMesh);
  OdDbPolyFaceMesh() : OdDbMeshBase(64) {}

  OdDbObjectId appendVertex(OdDbPolyFaceMeshVertex* vertex);
  OdDbObjectId appendFaceRecord(OdDbFaceRecord* face);
  OdInt16 numVertices() const;
  OdInt16 numFaces() const;
  // The positions of the vertices, in order.
  std::vector<OdGePoint3d> vertexPositions() const;
  // The visible edges of the faces, as pairs of positions; numbers that name no vertex are
  // left out.
  std::vector<std::pair<OdGePoint3d, OdGePoint3d>> visibleEdges() const;

  void dxfOutFields(OdDbDxfFiler* filer) const override;
};
typedef OdSmartPtr<OdDbPolyFaceMesh> OdDbPolyFaceMeshPtr;
