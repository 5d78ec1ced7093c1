#pragma once
// CFxZoomScale: a zoom factor typed as a number with an optional suffix: "2x" (relative to the
// view), "2xp" (relative to paper space units, which sets the viewport's view height), or a
// bare number (relative to the drawing's limits). Nothing is changed before the text and the
// view's sizes have been checked: a factor of zero or less, an extent of no size and an
// unknown suffix give -5001.
#include <QString>
#include <functional>

struct CFxZoomScaleView
{
  // The model layout is active, or the view is exempt from paper-space scaling.
  bool modelOrExempt = true;
  // The view's extents joined with the limits, in drawing units; the view's field.
  double extentWidth = 0.0, extentHeight = 0.0;
  double fieldWidth = 0.0, fieldHeight = 0.0;
  // The viewport's height and how to set its view height (paper space, "XP").
  double viewportHeight = 0.0;
  std::function<void(double viewHeight)> setViewHeight;
};

class CFxZoomScale
{
public:
  // 5100 with the factor in out, or -5001.
  static int Parse(double* out, const QString& text, const CFxZoomScaleView& view);
};
