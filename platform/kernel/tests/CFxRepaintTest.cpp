// A synchronous paint asked for while a widget of the same window paints is only scheduled:
// nested in that paint it would break the window's backing store.
#include "CFxRepaint.h"

#include <QCoreApplication>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class PaintingWidget : public QWidget
{
public:
  using QWidget::QWidget;
  QWidget* other = nullptr;
  int paints = 0;
  int nestedNow = -1;  // what CFxRepaint::Now answered from inside the paint
  bool paintingSeen = false;

protected:
  void paintEvent(QPaintEvent*) override
  {
    ++paints;
    QPainter painter(this);  // as a view paints: the progress of its regeneration asks for the bar
    paintingSeen = CFxRepaint::IsWindowPainting(other);
    if (other && nestedNow < 0)
      nestedNow = CFxRepaint::Now(other) ? 1 : 0;
  }
};

class CountingWidget : public QWidget
{
public:
  using QWidget::QWidget;
  int paints = 0;

protected:
  void paintEvent(QPaintEvent*) override { ++paints; }
};

} // namespace

TEST(CFxRepaint, PaintsAtOnceOutsideAPaintAndSchedulesInsideOne)
{
  QWidget window;
  window.resize(200, 100);
  auto* view = new PaintingWidget(&window);
  view->setGeometry(0, 0, 100, 100);
  auto* bar = new CountingWidget(&window);
  bar->setGeometry(100, 0, 100, 100);
  view->other = bar;
  window.show();
  QCoreApplication::processEvents();

  EXPECT_FALSE(CFxRepaint::IsWindowPainting(bar));
  const int barPaints = bar->paints;
  EXPECT_TRUE(CFxRepaint::Now(bar));
  EXPECT_GT(bar->paints, barPaints);

  // The view paints when the event loop turns and, while it does, asks for the bar at once;
  // and again inside a synchronous paint asked for here.
  for (bool synchronous : { false, true }) {
    view->nestedNow = -1;
    view->update();
    if (synchronous)
      EXPECT_TRUE(CFxRepaint::Now(view));
    else
      QCoreApplication::processEvents();
    EXPECT_EQ(view->nestedNow, 0) << synchronous;
    EXPECT_TRUE(view->paintingSeen) << synchronous;
  }
  EXPECT_FALSE(CFxRepaint::Now(nullptr));

  // A hidden widget is only scheduled.
  window.hide();
  EXPECT_FALSE(CFxRepaint::Now(bar));
}
