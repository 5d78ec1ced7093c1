#pragma once
// CFxView: the render library's view, a camera with the graphics view's operations over a
// device of some pixel size. It maps the drawing onto the device: eye coordinates (see OdGsView)
// are scaled so that the field fits the device, the target in the device's centre.
//
// The scene is drawn as seen along the view's direction with every point taken in the plane of
// its x and y (a plan view, turned by the up vector); a perspective flag is kept and reported
// but drawn as a parallel projection.
#include "OdGeExtents3d.h"
#include "OdGsView.h"

#include <QRectF>
#include <QSize>
#include <QTransform>
#include <functional>

class CFxView : public OdGsView
{
public:
  CFxView();

  OdGePoint3d position() const override { return m_position; }
  OdGePoint3d target() const override { return m_target; }
  OdGeVector3d upVector() const override { return m_up; }
  double fieldWidth() const override { return m_fieldWidth; }
  double fieldHeight() const override { return m_fieldHeight; }
  bool isPerspective() const override { return m_perspective; }
  void setView(const OdGePoint3d& position, const OdGePoint3d& target, const OdGeVector3d& upVector,
               double fieldWidth, double fieldHeight, Projection projection = kParallel) override;
  OdGeMatrix3d viewingMatrix() const override;
  bool viewExtents(OdGeBoundBlock3d& extents) const override;
  void zoom(double factor) override;
  void dolly(double x, double y, double z) override;
  void zoomExtents(const OdGePoint3d& minPt, const OdGePoint3d& maxPt) override;

  // The device in pixels. A new size keeps the field height and widens or narrows the field
  // width to the device's proportions. Sizes below one pixel count as one.
  void SetDeviceSize(const QSize& size);
  QSize DeviceSize() const { return m_device; }
  // Pixels per drawing unit.
  double Scale() const;
  // World x and y to device pixels, and back.
  QTransform WorldToDevice() const;
  QTransform DeviceToWorld() const;
  // The world rectangle the device shows (the box around it when the view is turned).
  QRectF VisibleWorldRect() const;
  // Zooms by factor keeping the world point under the device point where it is on screen.
  void ZoomAt(double factor, const QPointF& devicePoint);
  // Moves the drawing by a device offset (a pan: the drawing follows the mouse).
  void PanByPixels(const QPointF& offset);
  // Fits a world box with a small margin; an empty or invalid box leaves the view.
  bool ZoomToBox(const OdGeExtents3d& worldBox);

  // Where the view gets the world extents of what it draws (set by the display device).
  void SetExtentsSource(std::function<OdGeExtents3d()> source) { m_extentsSource = std::move(source); }
  // Counts every change of the camera, so that a picture knows it was made for another one.
  unsigned long long Revision() const { return m_revision; }

private:
  OdGePoint3d m_position { 0, 0, 1 };
  OdGePoint3d m_target { 0, 0, 0 };
  OdGeVector3d m_up { 0, 1, 0 };
  double m_fieldWidth = 1.0;
  double m_fieldHeight = 1.0;
  bool m_perspective = false;
  QSize m_device { 1, 1 };
  std::function<OdGeExtents3d()> m_extentsSource;
  unsigned long long m_revision = 0;
};
