/*
 * Turns a drawing database into the forms a clipboard copy offers: DXF text, an SVG picture and a
 * PNG picture. CopyToMimeData runs the whole path: WriteDxf comes first because a copy without the
 * DXF fails altogether, then DrawPictures, whose failure costs only the pictures. Both helpers are
 * static, keep nothing between calls and turn OdError and std::bad_alloc into false.
 */
#include "CFxOleServer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QMimeData>
#include <QPainter>

#include "CFxLayoutPicture.h"
#include "CFxSvgPicture.h"
#include "OdDbDatabase.h"
#include "OdError.h"
#include "OdMemoryStream.h"

const QString& CFxOleServer::DxfType()
{
  static const QString type = QStringLiteral("image/vnd.dxf");
  return type;
}

const QString& CFxOleServer::SvgType()
{
  static const QString type = QStringLiteral("image/svg+xml");
  return type;
}

const QString& CFxOleServer::PngType()
{
  static const QString type = QStringLiteral("image/png");
  return type;
}

CFxOleServer* CFxOleServer::Register()
{
  return new CFxOleServer();
}

void CFxOleServer::Revoke(CFxOleServer* server)
{
  delete server;
}

bool CFxOleServer::WriteDxf(OdDbDatabase* database, QByteArray& dxf)
{
  if (!database)
    return false;
  try {
    OdMemoryStreamPtr stream = OdMemoryStream::createNew();
    database->writeFile(stream.get(), OdDb::kDxf, OdDb::vAC24, false, 16);
    dxf = stream->data();
    return !dxf.isEmpty();
  } catch (const OdError&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool CFxOleServer::DrawPictures(OdDbDatabase* database, int width, int height, QByteArray* svg, QByteArray* png)
{
  // The sides are checked before pixels are allocated: at 16384 x 16384 and 4 bytes a pixel, the
  // PNG's image alone takes 1 GiB.
  if (!database || width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide)
    return false;
  try {
    const CFxLayoutPicture layout(database);
    if (!layout.IsDrawn())
      return false;
    const QRectF area(0, 0, width, height);
    if (svg) {
      // Written in the picture's pixels, which other programs show at width x height.
      CFxSvgPicture picture(svg, QSize(width, height), QCoreApplication::translate("CFxOleServer", "Drawing"));
      QPainter painter;
      if (!painter.begin(&picture))
        return false;
      layout.Paint(painter, area);
      if (!painter.end())
        return false;
    }
    if (png) {
      QImage image(width, height, QImage::Format_RGB32);
      // QImage reports a failed allocation by being null, not by throwing, so the handlers below
      // would miss it.
      if (image.isNull())
        return false;
      {
        // The block ends this painter before save() reads the image.
        QPainter painter(&image);
        layout.Paint(painter, area);
      }
      QBuffer buffer(png);
      buffer.open(QIODevice::WriteOnly);
      if (!image.save(&buffer, "PNG"))
        return false;
    }
    return true;
  } catch (const OdError&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool CFxOleServer::CopyToMimeData(QMimeData* data, const OdDbDatabasePtr& database, int width, int height)
{
  QByteArray dxf;
  if (!data || !WriteDxf(database.get(), dxf))
    return false;
  QByteArray svg, png;
  // The SVG may already be filled when the PNG fails, so the result decides, not whether the
  // arrays hold bytes.
  const bool drawn = DrawPictures(database.get(), width, height, &svg, &png);
  data->setData(DxfType(), dxf);
  // A drawing that cannot be drawn goes without pictures rather than with empty ones, which
  // other programs paste as broken pictures.
  if (drawn) {
    data->setData(SvgType(), svg);
    data->setData(PngType(), png);
  }
  return true;
}
