// The whole program on a virtual display, driven with the mouse and the keyboard: a line by
// two clicks and Enter, a circle by a click and a typed radius, the line erased by a pick and
// the circle by a window; two undos bring both back, a third takes the circle away (each
// command one undo step); ZOOM Window by a dragged frame. The drawing is checked after each
// stage by saving it and reading it back with ezdxf.
#include "TestSupport.h"
#include "VirtualDisplay.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The screen box of the red pixels (the drawing's red square).
QRect redBox(const QImage& image)
{
  int minX = image.width(), minY = image.height(), maxX = -1, maxY = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 60 && c.blue() < 60) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
    }
  return maxX < 0 ? QRect() : QRect(QPoint(minX, minY), QPoint(maxX, maxY));
}

// What the saved drawing holds besides the red square: "L<n> C<n>" (lines and circles).
QString contents(const QString& drawing)
{
  QProcess p;
  p.start("/usr/bin/python3", { "-c",
                                "import ezdxf,sys\n"
                                "m=ezdxf.readfile(sys.argv[1]).modelspace()\n"
                                "l=[e for e in m.query('LINE') if e.dxf.color!=1]\n"
                                "print('L%d C%d'%(len(l),len(m.query('CIRCLE'))))\n",
                                drawing });
  p.waitForFinished(30000);
  return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed() + QString::fromLocal8Bit(p.readAllStandardError());
}

} // namespace

TEST(InteractiveInputProcess, DrawEraseAndUndoWithMouseAndKeys)
{
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  QTemporaryDir dir;
  const QString drawing = dir.filePath("clicks.dxf");
  QProcess make;
  make.start("/usr/bin/python3", { "-c",
                                   "import ezdxf,sys\n"
                                   "d=ezdxf.new('R2010')\n"
                                   "m=d.modelspace()\n"
                                   "pts=[(0,0),(100,0),(100,100),(0,100),(0,0)]\n"
                                   "[m.add_line(pts[i],pts[i+1],dxfattribs={'color':1}) for i in range(4)]\n"
                                   "d.saveas(sys.argv[1])\n",
                                   drawing });
  ASSERT_TRUE(make.waitForFinished(30000));
  ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();

  QProcess vexil;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display.name());
  env.insert("HOME", dir.filePath("home"));
  env.remove("QT_QPA_PLATFORM");
  QDir().mkpath(dir.filePath("home"));
  vexil.setProcessEnvironment(env);
  vexil.setProcessChannelMode(QProcess::MergedChannels);
  vexil.start(vxtest::binDir() + "/vexil", { "-nologo", drawing });
  ASSERT_TRUE(vexil.waitForStarted());
  QString window;
  for (int i = 0; i < 100 && window.isEmpty(); ++i) {
    QThread::msleep(200);
    window = display.run("xdotool", { "search", "--onlyvisible", "--name", "clicks" }).section('\n', 0, 0);
  }
  ASSERT_FALSE(window.isEmpty()) << vexil.readAll().toStdString();
  QThread::msleep(3000);

  // The red square (0,0)..(100,100) gives the view's scale: world to screen.
  const QRect square = redBox(display.screenshot(dir.filePath("0-opened.png")));
  ASSERT_TRUE(square.width() > 100 && square.height() > 100) << "the square is not shown";
  const auto click = [&](double x, double y) {
    display.click(square.left() + int(x / 100.0 * square.width()), square.bottom() - int(y / 100.0 * square.height()));
  };

  display.type("LINE");
  click(20, 30);
  click(80, 30);
  display.type("");
  display.type("CIRCLE");
  click(50, 70);
  display.type("10");
  display.type("QSAVE");
  EXPECT_EQ(contents(drawing), QStringLiteral("L1 C1")) << "the line and the circle are drawn";

  // The line by a pick; the circle by a window from left to right around it.
  display.type("ERASE");
  click(50, 30);
  display.type("");
  display.type("ERASE");
  click(35, 52);
  click(65, 88);
  display.type("");
  display.type("QSAVE");
  EXPECT_EQ(contents(drawing), QStringLiteral("L0 C0")) << "both are erased";

  display.type("U");
  display.type("U");
  display.type("QSAVE");
  EXPECT_EQ(contents(drawing), QStringLiteral("L1 C1")) << "two undos bring both back";
  display.type("U");
  display.type("QSAVE");
  EXPECT_EQ(contents(drawing), QStringLiteral("L1 C0")) << "the third undo takes the whole CIRCLE away";

  // ZOOM Window on the lower left quarter: the square grows beyond the view.
  display.type("ZOOM");
  display.type("W");
  click(2, 2);
  click(50, 50);
  const QRect zoomed = redBox(display.screenshot(dir.filePath("1-zoomed.png")));
  EXPECT_GT(zoomed.width(), square.width() * 5 / 4) << "the window was not zoomed into";

  vexil.kill();
  vexil.waitForFinished(10000);
}
