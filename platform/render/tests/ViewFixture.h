#pragma once
// A plain view widget of 200 x 200 pixels bound to a device over a drawing, its camera showing
// world (0, 0)..(100, 100): world (x, y) is pixel (2x, 200 - 2y).
#include "CFxDisplayDeviceImpl.h"
#include "CFxOverallWindow.h"
#include "RenderTestEnvironment.h"

#include <QImage>
#include <memory>

struct ViewFixture
{
  explicit ViewFixture(OdDbDatabasePtr drawing = rendertest::newDrawing());
  ~ViewFixture();

  // Shows model space (or the layout's space) with the fixed camera.
  void Show(const OdDbObjectId& layout = OdDbObjectId());
  QImage Grab();
  // Pixel of world point (x, y).
  QPoint At(double x, double y) const { return QPoint(int(x * 2), int(200 - y * 2)); }
  // Pixels of the colour in the square of half-side r around world (x, y).
  int Count(const QImage& image, double x, double y, int r, QRgb colour) const;
  // Pixels that are not background in the square of half-side r around world (x, y).
  int Drawn(const QImage& image, double x, double y, int r) const;

  OdDbDatabasePtr db;
  std::unique_ptr<CFxOverallWindow> widget;
  std::unique_ptr<CFxDisplayDeviceImpl> device;
};

namespace rendertest {
// A layer of the colour index; returns its id.
OdDbObjectId addLayer(OdDbDatabase* db, const QString& name, int colour);
}
