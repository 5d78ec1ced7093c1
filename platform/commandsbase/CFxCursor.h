#pragma once
// The cursors drawn at the cursor's point while a prompt waits: the pick box (a square of
// PICKBOX pixels each way, for picking entities) and the big cross (for points).
#include "CFxTracker.h"

class CFxInputPointManager;

// Where a click puts the point a prompt takes.
class CFxCursor
{
public:
  // The point a click gives once the trackers have seen it: the manager's cursor point, with
  // its snaps, tracking, lattice and ortho applied. The origin without a manager.
  static OdGePoint3d GetFinalPoint(const CFxInputPointManager* manager);
};

class CFxPickboxCursor : public CFxTracker
{
public:
  explicit CFxPickboxCursor(int pickbox) : m_pickbox(pickbox) {}
  QString Name() const override { return QStringLiteral("CFxPickboxCursor"); }
  void Update(const OdGePoint3d& cursor) override { m_cursor = cursor; }
  void Draw(QPainter& painter, const QTransform& worldToPixel) const override;

private:
  int m_pickbox;
  OdGePoint3d m_cursor;
};

class CFxBigCrossCursor : public CFxTracker
{
public:
  QString Name() const override { return QStringLiteral("CFxBigCrossCursor"); }
  void Update(const OdGePoint3d& cursor) override { m_cursor = cursor; }
  void Draw(QPainter& painter, const QTransform& worldToPixel) const override;

private:
  OdGePoint3d m_cursor;
};
