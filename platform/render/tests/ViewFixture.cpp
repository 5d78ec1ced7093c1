/*
 * Draws a drawing into a widget and counts pixels around world points in the grabbed picture. A
 * test constructs the fixture, calls Show, takes an image with Grab and passes it to Count or
 * Drawn, which both locate their square through At. The widget size, the view size and the camera
 * together give At its fixed scale, so change them together.
 */
#include "ViewFixture.h"

#include "OdDbLayerTableRecord.h"
#include "OdDbSymbolTable.h"

ViewFixture::ViewFixture(OdDbDatabasePtr drawing) : db(drawing)
{
  widget = std::make_unique<CFxOverallWindow>(nullptr, nullptr, false);
  widget->resize(200, 200);
  device = std::make_unique<CFxDisplayDeviceImpl>(db.get());
  device->BindWidget(widget.get());
}

ViewFixture::~ViewFixture()
{
  // The device is bound to the widget, so it must go first.
  device.reset();
  widget.reset();
}

void ViewFixture::Show(const OdDbObjectId& layout)
{
  // Lower left and upper right corners in pixels, with y growing downwards; they match the size
  // given to the widget.
  device->onSize(QPoint(0, 200), QPoint(200, 0));
  device->InitializeLayout(layout.isNull() ? db->findLayoutNamed(OdString(u"Model")) : layout);
  // 100 world units across 200 pixels give the factor 2 in At.
  device->GetActiveView()->zoomExtents(OdGePoint3d(0, 0, 0), OdGePoint3d(100, 100, 0));
}

QImage ViewFixture::Grab()
{
  return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// World (50, 50) with r = 2 covers pixels 98 to 102 both ways, at most 25. Pixels outside the
// image are skipped and alpha is masked off.
int ViewFixture::Count(const QImage& image, double x, double y, int r, QRgb colour) const
{
  const QPoint c = At(x, y);
  int n = 0;
  for (int py = c.y() - r; py <= c.y() + r; ++py)
    for (int px = c.x() - r; px <= c.x() + r; ++px)
      if (image.rect().contains(px, py) && (image.pixel(px, py) & 0xFFFFFF) == (colour & 0xFFFFFF))
        ++n;
  return n;
}

int ViewFixture::Drawn(const QImage& image, double x, double y, int r) const
{
  const QRgb bg = device->Background().rgb();
  const QPoint c = At(x, y);
  int n = 0;
  for (int py = c.y() - r; py <= c.y() + r; ++py)
    for (int px = c.x() - r; px <= c.x() + r; ++px)
      if (image.rect().contains(px, py) && (image.pixel(px, py) & 0xFFFFFF) != (bg & 0xFFFFFF))
        ++n;
  return n;
}

namespace rendertest {
OdDbObjectId addLayer(OdDbDatabase* db, const QString& name, int colour)
{
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
  layer->setName(OdString(name));
  layer->setColorIndex(OdInt16(colour));
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(db->getLayerTableId().openObject(OdDb::kForWrite));
  // The name is set before this call because a symbol table files its records by name.
  return table->add(layer);
}
} // namespace rendertest
