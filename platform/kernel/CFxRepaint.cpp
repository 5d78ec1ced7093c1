#include "CFxRepaint.h"

#include <QBackingStore>
#include <QPaintDevice>
#include <QWidget>

namespace {
int g_depth = 0;   // synchronous paints started here and not ended
} // namespace

bool CFxRepaint::IsWindowPainting(const QWidget* widget)
{
  const QWidget* window = widget ? widget->window() : nullptr;
  if (!window)
    return false;
  // A paint of the window paints into its backing store: a painter is active on it then.
  QBackingStore* store = window->backingStore();
  QPaintDevice* device = store ? store->paintDevice() : nullptr;
  return (device && device->paintingActive()) || window->paintingActive();
}

bool CFxRepaint::Now(QWidget* widget)
{
  if (!widget)
    return false;
  widget->update();
  if (!widget->isVisible() || g_depth > 0 || IsWindowPainting(widget))
    return false;
  ++g_depth;
  widget->repaint();
  --g_depth;
  return true;
}
