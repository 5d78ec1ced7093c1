#pragma once
// REDRAW and REGEN: paint the document's view again. REDRAW paints it from the graphics it has
// (clearing what was left over it); REGEN first builds the graphics of every entity again from
// the drawing. Both may run inside another command's prompt and change nothing in the drawing.
#include "DrawingCommand.h"

class RedrawCommand : public DrawingCommand
{
public:
  explicit RedrawCommand(bool regenerate)
      : DrawingCommand(regenerate ? QStringLiteral("REGEN") : QStringLiteral("REDRAW"), kTransparent, false),
        m_regenerate(regenerate)
  {
  }

protected:
  bool marksChanges() const override { return false; }
  void run(OdEdCommandContext* context) override;

private:
  bool m_regenerate;
};
