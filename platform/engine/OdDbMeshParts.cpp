/*
 * Keeps a mesh as a list of ids of its owned parts, and files and measures it from them. The
 * append methods of both meshes narrow the kind of part they take and hand it to appendPart.
 * parts<V>() then picks the live parts of one class in list order, and extents, positions, edges
 * and the face mesh's counts are built on it. In a face mesh, vertices and face records share the
 * list, and faces name vertices by their number among the live ones.
 */
#include "OdDbMeshParts.h"
#include "OdDbPolyFaceMesh.h"
#include "OdDbPolygonMesh.h"

#include "OdDbDatabase.h"
#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"
#include "OdError.h"
#include "OdGeExtents3d.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbMeshBase, OdDbEntity)
ODDB_DXF_DEFINE_MEMBERS(OdDbPolyFaceMeshVertex, OdDbSpaceVertex, "")
ODDB_DXF_DEFINE_MEMBERS(OdDbFaceRecord, OdDbSpaceVertex, "")
ODDB_DXF_DEFINE_MEMBERS(OdDbPolygonMeshVertex, OdDbSpaceVertex, "")
ODDB_DXF_DEFINE_MEMBERS(OdDbPolyFaceMesh, OdDbMeshBase, "")
ODDB_DXF_DEFINE_MEMBERS(OdDbPolygonMesh, OdDbMeshBase, "")

// ---- Vertices -------------------------------------------------------------------------------

OdInt16 OdDbFaceRecord::getVertexAt(int corner) const
{
  if (corner < 0 || corner > 3)
    throw OdError(eInvalidIndex);
  return m_corners[corner];
}

void OdDbFaceRecord::setVertexAt(int corner, OdInt16 vertex)
{
  if (corner < 0 || corner > 3)
    throw OdError(eInvalidIndex);
  assertWriteEnabled();
  m_corners[corner] = vertex;
}

void OdDbFaceRecord::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbSpaceVertex::dwgOutFields(f);
  for (OdInt16 corner : m_corners)
    f->wrInt16(corner);
}

OdResult OdDbFaceRecord::dwgInFields(OdDbDwgFiler* f)
{
  OdDbSpaceVertex::dwgInFields(f);
  for (OdInt16& corner : m_corners)
    corner = f->rdInt16();
  return eOk;
}

void OdDbFaceRecord::dxfOutFields(OdDbDxfFiler* f) const
{
  // Goes past OdDbSpaceVertex to the entity's groups, because a face writes its own marker, point
  // and flags below.
  OdDbEntity::dxfOutFields(f);
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbFaceRecord"));
  f->wrPoint3d(10, OdGePoint3d(0.0, 0.0, 0.0));
  f->wrInt16(70, m_flags);
  // The first three corners go out even when 0, the fourth just when used: 1, 2, 3, 0 writes 71 to
  // 73.
  for (int i = 0; i < 4; ++i)
    if (m_corners[i] != 0 || i < 3)
      f->wrInt16(71 + i, m_corners[i]);
}

bool OdDbFaceRecord::dxfInField(OdDbDxfFiler* f, int code)
{
  if (code >= 71 && code <= 74)
  {
    m_corners[code - 71] = f->rdInt16();
    return true;
  }
  return OdDbSpaceVertex::dxfInField(f, code);
}

OdResult OdDbFaceRecord::getGeomExtents(OdGeExtents3d& ext) const
{
  ext = OdGeExtents3d();
  return eInvalidExtents; // a face record has no place of its own
}

OdDbPolygonMeshVertex::Vertex3dType OdDbPolygonMeshVertex::vertexType() const
{
  // Bit 16 is tested first, so flags holding both 8 and 16 read as a control vertex.
  if (m_flags & 16)
    return k3dControlVertex;
  return (m_flags & 8) ? k3dFitVertex : k3dSimpleVertex;
}

// ---- Meshes -------------------------------------------------------------------------------------

OdDbObjectId OdDbMeshBase::appendPart(OdDbSpaceVertex* vertex)
{
  if (!vertex)
    throw OdError(eNullEntityPointer);
  OdDbDatabase* db = database();
  if (!db)
    throw OdError(eNoDatabase);
  assertWriteEnabled();
  return m_fields.appendVertex(db, objectId(), vertex);
}

void OdDbMeshBase::subEntityIds(std::vector<OdDbObjectId>& ids) const { m_fields.subEntityIds(ids); }

bool OdDbMeshBase::appendSubEntityId(const OdDbObjectId& id)
{
  m_fields.vertices.push_back(id);
  return true;
}

bool OdDbMeshBase::setSeqEndId(const OdDbObjectId& id)
{
  m_fields.seqEnd = id;
  return true;
}

void OdDbMeshBase::clearSubEntityIds()
{
  // Just the ids are forgotten; the objects they name are not erased, as they belong to the mesh
  // copied from.
  assertWriteEnabled();
  m_fields.vertices.clear();
  m_fields.seqEnd = OdDbObjectId();
}

void OdDbMeshBase::subErase(bool erasing) { m_fields.setErased(erasing); }

void OdDbMeshBase::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbEntity::dwgOutFields(f);
  m_fields.dwgOut(f);
  for (OdInt16 count : m_counts)
    f->wrInt16(count);
}

OdResult OdDbMeshBase::dwgInFields(OdDbDwgFiler* f)
{
  OdDbEntity::dwgInFields(f);
  m_fields.dwgIn(f);
  for (OdInt16& count : m_counts)
    count = f->rdInt16();
  return eOk;
}

bool OdDbMeshBase::dxfInField(OdDbDxfFiler* f, int code)
{
  // Taken before the polyline fields and the entity see them, so 71 to 74 end up in m_counts.
  if (code >= 71 && code <= 74)
  {
    m_counts[code - 71] = f->rdInt16();
    return true;
  }
  return m_fields.dxfIn(f, code) || OdDbEntity::dxfInField(f, code);
}

void OdDbMeshBase::dxfOutMesh(OdDbDxfFiler* f, const char16_t* marker, OdInt16 counts[4]) const
{
  OdDbEntity::dxfOutFields(f);
  f->wrSubclassMarker(OdDbDxfFiler::marker(marker));
  f->wrInt16(66, 1);
  f->wrPoint3d(10, OdGePoint3d(0.0, 0.0, m_fields.elevation));
  if (m_fields.thickness != 0.0)
    f->wrDouble(39, m_fields.thickness);
  f->wrInt16(70, m_fields.flags);
  for (int i = 0; i < 4; ++i)
    f->wrInt16(71 + i, counts[i]);
  if (m_fields.curveType != 0)
    f->wrInt16(75, m_fields.curveType);
  if (!m_fields.normal.isEqualTo(OdGeVector3d(0, 0, 1)))
    f->wrVector3d(210, m_fields.normal);
}

OdResult OdDbMeshBase::getGeomExtents(OdGeExtents3d& ext) const
{
  ext = OdGeExtents3d();
  // Face records are skipped: their position is no point of the mesh. With no live vertex the box
  // stays invalid and eInvalidExtents is returned.
  for (const OdDbSpaceVertex* v : parts<OdDbSpaceVertex>())
    if (!dynamic_cast<const OdDbFaceRecord*>(v))
      ext.addPoint(v->position());
  return ext.isValidExtents() ? eOk : eInvalidExtents;
}

OdDbObjectId OdDbPolyFaceMesh::appendVertex(OdDbPolyFaceMeshVertex* vertex) { return appendPart(vertex); }

OdDbObjectId OdDbPolyFaceMesh::appendFaceRecord(OdDbFaceRecord* face) { return appendPart(face); }

OdInt16 OdDbPolyFaceMesh::numVertices() const { return OdInt16(parts<OdDbPolyFaceMeshVertex>().size()); }

OdInt16 OdDbPolyFaceMesh::numFaces() const { return OdInt16(parts<OdDbFaceRecord>().size()); }

std::vector<OdGePoint3d> OdDbPolyFaceMesh::vertexPositions() const
{
  // Order matters: a face's corner number n means entry n - 1 here.
  std::vector<OdGePoint3d> out;
  for (const OdDbPolyFaceMeshVertex* v : parts<OdDbPolyFaceMeshVertex>())
    out.push_back(v->position());
  return out;
}

std::vector<std::pair<OdGePoint3d, OdGePoint3d>> OdDbPolyFaceMesh::visibleEdges() const
{
  const std::vector<OdGePoint3d> points = vertexPositions();
  const auto at = [&](int number, OdGePoint3d& p) {
    // The sign just marks visibility, so it is dropped; numbers start at 1, and 0 or one past the
    // list makes the caller skip the edge.
    const std::size_t i = std::size_t(number < 0 ? -number : number);
    if (i == 0 || i > points.size())
      return false;
    p = points[i - 1];
    return true;
  };
  std::vector<std::pair<OdGePoint3d, OdGePoint3d>> edges;
  for (const OdDbFaceRecord* face : parts<OdDbFaceRecord>())
  {
    // Zero corners are dropped, so 1, 2, 3, 0 closes from 3 to 1.
    std::vector<int> corners;
    for (int c = 0; c < 4; ++c)
      if (face->getVertexAt(c) != 0)
        corners.push_back(face->getVertexAt(c));
    for (std::size_t c = 0; c < corners.size(); ++c)
    {
      const int from = corners[c], to = corners[(c + 1) % corners.size()];
      OdGePoint3d a, b;
      // A negative corner hides the edge that starts there: 1, 2, -3, 4 gives 1-2, 2-3 and 4-1.
      // With two corners the way back would repeat the same edge, so just the first is taken.
      if (from > 0 && (corners.size() > 2 || c == 0) && at(from, a) && at(to, b))
        edges.emplace_back(a, b);
    }
  }
  return edges;
}

void OdDbPolyFaceMesh::dxfOutFields(OdDbDxfFiler* f) const
{
  // Counted from the live parts, so erased ones are left out and the counts read earlier are not
  // used.
  OdInt16 counts[4] = {numVertices(), numFaces(), 0, 0};
  dxfOutMesh(f, u"AcDbPolyFaceMesh", counts);
}

OdDbObjectId OdDbPolygonMesh::appendVertex(OdDbPolygonMeshVertex* vertex, OdDbPolygonMeshVertex::Vertex3dType type)
{
  // Both type bits (8 + 16 = 24) are cleared before one is set: flags 9 made a control vertex
  // become 17. A null vertex goes on to appendPart, which raises the error.
  if (vertex && type != OdDbPolygonMeshVertex::k3dSimpleVertex)
    vertex->setVertexFlags(OdInt16((vertex->vertexFlags() & ~24) | (type == OdDbPolygonMeshVertex::k3dFitVertex ? 8 : 16)));
  return appendPart(vertex);
}

void OdDbPolygonMesh::setMSize(OdInt16 m)
{
  assertWriteEnabled();
  m_counts[0] = m;
}

void OdDbPolygonMesh::setNSize(OdInt16 n)
{
  assertWriteEnabled();
  m_counts[1] = n;
}

std::vector<OdGePoint3d> OdDbPolygonMesh::vertexPositions() const
{
  std::vector<OdGePoint3d> out;
  for (const OdDbPolygonMeshVertex* v : parts<OdDbPolygonMeshVertex>())
    if (v->vertexType() != OdDbPolygonMeshVertex::k3dControlVertex)
      out.push_back(v->position());
  return out;
}

void OdDbPolygonMesh::dxfOutFields(OdDbDxfFiler* f) const
{
  // The stored counts go out as they are; dxfOutMesh takes a non-const array, hence the copy.
  OdInt16 counts[4] = {m_counts[0], m_counts[1], m_counts[2], m_counts[3]};
  dxfOutMesh(f, u"AcDbPolygonMesh", counts);
}
