#pragma once
// ZOOM: changes the view of the drawing: All (limits and extents), Extents, Previous, Window
// (two corners), Scale ("2X" relative to the view shown, "2" relative to the limits). A typed
// corner starts a window, a typed factor scales. A view command: it may run inside another
// command's prompt, and the change is no undo step (Previous goes back).
#include "DrawingCommand.h"

class ZoomCommand : public DrawingCommand
{
public:
  ZoomCommand() : DrawingCommand(QStringLiteral("ZOOM"), kTransparent | kViewCommand, false) {}

protected:
  void run(OdEdCommandContext* context) override;

private:
  static void extents(OdEdCommandContext* context, bool withLimits);
  static void window(OdEdCommandContext* context, const OdGePoint3d* firstCorner);
  // A factor as typed ("2X", "0.5x", "3"); fails the command when it is none.
  static void scale(OdEdCommandContext* context, const QString& typed);
  // A typed scale factor ("2", "0.5X"): a positive number with an optional X.
  static bool isScale(const QString& typed);
};
