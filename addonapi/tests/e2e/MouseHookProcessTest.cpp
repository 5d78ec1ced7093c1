// An add-on's mouse hook in the program on a virtual display: a C add-on sets the hook for the
// left button; with PICKFIRST off a click in the view reaches the hook with the clicked point
// of the drawing, while the right button, not in the hook's mask, still opens its menu; a press
// the hook hears leaves no undo step of its own.
#include "VexilOnDisplay.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>

using namespace vxe2e;

namespace {

const QString kAddOn = vxtest::binDir() + QStringLiteral("/../tests/addons/kvt_mouse.so");

} // namespace

TEST(MouseHookProcess, TheHookHearsALeftClickAtItsPointAndTheRightButtonKeepsItsMenu)
{
  ASSERT_TRUE(QFile::exists(kAddOn)) << kAddOn.toStdString();
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  QTemporaryDir dir;
  dir.setAutoRemove(qEnvironmentVariableIsEmpty("VX_KEEP_TEST_FILES"));
  const QString drawing = dir.filePath("hook.dxf");
  writeWithEzdxf(drawing, "pts=[(0,0),(100,0),(100,100),(0,100),(0,0)]\n"
                          "[m.add_line(pts[i],pts[i+1],dxfattribs={'color':1}) for i in range(4)]\n"
                          "d.set_modelspace_vport(height=400, center=(50,50))\n");
  Vexil vexil(display.name(), dir.filePath("home"), drawing);
  ASSERT_TRUE(vexil.started("hook"));
  int red = 0;
  const QRect square = boxOf(display.screenshot(dir.filePath("opened.png")), Qt::red, &red);
  ASSERT_GT(red, 200) << "the red square is not drawn";
  const auto at = [&](double x, double y) {
    return QPoint(square.left() + int(x / 100.0 * square.width()), square.bottom() - int(y / 100.0 * square.height()));
  };

  vexil.type(QStringLiteral("ADDONLOAD \"%1\"").arg(kAddOn));
  ASSERT_TRUE(vexil.waitForOutput("MOUSEHOOK SET")) << vexil.output().toStdString();
  vexil.type("PICKFIRST");
  vexil.type("0");
  // LINE begun and given up: the drafter's last command.
  vexil.type("LINE");
  ASSERT_TRUE(vexil.waitForOutput("first point")) << vexil.output().toStdString();
  vexil.key("Escape");

  // A left click inside the square reaches the hook with that point of the drawing.
  const qsizetype before = vexil.output().size();
  vexil.click(at(25, 75));
  ASSERT_TRUE(vexil.waitForOutput("MOUSEHOOK 1 AT")) << vexil.output().mid(before).toStdString();
  const QRegularExpressionMatch heard =
      QRegularExpression(QStringLiteral("MOUSEHOOK 1 AT ([-0-9.]+),([-0-9.]+) EYE ([-0-9.]+),([-0-9.]+)"))
          .match(QString::fromUtf8(vexil.output().mid(before)));
  ASSERT_TRUE(heard.hasMatch()) << vexil.output().mid(before).toStdString();
  const double pixel = 100.0 / square.width();
  EXPECT_NEAR(heard.captured(1).toDouble(), 25.0, 3 * pixel);
  EXPECT_NEAR(heard.captured(2).toDouble(), 75.0, 3 * pixel);
  // In the plan view centred on (50,50) the eye coordinates are the offsets from that centre.
  EXPECT_NEAR(heard.captured(3).toDouble(), -25.0, 3 * pixel);
  EXPECT_NEAR(heard.captured(4).toDouble(), 25.0, 3 * pixel);

  // The right button is not the hook's: at idle it opens the default menu, and the hook hears
  // nothing of it.
  const QImage beforeMenu = display.screenshot(dir.filePath("before-menu.png"));
  const QPoint inside = at(50, 50);
  display.run("xdotool", { "mousemove", QString::number(inside.x()), QString::number(inside.y()) });
  display.settle();
  display.run("xdotool", { "click", "3" });
  QImage menu;
  vxe2e::waitUntil([&] {
    menu = display.screenshot(dir.filePath("menu.png"));
    return !(changedPixels(beforeMenu, menu, QRect(inside, QSize(60, 60))) <= 200);
  }, 300);
  EXPECT_GT(changedPixels(beforeMenu, menu, QRect(inside, QSize(60, 60))), 200) << "no menu beside the pointer";
  EXPECT_FALSE(vexil.output().contains("MOUSEHOOK 2")) << vexil.output().toStdString();
  vexil.key("Escape");
  // The hook's command is not the last command: Enter repeats the drafter's LINE.
  const qsizetype beforeEnter = vexil.output().size();
  vexil.key("Return");
  vxe2e::waitUntil([&] {
    return vexil.output().mid(beforeEnter).contains("first point") || vexil.process().state() == QProcess::NotRunning;
  });
  EXPECT_TRUE(vexil.output().mid(beforeEnter).contains("first point")) << vexil.output().mid(beforeEnter).toStdString();

  // A line drawn, a press the hook hears and that changes nothing, then a middle press whose
  // hook draws a circle: the circle is an undo step of its own, the first press none, so that U
  // takes back the circle and U again the line.
  const auto heardAfter = [&](qsizetype from, const QByteArray& text) {
    vxe2e::waitUntil([&] {
      return vexil.output().mid(from).contains(text) || vexil.process().state() == QProcess::NotRunning;
    });
    return vexil.output().mid(from).contains(text);
  };
  vexil.type("10,10");
  vexil.type("20,20");
  vexil.key("Return");
  const qsizetype beforeSecond = vexil.output().size();
  vexil.click(at(75, 25));
  ASSERT_TRUE(heardAfter(beforeSecond, "MOUSEHOOK 1 AT")) << vexil.output().mid(beforeSecond).toStdString();
  const QPoint middle = at(50, 50);
  display.run("xdotool", { "mousemove", QString::number(middle.x()), QString::number(middle.y()) });
  display.settle();
  display.run("xdotool", { "click", "2" });
  ASSERT_TRUE(heardAfter(beforeSecond, "MOUSEHOOK 4 AT")) << vexil.output().mid(beforeSecond).toStdString();
  const qsizetype beforeUndo = vexil.output().size();
  vexil.type("U");
  ASSERT_TRUE(heardAfter(beforeUndo, "Undo ")) << vexil.output().mid(beforeUndo).toStdString();
  EXPECT_TRUE(vexil.output().mid(beforeUndo).contains("Undo _MOUSEHOOK")) << vexil.output().mid(beforeUndo).toStdString();
  const qsizetype beforeSecondUndo = vexil.output().size();
  vexil.type("U");
  ASSERT_TRUE(heardAfter(beforeSecondUndo, "Undo ")) << vexil.output().mid(beforeSecondUndo).toStdString();
  EXPECT_TRUE(vexil.output().mid(beforeSecondUndo).contains("Undo LINE"))
      << vexil.output().mid(beforeSecondUndo).toStdString();
  vexil.quit(1);
}
