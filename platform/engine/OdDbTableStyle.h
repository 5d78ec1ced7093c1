#pragma once
// A table style (kept in the "ACAD_TABLESTYLE" dictionary under its name): description, flow
// direction, cell margins, which rows are shown, and the text style and height of the cells.
#include "OdDbObject.h"

class OdDbTableStyle : public OdDbObject
{
public:
  ODRX_DECLARE_MEMBERS(OdDbTableStyle);
  OdDbTableStyle();

  // The name of the style every drawing can have: "Standard".
  static const OdString& standardStr();

  // The style's name, which is its key in the table-style dictionary.
  OdString getName() const;
  void setName(const OdString& name);
  OdString description() const { return m_description; }
  void setDescription(const OdString& description);
  // 0: rows go down, 1: rows go up.
  OdInt16 flowDirection() const { return m_flowDirection; }
  void setFlowDirection(OdInt16 direction);
  double horzCellMargin() const { return m_horzMargin; }
  void setHorzCellMargin(double margin);   // OdError(eInvalidInput) when negative
  double vertCellMargin() const { return m_vertMargin; }
  void setVertCellMargin(double margin);   // OdError(eInvalidInput) when negative
  bool isTitleSuppressed() const { return m_titleSuppressed; }
  void suppressTitleRow(bool suppress);
  bool isHeaderSuppressed() const { return m_headerSuppressed; }
  void suppressHeaderRow(bool suppress);
  OdDbObjectId textStyle() const { return m_textStyle; }
  void setTextStyle(const OdDbObjectId& style);
  double textHeight() const { return m_textHeight; }
  void setTextHeight(double height);       // OdError(eInvalidInput) unless > 0

  // The drawing's defaults: its current text style, and height and margins for its units
  // (MEASUREMENT 0: inches, else millimetres).
  void setDatabaseDefaults(OdDbDatabase* db);

  // Adds the style to the table-style dictionary of the database under its name (a style of
  // that name must not be there yet: OdError(eDuplicateKey)); returns its id.
  OdDbObjectId postTableStyleToDb(OdDbDatabase* db, const OdString& styleName);

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;

private:
  OdString m_name;
  OdString m_description;
  OdInt16 m_flowDirection = 0;
  OdInt16 m_flags = 0;
  double m_horzMargin = 0.06;
  double m_vertMargin = 0.06;
  bool m_titleSuppressed = false;
  bool m_headerSuppressed = false;
  OdDbObjectId m_textStyle;
  double m_textHeight = 0.18;
  bool m_textHeightRead = false;  // while reading DXF: the first cell height is kept
};

typedef OdSmartPtr<OdDbTableStyle> OdDbTableStylePtr;
