/*
 * Holds a text style's own settings together with the fonts found for it. The settings are what
 * the filers read and write; the placed fonts are a cache that only the OdDbTextStyleFonts
 * functions fill and read, as friends. The cache is not filed, so it has to be filled again after
 * a style is read.
 */
#pragma once
// A text style: font files, fixed height, width factor, oblique angle.
#include "OdDbSymbolTableRecord.h"

class OdDbHostAppServices;
class OdDbTextStyleTableRecord;
namespace OdDbTextStyleFonts {
// A friend declaration with a qualified name needs the function declared beforehand, hence these
// four ahead of the class.
void place(OdDbTextStyleTableRecord* style, OdDbHostAppServices* host);
OdString drawnFont(const OdDbTextStyleTableRecord* style);
OdString drawnBigFont(const OdDbTextStyleTableRecord* style);
int drawnFace(const OdDbTextStyleTableRecord* style);
}

class OdDbTextStyleTableRecord : public OdDbSymbolTableRecord
{
public:
  ODRX_DECLARE_MEMBERS(OdDbTextStyleTableRecord);
  OdDbTextStyleTableRecord();

  // This flag and isVertical live in m_flags, apart from m_genFlags: the value 4 means vertical
  // there but upside down in flagBits.
  bool isShapeFile() const { return (m_flags & 1) != 0; }
  void setIsShapeFile(bool shape);
  bool isVertical() const { return (m_flags & 4) != 0; }
  void setIsVertical(bool vertical);
  double textSize() const { return m_textSize; }
  void setTextSize(double size);
  double xScale() const { return m_xScale; }
  void setXScale(double scale);
  double obliquingAngle() const { return m_oblique; }
  void setObliquingAngle(double angle);
  OdInt16 flagBits() const { return m_genFlags; }   // 2 backward, 4 upside down
  void setFlagBits(OdInt16 bits);
  double priorSize() const { return m_priorSize; }
  void setPriorSize(double size);
  OdString fileName() const { return m_fileName; }
  void setFileName(const OdString& name);
  OdString bigFontFileName() const { return m_bigFont; }
  void setBigFontFileName(const OdString& name);

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;

protected:
  const char* recordSubclass() const override { return "AcDbTextStyleTableRecord"; }

private:
  double m_textSize = 0.0;
  double m_xScale = 1.0;
  double m_oblique = 0.0;   // radians
  OdInt16 m_genFlags = 0;
  double m_priorSize = 2.5;
  OdString m_fileName;
  OdString m_bigFont;
  // The fonts as the host services placed them (OdDbTextStyleFonts), until a font name changes.
  friend void OdDbTextStyleFonts::place(OdDbTextStyleTableRecord*, OdDbHostAppServices*);
  friend OdString OdDbTextStyleFonts::drawnFont(const OdDbTextStyleTableRecord*);
  friend OdString OdDbTextStyleFonts::drawnBigFont(const OdDbTextStyleTableRecord*);
  friend int OdDbTextStyleFonts::drawnFace(const OdDbTextStyleTableRecord*);
  // While this is false, drawnFont and drawnBigFont give the style's own names and drawnFace gives
  // 0, whatever the three fields below hold. Code that changes m_fileName or m_bigFont must clear
  // it.
  bool m_fontsPlaced = false;
  OdString m_drawnFont;
  OdString m_drawnBigFont;
  int m_drawnFace = 0;   // the face of a collection file the drawn font is set in
};

typedef OdSmartPtr<OdDbTextStyleTableRecord> OdDbTextStyleTableRecordPtr;
