#pragma once
// CFxVectorizeDevice: a device that paints a drawing into a picture of its own, not into a
// window: a layout of the drawing, or the part of it a view shows, at the size it is given.
// The service object makes one (CFxSystemServices::CreateBitmapDevice).
//
//   CFxVectorizeDevicePtr device = services->CreateBitmapDevice();
//   device->SetSize(QSize(200, 150));
//   device->SetLayout(database);                // the active layout
//   if (device->Update())
//     use(device->Image());
#include "OdDbDatabase.h"
#include "OdDbObjectId.h"
#include "OdRxObject.h"

#include <QImage>
#include <QRectF>
#include <QSize>

class CFxVectorizeDevice : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(CFxVectorizeDevice);

  // The picture's size in pixels.
  virtual void SetSize(const QSize& size) = 0;
  virtual QSize Size() const = 0;
  // The drawing painted (the device holds a reference to it) and its layout: the block of model
  // space or of a sheet; a null block is the drawing's active layout.
  virtual void SetLayout(OdDbDatabase* database, const OdDbObjectId& block = OdDbObjectId()) = 0;
  // The part of the layout a view shows, in drawing units, fitted into the picture with its
  // aspect kept; a null rectangle shows all the layout draws.
  virtual void SetView(const QRectF& area) = 0;
  // Paints the picture anew; false, leaving no picture, without a drawing or with a size that is
  // empty or larger than the device paints.
  virtual bool Update() = 0;
  // The picture painted by the last Update; a null image before it, or after one that failed.
  virtual QImage Image() const = 0;
};

typedef OdSmartPtr<CFxVectorizeDevice> CFxVectorizeDevicePtr;
