#pragma once
// CFxUserIOExtendedIntersectionTracker: the intersection of two curves that would meet if they
// were extended, picked in two steps (the intersection and apparent-intersection overrides).
// While the first point is asked it follows the one curve under the cursor and marks it; an
// ordinary snap point there is the answer at once. Once the first curve is picked, it intersects
// that curve's piece near the first pick with the piece of the curve under the cursor, both
// extended, and offers the crossing nearest to the cursor as the input point manager's snap
// point. The prompt's own tracker (its rubber band) is drawn and moved as before.
#include "CFxOsnapFinder.h"
#include "CFxTracker.h"

class CFxInputPointManagerImpl;

class CFxUserIOExtendedIntersectionTracker : public CFxTracker
{
public:
  // The mode is 6 (intersection) or 12 (apparent intersection); with any other the tracker
  // finds nothing.
  CFxUserIOExtendedIntersectionTracker(CFxInputPointManagerImpl& manager, CFxTracker* lineTracker, int mode);
  QString Name() const override { return QStringLiteral("CFxUserIOExtendedIntersectionTracker"); }

  void SetFirstPicked(bool picked) { m_firstPicked = picked; }
  bool IsFound() const { return m_found; }
  OdGePoint3d GetResultPoint() const { return m_result; }
  // The first curve (null while none is under the cursor).
  const OdDbObjectId& GetFirstPath() const { return m_firstPath; }
  // The search of the manager's cursor point. Nothing thrown leaves it: an entity that cannot
  // be read counts as nothing found.
  void Track();

  void Update(const OdGePoint3d& cursor) override;
  void Draw(QPainter& painter, const QTransform& worldToPixel) const override;

private:
  void Search();

  CFxInputPointManagerImpl& m_manager;
  CFxTracker* m_line;
  int m_mode;
  OdDbObjectId m_firstPath;
  OdDbObjectId m_secondPath;
  OdGePoint3d m_firstPick;
  OdGePoint3d m_lastCursor;
  bool m_firstPicked = false;
  bool m_found = false;
  OdGePoint3d m_result;
  // Where the first curve is marked: its point nearest the cursor.
  std::optional<OdGePoint3d> m_mark;
};
