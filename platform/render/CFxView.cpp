#include "CFxView.h"
#include "CFxAffineInverse.h"

#include "OdError.h"

#include <algorithm>
#include <cmath>

namespace {
bool finite(const OdGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
bool finite(const OdGeVector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
} // namespace

CFxView::CFxView() = default;

void CFxView::setView(const OdGePoint3d& position, const OdGePoint3d& target, const OdGeVector3d& upVector,
                      double fieldWidth, double fieldHeight, Projection projection)
{
  const OdGeVector3d dir = position - target;
  if (!finite(position) || !finite(target) || !finite(upVector) || !std::isfinite(fieldWidth)
      || !std::isfinite(fieldHeight) || fieldWidth <= 0.0 || fieldHeight <= 0.0 || dir.length() <= 1e-300
      || upVector.length() <= 1e-300 || upVector.crossProduct(dir).length() <= 1e-12 * upVector.length() * dir.length())
    throw OdError(eInvalidInput);
  m_position = position;
  m_target = target;
  m_up = upVector;
  m_fieldWidth = fieldWidth;
  m_fieldHeight = fieldHeight;
  m_perspective = projection == kPerspective;
  ++m_revision;
}

OdGeMatrix3d CFxView::viewingMatrix() const
{
  const OdGeVector3d z = (m_position - m_target).normal();
  const OdGeVector3d x = m_up.crossProduct(z).normal();
  const OdGeVector3d y = z.crossProduct(x);
  // Rows are the eye axes; the target goes to the origin.
  OdGeMatrix3d m;
  const OdGeVector3d axes[3] = { x, y, z };
  for (unsigned r = 0; r < 3; ++r)
  {
    m(r, 0) = axes[r].x;
    m(r, 1) = axes[r].y;
    m(r, 2) = axes[r].z;
    m(r, 3) = -(axes[r].x * m_target.x + axes[r].y * m_target.y + axes[r].z * m_target.z);
  }
  return m;
}

bool CFxView::viewExtents(OdGeBoundBlock3d& extents) const
{
  if (!m_extentsSource)
    return false;
  OdGeExtents3d box = m_extentsSource();
  if (!box.isValidExtents())
    return false;
  box.transformBy(viewingMatrix());
  extents.set(box.minPoint(), box.maxPoint());
  return true;
}

void CFxView::zoom(double factor)
{
  if (!std::isfinite(factor) || factor <= 0.0)
    throw OdError(eInvalidInput);
  const double w = m_fieldWidth / factor, h = m_fieldHeight / factor;
  if (!std::isfinite(w) || !std::isfinite(h) || w <= 0.0 || h <= 0.0)
    throw OdError(eInvalidInput);
  m_fieldWidth = w;
  m_fieldHeight = h;
  ++m_revision;
}

void CFxView::dolly(double x, double y, double z)
{
  const OdGeMatrix3d eye = viewingMatrix();
  const OdGeVector3d shift = OdGeVector3d(eye(0, 0), eye(0, 1), eye(0, 2)) * x
                             + OdGeVector3d(eye(1, 0), eye(1, 1), eye(1, 2)) * y
                             + OdGeVector3d(eye(2, 0), eye(2, 1), eye(2, 2)) * z;
  if (!finite(shift))
    throw OdError(eInvalidInput);
  m_position += shift;
  m_target += shift;
  ++m_revision;
}

void CFxView::zoomExtents(const OdGePoint3d& minPt, const OdGePoint3d& maxPt)
{
  OdGeExtents3d box;
  box.addPoint(minPt);
  box.addPoint(maxPt);
  if (!finite(minPt) || !finite(maxPt))
    throw OdError(eInvalidInput);
  // Turned to the eye's axes without moving the target to the origin: a target far away (a view
  // of a drawing that reaches to 1e300) would swallow the box's own coordinates.
  OdGeMatrix3d turn = viewingMatrix();
  const double depth = -turn(2, 3);
  for (unsigned r = 0; r < 3; ++r)
    turn(r, 3) = 0.0;
  box.transformBy(turn);
  const OdGePoint3d c = box.center();
  const OdGePoint3d newTarget = turn.inverse() * OdGePoint3d(c.x, c.y, depth);
  const OdGeVector3d dir = m_position - m_target;
  const double deviceAspect = double(m_device.width()) / double(m_device.height());
  double w = std::max(box.maxPoint().x - box.minPoint().x, 1e-9);
  double h = std::max(box.maxPoint().y - box.minPoint().y, 1e-9);
  if (w / h > deviceAspect)
    h = w / deviceAspect;
  else
    w = h * deviceAspect;
  m_target = newTarget;
  m_position = newTarget + dir;
  m_fieldWidth = w;
  m_fieldHeight = h;
  ++m_revision;
}

void CFxView::SetDeviceSize(const QSize& size)
{
  const QSize s(std::max(size.width(), 1), std::max(size.height(), 1));
  if (s == m_device)
    return;
  m_device = s;
  m_fieldWidth = m_fieldHeight * double(s.width()) / double(s.height());
  ++m_revision;
}

double CFxView::Scale() const
{
  return std::min(double(m_device.width()) / m_fieldWidth, double(m_device.height()) / m_fieldHeight);
}

QTransform CFxView::WorldToDevice() const
{
  const OdGeMatrix3d m = viewingMatrix();
  const double s = Scale();
  const double cx = m_device.width() / 2.0, cy = m_device.height() / 2.0;
  return QTransform(s * m(0, 0), -s * m(1, 0), s * m(0, 1), -s * m(1, 1), cx + s * m(0, 3), cy - s * m(1, 3));
}

QTransform CFxView::DeviceToWorld() const
{
  // Worked out from the view rather than by inverting WorldToDevice: QTransform takes a
  // determinant below 1e-12 (a view more than a million units a pixel wide, such as a drawing
  // zoomed to its extents of 1e9 and more) for none and gives the identity, so that the cursor
  // would read pixels for the drawing's coordinates.
  const OdGeMatrix3d m = viewingMatrix();
  const double s = Scale();
  const double a = m(0, 0), b = m(0, 1), c = m(1, 0), d = m(1, 1);
  const double det = a * d - b * c;
  if (!(s > 0) || !std::isfinite(s) || !std::isfinite(1.0 / s) || !std::isnormal(det))
    return CFxAffineInverse(WorldToDevice());
  const double cx = m_device.width() / 2.0, cy = m_device.height() / 2.0;
  // Eye coordinates of a device point: u = (x - cx) / s - m03, v = (cy - y) / s - m13; the
  // world point solves [a b; c d] (x, y) = (u, v).
  const double k = 1.0 / (s * det);
  const double u0 = -cx / s - m(0, 3), v0 = cy / s - m(1, 3);
  return QTransform(d * k, -c * k, b * k, -a * k, (d * u0 - b * v0) / det, (a * v0 - c * u0) / det);
}

QRectF CFxView::VisibleWorldRect() const
{
  return DeviceToWorld().mapRect(QRectF(0, 0, m_device.width(), m_device.height()));
}

void CFxView::ZoomAt(double factor, const QPointF& devicePoint)
{
  const QPointF before = DeviceToWorld().map(devicePoint);
  zoom(factor);
  const QPointF after = DeviceToWorld().map(devicePoint);
  // Shift the camera so that the world point comes back under the device point.
  const OdGeVector3d shift(before.x() - after.x(), before.y() - after.y(), 0.0);
  m_position += shift;
  m_target += shift;
  ++m_revision;
}

void CFxView::PanByPixels(const QPointF& offset)
{
  const double s = Scale();
  dolly(-offset.x() / s, offset.y() / s, 0.0);
}

bool CFxView::ZoomToBox(const OdGeExtents3d& worldBox)
{
  if (!worldBox.isValidExtents() || !finite(worldBox.minPoint()) || !finite(worldBox.maxPoint()))
    return false;
  OdGeExtents3d box = worldBox;
  const OdGeVector3d margin = box.diagonal() * 0.02;
  box.expandBy(margin);
  box.expandBy(-margin);
  zoomExtents(box.minPoint(), box.maxPoint());
  return true;
}
