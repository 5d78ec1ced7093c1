#pragma once
// ZOOM: changes the view of the drawing: All (limits and extents), Extents, Previous, Window
// (two corners), Scale ("2X" relative to the view shown, "2" relative to the limits, "2XP"
// relative to paper space units: inside a sheet's viewport it sets the viewport's view height).
// A typed corner starts a window, a typed factor scales; a refused factor says why and the
// prompt asks again. A view command: it may run inside another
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
  // A factor as typed ("2X", "0.5x", "2XP", "3"), read by the document's input engine
  // (ParseZoomScale): 5100 with the factor by which the view is to be enlarged, or -5001.
  static int parseScale(OdEdCommandContext* context, const QString& typed, double& factor);
  // Enlarges the view shown by the factor about its centre.
  static void scale(OdEdCommandContext* context, double factor);
  static QString refusal(const QString& typed);
  // The answer begins as a number does (a refused one is a bad factor, not a bad keyword).
  static bool startsWithNumber(const QString& typed);
};
