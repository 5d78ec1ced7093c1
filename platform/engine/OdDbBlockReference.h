#pragma once
// A reference to a block (INSERT): where, how scaled and rotated, with its attributes.
#include "OdDbEntity.h"
#include "OdGeMatrix3d.h"

#include <vector>

class OdDbAttribute;
class OdDbBlockWalk;

class OdDbBlockReference : public OdDbEntity
{
public:
  ODRX_DECLARE_MEMBERS(OdDbBlockReference);
  OdDbBlockReference();

  OdDbObjectId blockTableRecord() const { return m_block; }
  void setBlockTableRecord(const OdDbObjectId& block);
  OdGePoint3d position() const { return m_position; }
  void setPosition(const OdGePoint3d& p);
  OdGeVector3d scaleFactors() const { return m_scale; }
  void setScaleFactors(const OdGeVector3d& scale);   // OdError(eInvalidInput) for a zero factor
  double rotation() const { return m_rotation; }
  // An array of copies (a multiple insert): columns and rows, at least 1 each, and their
  // spacing along the reference's own x and y, read from the tags the file gives.
  int columnCount() const;
  int rowCount() const;
  double columnSpacing() const;
  double rowSpacing() const;
  void setRotation(double radians);
  OdGeVector3d normal() const { return m_normal; }
  void setNormal(const OdGeVector3d& n);

  // Appends an attribute (the reference must be in a database).
  OdDbObjectId appendAttribute(OdDbAttribute* attribute);
  const std::vector<OdDbObjectId>& attributeIds() const { return m_attributes; }
  // The reference's sequence end (null when it has none); with make, one is made for it when it
  // has none (the reference must be open for write and in a database).
  OdDbObjectId sequenceEndId(bool make = false);

  // The name the file gave while the block is not known yet (forward references).
  OdString pendingBlockName() const { return m_pendingName; }
  void resolvePendingBlock();

  // A point of the block in world coordinates (normal along z).
  OdGePoint3d blockToWorld(const OdGePoint3d& p, const OdGePoint3d& base) const;
  // The same as a matrix, with the block's own base point: block coordinates to those of the
  // space that holds the reference.
  OdGeMatrix3d blockTransform() const;

  void subEntityIds(std::vector<OdDbObjectId>& ids) const override;
  bool appendSubEntityId(const OdDbObjectId& id) override;
  bool setSeqEndId(const OdDbObjectId& id) override;
  // For a copy made outside any drawing (clone): forgets the attributes of the entity it was copied
  // from, and their SEQEND, so that the copy's own can be appended.
  void clearSubEntityIds();
  void subErase(bool erasing) override;

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  OdResult transformBy(const OdGeMatrix3d& xform) override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;
  // Adds the extents of an entity (a reference with its nested blocks) under the transform,
  // within the bounds of the walk: the walks of a whole space share one.
  static void addExtentsOf(OdDbBlockWalk& walk, const OdDbEntity* entity, const OdGeMatrix3d& toWorld,
                           OdGeExtents3d& extents);

private:
  OdDbObjectId m_block;
  OdString m_pendingName;
  OdGePoint3d m_position{0, 0, 0};
  OdGeVector3d m_scale{1, 1, 1};
  double m_rotation = 0.0;
  OdGeVector3d m_normal{0, 0, 1};
  std::vector<OdDbObjectId> m_attributes;
  OdDbObjectId m_seqEnd;
};

typedef OdSmartPtr<OdDbBlockReference> OdDbBlockReferencePtr;
