/*
 * Holds what a layer adds to a symbol table record. Frozen and locked are bits of the inherited
 * flag word, while off and plottable are fields of their own. Getters read the fields directly;
 * setters are defined elsewhere because they must first check that the record is open for write. A
 * new record is on, plottable, of colour 7 and without a true colour.
 */
#pragma once
// A layer: colour, linetype, lineweight, on/off, frozen, locked, plottable.
#include "OdDbSymbolTableRecord.h"

class OdDbLayerTableRecord : public OdDbSymbolTableRecord
{
public:
  ODRX_DECLARE_MEMBERS(OdDbLayerTableRecord);
  OdDbLayerTableRecord();

  bool isFrozen() const { return (m_flags & 1) != 0; }
  void setIsFrozen(bool frozen);
  bool isLocked() const { return (m_flags & 4) != 0; }
  void setIsLocked(bool locked);
  bool isOff() const { return m_off; }
  void setIsOff(bool off);
  bool isPlottable() const { return m_plottable; }
  void setIsPlottable(bool plottable);
  // Colour index 1..255 (always positive here; "off" is its own flag).
  OdInt16 colorIndex() const { return m_color; }
  void setColorIndex(OdInt16 color);
  // 0x00RRGGBB, or -1 when the layer has only an index colour.
  OdInt32 trueColor() const { return m_trueColor; }
  void setTrueColor(OdInt32 rgb);
  OdDbObjectId linetypeObjectId() const { return m_linetype; }
  void setLinetypeObjectId(const OdDbObjectId& id);
  OdDb::LineWeight lineWeight() const { return m_lineWeight; }
  void setLineWeight(OdDb::LineWeight weight);
  OdDbObjectId plotStyleNameId() const { return m_plotStyle; }
  void setPlotStyleName(const OdDbObjectId& id);

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;

protected:
  const char* recordSubclass() const override { return "AcDbLayerTableRecord"; }

private:
  OdInt16 m_color = 7;
  // Lies outside the 24-bit colour range, so that 0, black, remains a usable true colour.
  OdInt32 m_trueColor = -1;
  // Kept apart from the colour, so switching a layer off and on again does not disturb its colour
  // index.
  bool m_off = false;
  bool m_plottable = true;
  OdDbObjectId m_linetype;
  OdDb::LineWeight m_lineWeight = OdDb::kLnWtByLwDefault;
  OdDbObjectId m_plotStyle;
  // Has no accessor in this class; the filers alone read and write it, which carries it through a
  // save and load.
  OdDbObjectId m_material;
};

typedef OdSmartPtr<OdDbLayerTableRecord> OdDbLayerTableRecordPtr;
