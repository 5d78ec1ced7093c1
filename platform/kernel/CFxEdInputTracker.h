#pragma once
// CFxEdInputTracker: the tracker a command hands to a prompt to follow the answer being chosen.
// While the prompt waits, every cursor move reaches it as a point update (SetValue); a point
// prompt gives it the accepted point once more at the end. It draws nothing of its own unless a
// derived tracker does.
#include "CFxTracker.h"

class CFxEdInputTracker : public CFxTracker
{
public:
  QString Name() const override { return QStringLiteral("CFxEdInputTracker"); }
  void Update(const OdGePoint3d& cursor) override { SetValue(cursor); }
  void Draw(QPainter& painter, const QTransform& worldToPixel) const override
  {
    (void)painter;
    (void)worldToPixel;
  }
  // The point update: the drawing point the answer would be now.
  virtual void SetValue(const OdGePoint3d& point) { (void)point; }
};
