/*
 * Draws a layout to PDF, SVG, PNG or BMP bytes, and copies the entities of a DXF file into a
 * drawing. An export settles every refusal it can before drawing, builds the whole result in one
 * byte array in memory, and only then hands it to writeWhole, so a failed drawing does not touch
 * the file. An import reads the file into a temporary drawing, checks where its entities would
 * land, copies them, scales the copies and checks the result. If that last check fails or an
 * OdError is thrown, takeBack erases the copies by the ids collected in made. Failures in both
 * pass a translated reason through the optional error pointer and return false.
 */
#include "CFxExport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QScreen>

#include <cmath>
#include <limits>
#include <vector>

#include "CFxGeometryDrag.h"
#include "CFxLayoutPicture.h"
#include "CFxSvgPicture.h"
#include "CFxWriteTarget.h"
#include "OdDbDatabase.h"
#include "OdDbEntity.h"
#include "OdDbEntityCopy.h"
#include "OdDbLayout.h"
#include "OdError.h"
#include "OdGeExtents3d.h"
#include "OdGeMatrix3d.h"

namespace {

// A count given as n fills %n in the text and picks its plural form; with -1 there is no count and
// %n stays as it is.
QString exportText(const char* text, int n = -1)
{
  return QCoreApplication::translate("CFxExport", text, nullptr, n);
}

constexpr double kMillimetresPerInch = 25.4;

// Inches are the middle step of each conversion: 50.8 millimetres give 2, and so do 192 pixels at
// 96 dpi. The division by dpi relies on ConvertUnits having raised it to at least 1.
double inInches(double value, CFxExportSettings::Units units, int dpi)
{
  switch (units) {
  case CFxExportSettings::kInches:
    return value;
  case CFxExportSettings::kMillimetres:
    return value / kMillimetresPerInch;
  case CFxExportSettings::kPixels:
    return value / dpi;
  }
  // Reached only by a value outside the enumeration, which is taken as inches already.
  return value;
}

// Paints the layout on a device of the page's pixels, the page rectangle's part of the paper.
void paintPage(QPainter& painter, const CFxLayoutPicture& layout, const CFxExportSettings& settings, bool textAsText)
{
  const int dpi = settings.GetDPI();
  const QRectF paper = CFxExportSettings::ConvertUnits(settings.GetPaperRect_mm(), CFxExportSettings::kMillimetres,
                                                       CFxExportSettings::kPixels, dpi);
  QRectF page = CFxExportSettings::ConvertUnits(settings.GetPageRect_mm(), CFxExportSettings::kMillimetres,
                                                CFxExportSettings::kPixels, dpi);
  // Both rectangles share one origin, but the device starts at the paper's corner. With the paper
  // at x = 10 mm and the page at x = 30 mm, the page begins 20 mm from the device's left edge.
  page.translate(-paper.topLeft());
  // The whole paper is filled, not just the page, because a new QImage holds undefined pixels and
  // the margins would show them.
  painter.fillRect(QRectF(QPointF(0, 0), paper.size()), Qt::white);
  CFxLayoutPicture::Options options;
  options.textAsText = textAsText;
  // The intersection keeps the drawing on the paper; a page lying wholly beside it leaves an empty
  // rectangle.
  layout.Paint(painter, page.intersected(QRectF(QPointF(0, 0), paper.size())), options);
}

// Writes bytes into the file whole, or leaves what is there; what is no regular file (a FIFO, a
// device, a folder) is refused as a save refuses it, not replaced.
bool writeWhole(const QString& fileName, const QByteArray& bytes, QString* error)
{
  // The file opened is the path Resolve gives, while the messages keep the name the caller passed.
  QString path, reason;
  if (!CFxWriteTarget::Resolve(fileName, path, reason)) {
    if (error)
      *error = exportText("%1 cannot be written: %2").arg(fileName, reason);
    return false;
  }
  // QSaveFile writes to a temporary file and puts it in place at commit. A failed open or a short
  // write never reaches commit, so the old content stays.
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
    return true;
  if (error)
    *error = exportText("%1 cannot be written: %2").arg(fileName, file.errorString());
  return false;
}

// The largest coordinate an import may give: half the largest double, so that what the
// program works out from two points (their midpoint, the extents' size, a zoom's centre) stays a
// number too.
constexpr double kLargestCoordinate = std::numeric_limits<double>::max() / 2;

bool heldCoordinate(double value)
{
  return std::isfinite(value) && std::fabs(value) <= kLargestCoordinate;
}

// Whether at + scale x point is a point of coordinates the drawing holds.
bool heldAfter(const OdGePoint3d& point, const OdGePoint3d& at, double scale)
{
  // A product too large for a double becomes infinity, which heldCoordinate refuses, so overflow
  // needs no test of its own: x = 1e308 at scale 10 is refused here.
  return heldCoordinate(at.x + scale * point.x) && heldCoordinate(at.y + scale * point.y) &&
         heldCoordinate(at.z + scale * point.z);
}

// Erases what an import made before it was refused.
void takeBack(const std::vector<OdDbObjectId>& made)
{
  // An id that opens no object is passed over, so the list may hold entities that are already
  // gone.
  for (const OdDbObjectId& id : made) {
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    if (!object.isNull())
      object->erase();
  }
}

// The result is false in every case, so a caller can report and leave in one return statement; a
// null error drops the text.
bool fail(QString* error, const QString& text)
{
  if (error)
    *error = text;
  return false;
}

} // namespace

// Paper and page stay empty until they are set, and Export refuses an empty paper because its
// sides round to 0 pixels.
CFxExportSettings::CFxExportSettings(const OdDbObjectId& layoutId, const QString& fileName)
  : m_layoutId(layoutId), m_fileName(fileName)
{
}

// Zero and negative values become 1, so no later conversion divides by zero.
void CFxExportSettings::SetDPI(int dpi)
{
  m_dpi = dpi < 1 ? 1 : dpi;
}

// Goes from the first unit to inches and from there to the second, so each unit needs only its
// relation to the inch. For example, 210 mm at 96 dpi is 8.268 inches, or about 793.7 pixels;
// nothing is rounded here.
double CFxExportSettings::ConvertUnits(double value, Units from, Units to, int dpi)
{
  // The function is static and may get a dpi that never went through SetDPI, so the limit is
  // applied again.
  if (dpi < 1)
    dpi = 1;
  const double inches = inInches(value, from, dpi);
  switch (to) {
  case kInches:
    return inches;
  case kMillimetres:
    return inches * kMillimetresPerInch;
  case kPixels:
    return inches * dpi;
  }
  return inches;
}

// All units share the same zero, so the corner converts by the same factor as the width and
// height.
QRectF CFxExportSettings::ConvertUnits(const QRectF& rect, Units from, Units to, int dpi)
{
  return QRectF(ConvertUnits(rect.x(), from, to, dpi), ConvertUnits(rect.y(), from, to, dpi),
                ConvertUnits(rect.width(), from, to, dpi), ConvertUnits(rect.height(), from, to, dpi));
}

// Spaces, case and one leading dot do not matter: " .PDF" becomes "pdf". Only one dot is dropped,
// so "..pdf" gives kNoFormat.
CFxExport::Format CFxExport::GetFormatByExtension(const QString& extension)
{
  QString name = extension.trimmed().toLower();
  if (name.startsWith(QLatin1Char('.')))
    name.remove(0, 1);
  if (name == QLatin1String("pdf"))
    return kPdf;
  if (name == QLatin1String("svg"))
    return kSvg;
  if (name == QLatin1String("png"))
    return kPng;
  if (name == QLatin1String("bmp"))
    return kBmp;
  return kNoFormat;
}

int CFxExport::GetScreen()
{
  // primaryScreen needs a QGuiApplication. A console program, or a call before the application
  // object exists, fails this cast and gets 96.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      const int dpi = qRound(screen->logicalDotsPerInch());
      // A resolution that rounds to zero or less would be useless as a divisor, so it falls
      // through to 96 as well.
      if (dpi > 0)
        return dpi;
    }
  return 96;
}

bool CFxExport::Export(Format format, const CFxExportSettings& settings, QString* error)
{
  const QString& fileName = settings.FileName();
  if (format == kNoFormat)
    return fail(error, exportText("No export format was given for %1.").arg(fileName));
  if (fileName.isEmpty())
    return fail(error, exportText("No file name was given to export to."));
  // Refused before the page is drawn; the write asks again.
  QString target, reason;
  if (!CFxWriteTarget::Resolve(fileName, target, reason))
    return fail(error, exportText("%1 cannot be written: %2").arg(fileName, reason));
  const QRectF paper = CFxExportSettings::ConvertUnits(settings.GetPaperRect_mm(), CFxExportSettings::kMillimetres,
                                                       CFxExportSettings::kPixels, settings.GetDPI());
  // Pixels are whole: A4 at 300 dpi comes to 2480.3 x 3507.9 and is exported as 2480 x 3508.
  const double width = std::round(paper.width()), height = std::round(paper.height());
  // The condition is written as a negated "within range" so that a NaN side, which fails each
  // comparison, is refused too. It must come before the conversion to int below, which is
  // undefined for values an int cannot hold.
  if (!(width >= 1 && height >= 1 && width <= kMaxPageSide && height <= kMaxPageSide))
    return fail(error, exportText("A page of %1 x %2 pixels cannot be exported: each side must be from 1 to %3 pixels.")
                           .arg(width)
                           .arg(height)
                           .arg(kMaxPageSide));
  OdDbObjectId block;
  OdDbDatabase* database = settings.LayoutId().database();
  {
    // Only the block's id leaves this scope, so the layout object is released before the drawing
    // starts.
    OdDbLayoutPtr layout = OdDbLayout::cast(settings.LayoutId().openObject());
    if (layout.isNull() || !database)
      return fail(error, exportText("The layout to export is gone."));
    block = layout->getBlockTableRecordId();
  }
  QByteArray bytes;
  // The catches below turn engine errors and exhausted memory into a refusal; both return before
  // writeWhole, leaving the target file alone.
  try {
    const CFxLayoutPicture layout(database, block);
    const QSize pixels{ int(width), int(height) };
    switch (format) {
    case kPdf: {
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      QPdfWriter pdf(&buffer);
      pdf.setTitle(QFileInfo(fileName).completeBaseName());
      pdf.setCreator(QCoreApplication::applicationName());
      // paintPage works in pixels at the settings' DPI, so the writer must count in the same unit
      // or the drawing would not match the page's size.
      pdf.setResolution(settings.GetDPI());
      // Portrait keeps width and height as the paper rectangle gives them, so a landscape page is
      // simply a wider rectangle. Without margins the painter's origin is the paper's corner, as
      // paintPage expects.
      pdf.setPageLayout(QPageLayout(QPageSize(settings.GetPaperRect_mm().size(), QPageSize::Millimeter),
                                    QPageLayout::Portrait, QMarginsF()));
      QPainter painter;
      if (!painter.begin(&pdf))
        return fail(error, exportText("%1 cannot be written: the PDF page cannot be drawn.").arg(fileName));
      paintPage(painter, layout, settings, true);
      // The writer puts the end of the document into the buffer when painting ends, so bytes is
      // complete only after this.
      painter.end();
      break;
    }
    case kSvg: {
      CFxSvgPicture picture(&bytes, pixels, QFileInfo(fileName).completeBaseName());
      QPainter painter;
      if (!painter.begin(&picture))
        return fail(error, exportText("%1 cannot be written: the picture cannot be drawn.").arg(fileName));
      paintPage(painter, layout, settings, false);
      // Here the result of end is tested too, so a picture that cannot be finished is refused
      // before the file is written.
      if (!painter.end())
        return fail(error, exportText("%1 cannot be written: the picture cannot be drawn.").arg(fileName));
      break;
    }
    case kPng:
    case kBmp: {
      // At 4 bytes a pixel the largest page, 16384 x 16384, needs 1 GiB. QImage answers a failed
      // allocation with a null image rather than an exception, hence the test that follows.
      QImage image(pixels, QImage::Format_RGB32);
      if (image.isNull())
        return fail(error, exportText("%1 cannot be written: there is no memory for an image of %2 x %3 pixels.")
                               .arg(fileName)
                               .arg(pixels.width())
                               .arg(pixels.height()));
      // Image files keep their resolution per metre and an inch is 0.0254 m: 96 dpi becomes 3780.
      image.setDotsPerMeterX(qRound(settings.GetDPI() / 0.0254));
      image.setDotsPerMeterY(qRound(settings.GetDPI() / 0.0254));
      {
        // The inner scope ends the painter before the image is saved, so all drawing has reached
        // the pixels.
        QPainter painter(&image);
        paintPage(painter, layout, settings, false);
      }
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      if (!image.save(&buffer, format == kPng ? "PNG" : "BMP"))
        return fail(error, exportText("%1 cannot be written: the image cannot be encoded.").arg(fileName));
      break;
    }
    case kNoFormat:
      break;
    }
  } catch (const OdError& e) {
    return fail(error, exportText("%1 cannot be written: %2").arg(fileName, e.description().qstr()));
  } catch (const std::bad_alloc&) {
    return fail(error, exportText("%1 cannot be written: there is not enough memory.").arg(fileName));
  }
  return writeWhole(fileName, bytes, error);
}

// Nothing is checked here; Import tests the target, the format and the scale when it runs.
CFxImportInfo::CFxImportInfo(OdDbDatabase* target, const QString& fileName, double scale)
  : m_target(target), m_fileName(fileName), m_scale(scale)
{
}

// Goes by the text after the last dot, in any case: "plan.v2.DXF" is kDxf. The file itself is not
// opened.
CFxImportInfo::Format CFxImportInfo::GetFormat() const
{
  return QFileInfo(m_fileName).suffix().compare(QLatin1String("dxf"), Qt::CaseInsensitive) == 0 ? kDxf
                                                                                                : kUnknownFormat;
}

bool CFxImport::Import(const CFxImportInfo& info, QString* error, int* leftOut)
{
  // Cleared first and set again only on success, so a refused import reports 0 left out.
  if (leftOut)
    *leftOut = 0;
  OdDbDatabase* target = info.Target();
  if (!target)
    return fail(error, exportText("There is no drawing to import into."));
  if (info.GetFormat() != CFxImportInfo::kDxf)
    return fail(error, exportText("%1 is not a DXF file: only DXF files are imported.").arg(info.FileName()));
  const double scale = info.Scale();
  if (!std::isfinite(scale) || scale <= 0)
    return fail(error, exportText("%1 is not a scale: it must be a number above zero.").arg(scale));
  const OdGePoint3d at = info.InsertionPoint();
  if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z))
    return fail(error, exportText("The insertion point is not a point of numbers."));
  // The ids read below name entities of this temporary drawing, so it is held until the function
  // returns.
  OdDbDatabasePtr drawing;
  std::vector<OdDbObjectId> ids;
  QString reason;
  if (!CFxGeometryDrag::ReadTemporaryDrawing(info.FileName(), drawing, ids, reason))
    return fail(error, exportText("%1 cannot be imported: %2").arg(info.FileName(), reason));
  // The move that brings the file's origin to the insertion point. The copy applies it at the
  // original size, and scaling follows separately.
  const OdGeVector3d by = at - OdGePoint3d::kOrigin;
  if (!CFxGeometryDrag::CopyStaysInProportion(drawing.get(), ids, by, reason))
    return fail(error, exportText("%1 is not imported: %2").arg(info.FileName(), reason));
  // Where the entities land, at + scale x where they are, must be coordinates a drawing holds:
  // a copy beyond them would be saved as a file that cannot be read back.
  for (const OdDbObjectId& id : ids) {
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
    OdGeExtents3d extents;
    // An entity without usable extents cannot be judged and is let through.
    if (entity.isNull() || entity->getGeomExtents(extents) != eOk || !extents.isValidExtents())
      continue;
    // Two opposite corners are enough: the scale is above zero, so the scaled box still has these
    // as its smallest and largest points.
    for (const OdGePoint3d& corner : { extents.minPoint(), extents.maxPoint() })
      if (!heldAfter(corner, at, scale))
        return fail(error, exportText("%1 is not imported: at the insertion point %2,%3,%4 and the scale %5 its "
                                      "entities would lie beyond the largest coordinates a drawing holds.")
                               .arg(info.FileName())
                               .arg(at.x)
                               .arg(at.y)
                               .arg(at.z)
                               .arg(scale));
  }
  std::vector<OdDbObjectId> made;
  try {
    // The count starts with what the copy left out; entities that fail to scale are added to it
    // below.
    int left = OdDbEntityCopy::copy(target, ids, by, &made);
    // At a scale of exactly 1 the copy's move was the whole placement, and entities that cannot be
    // scaled may stay.
    if (scale != 1.0) {
      // About the insertion point in three steps, each of coordinates the drawing holds: the
      // one matrix of a scaling about a far point overflows where its result does not.
      const OdGeMatrix3d steps[] = { OdGeMatrix3d::translation(-by), OdGeMatrix3d::scaling(scale),
                                     OdGeMatrix3d::translation(by) };
      for (const OdDbObjectId& id : made) {
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite));
        if (entity.isNull())
          continue;
        // What cannot be scaled would stand at the wrong size among the rest: it goes.
        bool scaled = true;
        // With the insertion point at x = 100 and scale 2, a point at x = 5 was copied to 105 and
        // goes to 5, 10 and 110, which is 100 + 2 x 5. After a failed step the remaining ones are
        // skipped.
        for (const OdGeMatrix3d& step : steps)
          scaled = scaled && entity->transformBy(step) == eOk;
        if (!scaled) {
          entity->erase();
          ++left;
        }
      }
    }
    int added = 0;
    bool beyond = false;
    // Looks at the copies as they really stand after scaling, since the earlier check only worked
    // from the extents in the file. Only ids that still open count as added.
    for (const OdDbObjectId& id : made) {
      OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
      if (entity.isNull())
        continue;
      ++added;
      OdGeExtents3d extents;
      // The origin and a scale of 1 make heldAfter test the corner unchanged.
      if (entity->getGeomExtents(extents) == eOk && extents.isValidExtents())
        beyond = beyond || !heldAfter(extents.minPoint(), OdGePoint3d::kOrigin, 1.0) ||
                 !heldAfter(extents.maxPoint(), OdGePoint3d::kOrigin, 1.0);
    }
    // A file without entities is no failure: with ids empty, an added count of 0 passes.
    if (beyond || (added == 0 && !ids.empty())) {
      takeBack(made);
      if (beyond)
        return fail(error, exportText("%1 is not imported: scaled by %2 its entities would lie beyond the largest "
                                      "coordinates a drawing holds.")
                               .arg(info.FileName())
                               .arg(scale));
      return fail(error, exportText("%1 is not imported: none of its %n entities can be added at the scale %2.", int(ids.size()))
                             .arg(info.FileName())
                             .arg(scale));
    }
    if (leftOut)
      *leftOut = left;
  } catch (const OdError& e) {
    // The list is declared outside the try block so that the ids it holds can still be taken back
    // here.
    takeBack(made);
    return fail(error, exportText("%1 cannot be imported: %2").arg(info.FileName(), e.description().qstr()));
  }
  return true;
}
