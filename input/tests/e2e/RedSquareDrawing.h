#pragma once
// The drawing that the whole-program input tests open: a red square of lines from (0,0) to
// (100,100), so that the view shows the square whole and the square tells where drawing points
// are on the screen, with whatever else a test adds.
#include "TestSupport.h"

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <cmath>
#include <gtest/gtest.h>

namespace redsquare {

// Writes the drawing with ezdxf; extra is Python run with the model space as m.
inline void MakeDrawing(const QString& path, const char* extra = "")
{
  QProcess make;
  make.start("/usr/bin/python3", { "-c",
      QStringLiteral("import ezdxf,sys\n"
                     "d=ezdxf.new('R2010')\n"
                     "m=d.modelspace()\n"
                     "pts=[(0,0),(100,0),(100,100),(0,100),(0,0)]\n"
                     "[m.add_line(pts[i],pts[i+1],dxfattribs={'color':1}) for i in range(4)]\n")
          + QString::fromUtf8(extra)
          + QStringLiteral("d.viewports.delete_config('*Active')\n"
                           "d.saveas(sys.argv[1])\n"),
      path });
  ASSERT_TRUE(make.waitForFinished(vxtest::kHangMs));
  ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
}

// Where drawing points are on the screen: the red square's box on the screen is (0,0)-(100,100).
class ScreenMap
{
public:
  explicit ScreenMap(const QImage& screen)
  {
    for (int y = 0; y < screen.height(); ++y)
      for (int x = 0; x < screen.width(); ++x) {
        const QColor c = screen.pixelColor(x, y);
        if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
          m_box = m_box.united(QRect(x, y, 1, 1));
      }
  }
  bool ok() const { return m_box.width() > 100 && m_box.height() > 100; }
  // The square's box on the screen.
  QRect box() const { return m_box; }
  QPoint toScreen(double x, double y) const
  {
    return QPoint(int(std::lround(m_box.left() + x * (m_box.width() - 1) / 100.0)),
                  int(std::lround(m_box.bottom() - y * (m_box.height() - 1) / 100.0)));
  }
  // One screen pixel in drawing units.
  double unitsPerPixel() const { return 100.0 / (m_box.height() - 1); }

private:
  QRect m_box;
};

}  // namespace redsquare
