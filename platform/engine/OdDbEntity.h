#pragma once
// The base of everything drawn: layer, linetype, colour, lineweight, visibility.
#include "OdDbObject.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"

#include <vector>

class OdGeExtents3d;
class OdGeMatrix3d;

class OdDbEntity : public OdDbObject
{
public:
  ODRX_DECLARE_MEMBERS(OdDbEntity);

  OdDbObjectId blockId() const { return ownerId(); }

  OdDbObjectId layerId() const { return m_layer; }
  OdString layer() const;
  void setLayer(const OdDbObjectId& layerId);
  // OdError(eKeyNotFound) when the drawing has no such layer.
  void setLayer(const OdString& layerName);
  OdDbObjectId linetypeId() const { return m_linetype; }
  OdString linetype() const;
  void setLinetype(const OdDbObjectId& linetypeId);
  void setLinetype(const OdString& linetypeName);
  // Colour index: 0 ByBlock, 1..255, 256 ByLayer.
  OdInt16 colorIndex() const { return m_color; }
  void setColorIndex(OdInt16 color);
  // 0x00RRGGBB, or -1 when the entity has only an index colour.
  OdInt32 trueColor() const { return m_trueColor; }
  void setTrueColor(OdInt32 rgb);
  OdDb::LineWeight lineWeight() const { return m_lineWeight; }
  void setLineWeight(OdDb::LineWeight weight);
  double linetypeScale() const { return m_ltScale; }
  void setLinetypeScale(double scale);
  OdDb::Visibility visibility() const { return m_invisible ? OdDb::kInvisible : OdDb::kVisible; }
  void setVisibility(OdDb::Visibility visibility);
  OdDbObjectId plotStyleNameId() const { return m_plotStyle; }
  // The plot-style name by object id (group 390); the null id: the entity has none of its own.
  void setPlotStyleName(const OdDbObjectId& id);
  OdDbObjectId materialId() const { return m_material; }
  // The material by object id (group 347); the null id: the entity has none of its own.
  void setMaterial(const OdDbObjectId& id);
  // Layer, linetype, colour, ... from the drawing's current values (CLAYER, CELTYPE, ...).
  void setDatabaseDefaults(OdDbDatabase* db = nullptr);
  // Layer, linetype, colour, lineweight, linetype scale, visibility, plot style and material
  // from another entity.
  void setPropertiesFrom(const OdDbEntity* entity);

  // Objects that follow the entity in a file (vertices or attributes, then the SEQEND).
  virtual void subEntityIds(std::vector<OdDbObjectId>& ids) const;
  // For the reader: a vertex or attribute read after the entity, and its SEQEND. False when
  // the entity takes none.
  virtual bool appendSubEntityId(const OdDbObjectId& id);
  virtual bool setSeqEndId(const OdDbObjectId& id);

  // Extents in world coordinates; eInvalidExtents when the entity has none.
  virtual OdResult getGeomExtents(OdGeExtents3d& extents) const;
  // Moves, turns, mirrors or scales the entity by the matrix (open for write). eOk;
  // eCannotScaleNonUniformly when its kind cannot take the matrix's unequal scaling (a circle
  // would become an ellipse); eCannotScaleNonOrtho for a skewing matrix; eInvalidInput for a
  // singular one; eNotApplicable for a kind that cannot be transformed. Nothing changes on
  // failure.
  virtual OdResult transformBy(const OdGeMatrix3d& xform);

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;
  void subAppended() override;

protected:
  OdDbEntity();

private:
  OdDbObjectId m_layer;
  OdDbObjectId m_linetype;
  OdInt16 m_color = 256;
  OdInt32 m_trueColor = -1;
  OdDb::LineWeight m_lineWeight = OdDb::kLnWtByLayer;
  double m_ltScale = 1.0;
  bool m_invisible = false;
  OdDbObjectId m_plotStyle;
  OdDbObjectId m_material;
};

typedef OdSmartPtr<OdDbEntity> OdDbEntityPtr;
