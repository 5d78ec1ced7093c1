/*
 * Turns a typed zoom scale into a factor: a positive number first, then its suffix decides what
 * the number is relative to.
 */
#include "CFxZoomScale.h"

#include <QRegularExpression>
#include <cmath>

int CFxZoomScale::Parse(double* out, const QString& text, const CFxZoomScaleView& view)
{
  if (!out)
    return -5001;
  static const QRegularExpression re(QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)(.*)$"));
  const auto m = re.match(text);
  if (!m.hasMatch())
    return -5001;
  bool ok = false;
  const double n = m.captured(1).toDouble(&ok);
  if (!ok || !std::isfinite(n) || n <= 0.0)
    return -5001;
  const QString suffix = m.captured(2).trimmed();
  if (suffix.compare(QLatin1String("XP"), Qt::CaseInsensitive) == 0) {
    if (view.modelOrExempt) {
      *out = n;
      return 5100;
    }
    if (!(view.viewportHeight > 0.0) || !view.setViewHeight)
      return -5001;
    // The view height is set directly, so the factor left is 1: for 2XP in a viewport 10 high, the
    // view becomes 5 high.
    view.setViewHeight(view.viewportHeight / n);
    *out = 1.0;
    return 5100;
  }
  if (suffix.compare(QLatin1String("X"), Qt::CaseInsensitive) == 0) {
    *out = n;
    return 5100;
  }
  if (!suffix.isEmpty())
    return -5001;
  // The tighter direction wins: scale 1 with field 100 by 50 and extents 200 by 50 gives min(0.5,
  // 1) = 0.5.
  if (!(view.extentWidth > 0.0) || !(view.extentHeight > 0.0) || !(view.fieldWidth > 0.0) || !(view.fieldHeight > 0.0))
    return -5001;
  *out = std::min(view.fieldWidth * n / view.extentWidth, view.fieldHeight * n / view.extentHeight);
  return 5100;
}
