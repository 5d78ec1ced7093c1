// The print preview: it shows the plotter's one page; Print ends it with 1, Close and Escape
// with 2; without an output to print on, Print is not offered.
#include "CFxDlgPlotPreview.h"
#include "CFxPlotterPreview.h"
#include "CFxVariables.h"
#include "DrawingWindowFixture.h"

#include "EngineDatabaseScope.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLine.h"

#include <QAction>
#include "CFxPlotPreviewScrollArea.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
class PreviewTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    db = EngineDatabaseScope::newDatabase();
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(100, 50, 0));
    space->appendOdDbEntity(line);
  }
  void TearDown() override { db.release(); }
  // Runs the dialog, doing what is given once it shows.
  static int Run(CFxDlgPlotPreview& dialog, const std::function<void()>& then)
  {
    QTimer::singleShot(50, &dialog, then);
    return dialog.exec();
  }
  EngineDatabaseScope m_engine;
  CFxDatabaseImplPtr db;
};
} // namespace

TEST_F(PreviewTest, PrintEndsWithOneAndCloseWithTwo)
{
  const CFxPlotterPreview plotter(db.get(), CFxPlotterPreview::Settings());
  {
    CFxDlgPlotPreview dialog(plotter, nullptr);
    EXPECT_TRUE(dialog.GetPrintAction()->isVisible());
    QRect page;
    int viewHeight = 0;
    EXPECT_EQ(Run(dialog, [&] {
                page = dialog.GetPageView()->GetPageRect();
                viewHeight = dialog.GetPageView()->height();
                dialog.GetPrintAction()->trigger();
              }),
              1);
    // Zoom Original: the page is 80 % of the view's height, centred; A4 landscape lies wide.
    EXPECT_NEAR(page.height(), 0.8 * viewHeight, 1.0);
    EXPECT_GT(page.width(), page.height());
  }
  {
    CFxDlgPlotPreview dialog(plotter, nullptr);
    EXPECT_EQ(Run(dialog, [&] { dialog.GetCloseAction()->trigger(); }), 2);
  }
  {
    CFxDlgPlotPreview dialog(plotter, nullptr);
    EXPECT_EQ(Run(dialog, [&] { dialog.reject(); }), 2) << "Escape closes";
  }
}

TEST_F(PreviewTest, WithoutAnOutputPrintIsNotOffered)
{
  CFxPlotterPreview::Settings settings;
  settings.device = QStringLiteral("No Such Printer");
  const CFxPlotterPreview plotter(db.get(), settings);
  CFxDlgPlotPreview dialog(plotter, nullptr);
  EXPECT_FALSE(dialog.GetPrintAction()->isVisible());
}

namespace {
void Wheel(QWidget* view, int delta, QPoint at)
{
  QWheelEvent e(at, view->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                false);
  QApplication::sendEvent(view, &e);
}

void Mouse(QWidget* view, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
  QMouseEvent e(type, at, view->mapToGlobal(at), button, held, Qt::NoModifier);
  QApplication::sendEvent(view, &e);
}
} // namespace

TEST_F(PreviewTest, TheWheelZoomsByWholeNotchesAboutTheCursorAndTheButtonsPanAndZoom)
{
  const CFxPlotterPreview plotter(db.get(), CFxPlotterPreview::Settings());
  QScrollBar vertical(Qt::Vertical);
  QScrollBar horizontal(Qt::Horizontal);
  CFxPlotPreviewScrollArea view(&plotter, &vertical, &horizontal);
  view.resize(400, 300);
  view.ResetView();
  const QRect start = view.GetPageRect();
  EXPECT_FALSE(vertical.isEnabled()) << "a page inside the view needs no scroll bars";
  EXPECT_FALSE(horizontal.isEnabled());

  // ZOOMFACTOR 60: a notch forward enlarges by 1/0.9 about the cursor; half a notch waits.
  const QPoint about = start.center();
  Wheel(&view, 60, about);
  EXPECT_EQ(view.GetPageRect(), start);
  Wheel(&view, 60, about);
  EXPECT_NEAR(view.GetPageRect().width(), start.width() / 0.9, 2.0);
  EXPECT_NEAR(view.GetPageRect().center().x(), about.x(), 2.0);
  Wheel(&view, -120, about);
  EXPECT_NEAR(view.GetPageRect().width(), start.width(), 2.0);

  // A zoom window that ends where it began changes nothing and keeps the mode.
  view.SetMode(CFxPlotPreviewScrollArea::ZoomWindow);
  const QRect before = view.GetPageRect();
  Mouse(&view, QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton, Qt::LeftButton);
  Mouse(&view, QEvent::MouseButtonRelease, QPoint(50, 50), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(view.GetPageRect(), before);
  EXPECT_EQ(view.GetMode(), CFxPlotPreviewScrollArea::ZoomWindow);
  // A window dragged open fills the view and goes back to zooming.
  Mouse(&view, QEvent::MouseButtonPress, before.topLeft() + QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
  Mouse(&view, QEvent::MouseMove, before.topLeft() + QPoint(50, 40), Qt::NoButton, Qt::LeftButton);
  Mouse(&view, QEvent::MouseButtonRelease, before.topLeft() + QPoint(50, 40), Qt::LeftButton, Qt::NoButton);
  EXPECT_GT(view.GetPageRect().width(), before.width() * 5);
  EXPECT_EQ(view.GetMode(), CFxPlotPreviewScrollArea::Zoom);
  EXPECT_TRUE(vertical.isEnabled() && horizontal.isEnabled()) << "a page larger than the view scrolls";

  // The middle button pans in zoom mode and gives the zoom cursor back afterwards.
  view.ResetView();
  const QRect centred = view.GetPageRect();
  Mouse(&view, QEvent::MouseButtonPress, QPoint(100, 100), Qt::MiddleButton, Qt::MiddleButton);
  EXPECT_EQ(view.GetCursorMode(), CFxPlotPreviewScrollArea::Pan);
  Mouse(&view, QEvent::MouseMove, QPoint(130, 90), Qt::NoButton, Qt::MiddleButton);
  EXPECT_EQ(view.GetPageRect().topLeft(), centred.topLeft() + QPoint(30, -10));
  Mouse(&view, QEvent::MouseButtonRelease, QPoint(130, 90), Qt::MiddleButton, Qt::NoButton);
  EXPECT_EQ(view.GetCursorMode(), CFxPlotPreviewScrollArea::Zoom);

  // Dragging far down in zoom mode never turns the page inside out.
  Mouse(&view, QEvent::MouseButtonPress, QPoint(100, 0), Qt::LeftButton, Qt::LeftButton);
  Mouse(&view, QEvent::MouseMove, QPoint(100, 3000), Qt::NoButton, Qt::LeftButton);
  EXPECT_GT(view.GetPageRect().width(), 0);
  EXPECT_GT(view.GetPageRect().height(), 0);
  Mouse(&view, QEvent::MouseButtonRelease, QPoint(100, 3000), Qt::LeftButton, Qt::NoButton);

  // Zoom Original: the page at 80 percent of the view's height, in the middle of the view.
  view.ResetView();
  EXPECT_NEAR(view.GetPageRect().height(), 240, 1);
  EXPECT_NEAR(view.GetPageRect().center().x(), view.rect().center().x(), 1);
  EXPECT_NEAR(view.GetPageRect().center().y(), view.rect().center().y(), 1);
}

// With the program's variables: ZOOMWHEEL 1 turns the wheel round, so a notch forward shrinks.
class PreviewWheelTest : public DrawingWindowTest
{
};

TEST_F(PreviewWheelTest, ZoomWheelOneTurnsTheWheelRound)
{
  const CFxPlotterPreview plotter(db(), CFxPlotterPreview::Settings());
  QScrollBar vertical(Qt::Vertical);
  QScrollBar horizontal(Qt::Horizontal);
  CFxPlotPreviewScrollArea view(&plotter, &vertical, &horizontal);
  view.resize(400, 300);
  ASSERT_TRUE(CFxVariables::SetInt(u"ZOOMWHEEL", 1));
  for (int delta : { 120, -120 }) {
    SCOPED_TRACE(delta);
    view.ResetView();
    const QRect original = view.GetPageRect();
    Wheel(&view, delta, original.center());
    EXPECT_NEAR(view.GetPageRect().width(), delta > 0 ? original.width() * 0.9 : original.width() / 0.9, 2.0);
  }
  CFxVariables::SetInt(u"ZOOMWHEEL", 0);
}
