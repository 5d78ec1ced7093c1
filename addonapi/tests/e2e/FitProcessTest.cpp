// A C add-on fits a curve through a lightweight polyline in the program on a virtual display:
// the polyline becomes a 2D polyline of the same name, the view shows the curve in place of the
// straight stretches, and U brings the straight polyline back on the screen, taking back the fit
// alone.
#include "VexilOnDisplay.h"

#include <QFile>
#include <QTemporaryDir>

using namespace vxe2e;

namespace {

const QString kAddOn = vxtest::binDir() + QStringLiteral("/../tests/addons/kvt_fits.so");

// Waits until the red pixels of the screen differ from those of the picture in
// more (changed) or fewer (as before) than the given number of places.
int waitForRed(const vxtest::VirtualDisplay& display, const QString& file, const QImage& before, bool changed,
               int bound)
{
  int differing = 0;
  vxe2e::waitUntil([&] {
    const QImage now = display.screenshot(file);
    differing = 0;
    for (int y = 0; y < now.height() && y < before.height(); ++y)
      for (int x = 0; x < now.width() && x < before.width(); ++x) {
        const auto red = [](QColor c) { return c.red() > 180 && c.green() < 80 && c.blue() < 80; };
        if (red(now.pixelColor(x, y)) != red(before.pixelColor(x, y)))
          ++differing;
      }
    return changed ? differing > bound : differing < bound;
  }, 300);
  return differing;
}

} // namespace

TEST(FitProcess, ACurveFittedThroughALightweightPolylineIsShownAndUndone)
{
  ASSERT_TRUE(QFile::exists(kAddOn)) << kAddOn.toStdString();
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  QTemporaryDir dir;
  dir.setAutoRemove(qEnvironmentVariableIsEmpty("VX_KEEP_TEST_FILES"));
  const QString drawing = dir.filePath("fit.dxf");
  // A red zigzag of three straight stretches, the drawing's last entity.
  writeWithEzdxf(drawing, "m.add_lwpolyline([(0,0),(30,100),(60,0),(90,100)],dxfattribs={'color':1})\n"
                          "d.set_modelspace_vport(height=160, center=(45,50))\n");
  Vexil vexil(display.name(), dir.filePath("home"), drawing);
  ASSERT_TRUE(vexil.started("fit"));
  int red = 0;
  const QImage straight = display.screenshot(dir.filePath("straight.png"));
  boxOf(straight, Qt::red, &red);
  ASSERT_GT(red, 200) << "the red zigzag is not drawn";

  vexil.type(QStringLiteral("ADDONLOAD \"%1\"").arg(kAddOn));
  ASSERT_TRUE(vexil.waitForOutput("FITS LOADED")) << vexil.output().toStdString();
  // A change of the user's just before: the fit must not become part of its undo step.
  vexil.type("LTSCALE");
  vexil.type("2");
  vexil.type("FITLAST");
  ASSERT_TRUE(vexil.waitForOutput("FITLAST 5100")) << vexil.output().toStdString();
  // The curve swings past the zigzag's corners: the red is drawn elsewhere.
  const int fitted = waitForRed(display, dir.filePath("fitted.png"), straight, true, 300);
  EXPECT_GT(fitted, 300) << "the view does not show the fitted curve";
  const QImage curve = display.screenshot(dir.filePath("curve.png"));
  boxOf(curve, Qt::red, &red);
  EXPECT_GT(red, 200) << "the fitted curve is not drawn";

  // U: the straight polyline is back, where it was.
  vexil.type("U");
  const int undone = waitForRed(display, dir.filePath("undone.png"), straight, false, 40);
  EXPECT_LT(undone, 40) << "the view does not show the polyline given back";
  EXPECT_TRUE(vexil.waitForOutput("Undo FITLAST")) << vexil.output().toStdString();
  EXPECT_FALSE(vexil.output().contains("Undo LTSCALE")) << "U took back the command before the fit too";
  vexil.type("LTSCALE");
  EXPECT_TRUE(vexil.waitForOutput("LTSCALE <2")) << vexil.output().toStdString();
  vexil.key("Escape");
  vexil.quit(1);
}
