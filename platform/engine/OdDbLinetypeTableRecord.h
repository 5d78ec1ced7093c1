/*
 * Describes a linetype as a list of dashes plus the overall pattern length. The numbers beside the
 * dash fields are their DXF group codes, which the reader and writer use.
 */
#pragma once
// A linetype: description and dash pattern.
#include "OdDbSymbolTableRecord.h"

#include <vector>

class OdDbLinetypeTableRecord : public OdDbSymbolTableRecord
{
public:
  ODRX_DECLARE_MEMBERS(OdDbLinetypeTableRecord);
  OdDbLinetypeTableRecord();

  // The defaults describe a plain dot, with no style and a scale of 1.
  struct Dash
  {
    double length = 0.0;        // > 0 dash, < 0 gap, 0 dot
    // Zero means a plain element; with any other value the DXF writer adds the style, scale,
    // rotation and offsets.
    OdInt16 complexType = 0;    // 74: 2 text, 4 shape
    OdInt16 shapeNumber = 0;    // 75
    OdDbObjectId style;         // 340
    double scale = 1.0;         // 46
    double rotation = 0.0;      // 50
    double offsetX = 0.0;       // 44
    double offsetY = 0.0;       // 45
    OdString text;              // 9
  };

  OdString comments() const { return m_comments; }
  void setComments(const OdString& text);
  double patternLength() const { return m_patternLength; }
  void setPatternLength(double length);
  int numDashes() const { return static_cast<int>(m_dashes.size()); }
  void setNumDashes(int count);
  double dashLengthAt(int index) const;      // OdError_InvalidIndex outside
  void setDashLengthAt(int index, double length);
  // Refers to the record's own list, so copy it if the record may change or go away while it is in
  // use.
  const std::vector<Dash>& dashes() const { return m_dashes; }
  void setDashes(const std::vector<Dash>& dashes);

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;

protected:
  const char* recordSubclass() const override { return "AcDbLinetypeTableRecord"; }

private:
  OdString m_comments;
  // Not derived from the dashes; it changes only when set or read.
  double m_patternLength = 0.0;
  std::vector<Dash> m_dashes;
};

typedef OdSmartPtr<OdDbLinetypeTableRecord> OdDbLinetypeTableRecordPtr;
