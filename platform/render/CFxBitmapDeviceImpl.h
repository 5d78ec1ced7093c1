#pragma once
// CFxBitmapDeviceImpl: the render library's bitmap device, a CFxVectorizeDevice that paints a
// layout, or the part of it a view shows, into an image as the clipboard's and the exported
// pictures are painted (CFxLayoutPicture): on white paper, colour 7 black, a sheet with model
// space seen through its viewports. Made through its registered class
// (CFxBitmapDeviceImpl::createObject). The engine's errors (OdError) while painting reach the
// caller.
#include "CFxVectorizeDevice.h"

class CFxBitmapDeviceImpl : public CFxVectorizeDevice
{
public:
  ODRX_DECLARE_MEMBERS(CFxBitmapDeviceImpl);

  // The longest side painted, in pixels.
  static constexpr int kMaxSide = 16384;

  void SetSize(const QSize& size) override { m_size = size; }
  QSize Size() const override { return m_size; }
  void SetLayout(OdDbDatabase* database, const OdDbObjectId& block = OdDbObjectId()) override;
  void SetView(const QRectF& area) override { m_view = area; }
  bool Update() override;
  QImage Image() const override { return m_image; }

private:
  QSize m_size;
  OdDbDatabasePtr m_database;
  OdDbObjectId m_block;
  QRectF m_view;
  QImage m_image;
};
