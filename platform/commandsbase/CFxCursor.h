#pragma once
// The cursors drawn at the cursor's point: the crosshair the views show wherever the cursor is
// over them, the pick box (a square of PICKBOX pixels each way, for picking entities) and the
// selection's cross (the crosshair, drawn where a selection prompt places the point).
#include "CFxTracker.h"

#include <QColor>

class CFxInputPointManager;

// Where a click puts the point a prompt takes.
class CFxCursor
{
public:
  // The point a click gives once the trackers have seen it: the manager's cursor point, with
  // its snaps, tracking, lattice and ortho applied. The origin without a manager.
  static OdGePoint3d GetFinalPoint(const CFxInputPointManager* manager);
};

// How the crosshair looks: the display options' colour for the space shown and its size, the
// percentage of the view's larger side its lines span (CURSORSIZE; 100 crosses the whole view).
struct CFxCrosshairStyle
{
  QColor colour = Qt::white;
  int size = 100;
};

// Draws the crosshair's two lines through the point, within the view's rectangle.
void CFxDrawCrosshair(QPainter& painter, const QPointF& at, const QRectF& view, const CFxCrosshairStyle& style);

class CFxPickboxCursor : public CFxTracker
{
public:
  explicit CFxPickboxCursor(int pickbox, const QColor& colour = Qt::white) : m_pickbox(pickbox), m_colour(colour) {}
  QString Name() const override { return QStringLiteral("CFxPickboxCursor"); }
  void Update(const OdGePoint3d& cursor) override { m_cursor = cursor; }
  void Draw(QPainter& painter, const QTransform& worldToPixel) const override;

private:
  int m_pickbox;
  QColor m_colour;
  OdGePoint3d m_cursor;
};

class CFxBigCrossCursor : public CFxTracker
{
public:
  CFxBigCrossCursor() = default;
  explicit CFxBigCrossCursor(const CFxCrosshairStyle& style) : m_style(style) {}
  QString Name() const override { return QStringLiteral("CFxBigCrossCursor"); }
  void Update(const OdGePoint3d& cursor) override { m_cursor = cursor; }
  void Draw(QPainter& painter, const QTransform& worldToPixel) const override;

private:
  CFxCrosshairStyle m_style;
  OdGePoint3d m_cursor;
};
