// The first picture of every test drawing, opened as the program opens it (its current layout,
// its saved view), is the same pixel for pixel as the one kept in data/opened/. Work on how
// opening builds the view must not change what the user sees. After a change meant to alter the
// pictures, run the test with VX_WRITE_OPENED_PICTURES=1 to write them anew, and look at them.
#include "CFxDisplayDeviceImpl.h"
#include "CFxOverallWindow.h"
#include "RenderTestEnvironment.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace {

const QSize kSize(320, 200);

QImage openedPicture(const QString& path)
{
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->readFile(OdString(path));
  CFxOverallWindow widget(nullptr, nullptr, false);
  widget.resize(kSize);
  QImage image;
  {
    CFxDisplayDeviceImpl device(db.get());
    device.BindWidget(&widget);
    device.onSize(QPoint(0, kSize.height()), QPoint(kSize.width(), 0));
    device.InitializeLayout(OdDbObjectId());
    image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  return image;
}

// Pixels that differ, and the first of them.
int differences(const QImage& a, const QImage& b, QPoint& first)
{
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF) && n++ == 0)
        first = QPoint(x, y);
  return n;
}

} // namespace

TEST(CFxOpenedPictures, EveryTestDrawingOpensToTheKeptPicture)
{
  const QDir data(QStringLiteral(VX_TEST_DATA_DIR));
  const QDir kept(data.filePath(QStringLiteral("opened")));
  const bool write = qEnvironmentVariableIntValue("VX_WRITE_OPENED_PICTURES") == 1;
  if (write)
    kept.mkpath(QStringLiteral("."));
  int compared = 0;
  const QStringList paths = rendertest::testDrawingPaths();
  for (const QString& path : paths)
  {
    const QString name = data.relativeFilePath(path).replace(QLatin1Char('/'), QLatin1Char('_')).replace(
        QLatin1String(".dxf"), QLatin1String(".png"));
    SCOPED_TRACE(name.toStdString());
    const QImage picture = openedPicture(path);
    ASSERT_EQ(picture.size(), kSize);
    if (write)
    {
      ASSERT_TRUE(picture.save(kept.filePath(name)));
      continue;
    }
    QImage expected(kept.filePath(name));
    ASSERT_FALSE(expected.isNull()) << "no kept picture " << kept.filePath(name).toStdString();
    expected = expected.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(expected.size(), kSize);
    QPoint first;
    const int n = differences(picture, expected, first);
    EXPECT_EQ(n, 0) << "pixels differ, the first at (" << first.x() << ", " << first.y() << ")";
    ++compared;
  }
  if (!write)
    EXPECT_GE(compared, 15);
}
