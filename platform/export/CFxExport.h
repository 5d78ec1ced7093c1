#pragma once
// The exchange of a drawing with files of other programs' formats.
//
// CFxExport writes a layout of a drawing as a page: a PDF page, an SVG picture, or a PNG or
// BMP image, the page's size and resolution given by CFxExportSettings. What is drawn is the
// layout as the clipboard's pictures show it (CFxLayoutPicture): fitted into the page, white
// paper. The file is written whole or not at all: a file already there keeps its content when
// the export fails.
//
// CFxImport adds the entities of a DXF file's model space to a drawing, at an insertion point
// and scaled about it, as a paste of the same drawing would (what a layer, style or block needs
// comes with it).
#include <QRectF>
#include <QString>

#include "OdDbObjectId.h"
#include "OdGePoint3d.h"

class OdDbDatabase;

class CFxExportSettings
{
public:
  // Units of lengths on paper: inches, millimetres, pixels (the plot settings' paper units).
  enum Units { kInches = 0, kMillimetres = 1, kPixels = 2 };

  // The layout (an OdDbLayout's id) of the drawing written, and the file written.
  CFxExportSettings(const OdDbObjectId& layoutId, const QString& fileName);

  const OdDbObjectId& LayoutId() const { return m_layoutId; }
  const QString& FileName() const { return m_fileName; }
  // Dots per inch of the page (96 until set; values below 1 are taken as 1).
  void SetDPI(int dpi);
  int GetDPI() const { return m_dpi; }
  // The paper, and the part of it drawn on, in millimetres.
  void SetPaperRect_mm(const QRectF& paper) { m_paper = paper; }
  const QRectF& GetPaperRect_mm() const { return m_paper; }
  void SetPageRect_mm(const QRectF& page) { m_page = page; }
  const QRectF& GetPageRect_mm() const { return m_page; }

  // A length or a rectangle in other units, at dpi dots per inch.
  static double ConvertUnits(double value, Units from, Units to, int dpi);
  static QRectF ConvertUnits(const QRectF& rect, Units from, Units to, int dpi);

private:
  OdDbObjectId m_layoutId;
  QString m_fileName;
  int m_dpi = 96;
  QRectF m_paper;
  QRectF m_page;
};

class CFxExport
{
public:
  enum Format { kNoFormat = -1, kPdf = 0, kSvg = 1, kPng = 2, kBmp = 3 };
  // Pages larger than this many pixels on either side are not written.
  static constexpr int kMaxPageSide = 16384;

  // The format of an extension ("pdf", ".PDF"); kNoFormat for one this library does not write.
  static Format GetFormatByExtension(const QString& extension);
  // The screen's resolution in dots per inch (96 without a screen).
  static int GetScreen();
  // Writes the layout the settings name into their file in the format; false, with the reason
  // in error (translated) and the file as it was, when it cannot.
  static bool Export(Format format, const CFxExportSettings& settings, QString* error = nullptr);
};

class CFxImportInfo
{
public:
  // The import formats; kUnknownFormat for a file this library does not read.
  enum Format { kDxf = 0, kUnknownFormat = 3 };

  // What is imported into which drawing: the file's entities scaled by scale.
  CFxImportInfo(OdDbDatabase* target, const QString& fileName, double scale);

  OdDbDatabase* Target() const { return m_target; }
  const QString& FileName() const { return m_fileName; }
  double Scale() const { return m_scale; }
  // Where the file's origin lands in the drawing (the drawing's origin until set).
  void SetInsertionPoint(const OdGePoint3d& point) { m_at = point; }
  const OdGePoint3d& InsertionPoint() const { return m_at; }
  // The format, by the file name's extension.
  Format GetFormat() const;

private:
  OdDbDatabase* m_target;
  QString m_fileName;
  double m_scale;
  OdGePoint3d m_at;
};

class CFxImport
{
public:
  // The entities of the file's model space copied into the target's current space; false,
  // with the reason in error (translated) and nothing added, when the file cannot be read,
  // holds more than a paste would take, the scale is not a number above zero, the entities
  // would land beyond the largest coordinates a drawing holds (half the largest double), or
  // none of them can be added. Entities of kinds that cannot be copied, or scaled when the
  // scale is not 1, are left out and counted in leftOut.
  static bool Import(const CFxImportInfo& info, QString* error = nullptr, int* leftOut = nullptr);
};
