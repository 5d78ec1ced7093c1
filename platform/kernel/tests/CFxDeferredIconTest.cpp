// Icons made at their first use: a file's is read then, not when the icon is made, and from then
// on the icon is the one QIcon(file) gives; missing and empty files are null at once. The style
// whose standard icons are made so draws as its base style.
#include "CFxDeferredIcon.h"

#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

#include <memory>

namespace {

QString WritePicture(const QTemporaryDir& dir, const QString& name, QSize size, QColor colour)
{
  QImage image(size, QImage::Format_ARGB32);
  image.fill(colour);
  const QString path = dir.filePath(name);
  EXPECT_TRUE(image.save(path, "PNG"));
  return path;
}

} // namespace

TEST(CFxDeferredIcon, TheFileIsReadAtTheFirstUseNotWhenTheIconIsMade)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = WritePicture(dir, "a.png", QSize(16, 16), Qt::red);
  const QIcon icon = CFxDeferredIcon::FromFile(path);
  // Replaced before the first use: the icon shows what the file holds then.
  ASSERT_TRUE(QFile::remove(path));
  WritePicture(dir, "a.png", QSize(16, 16), Qt::blue);
  EXPECT_FALSE(icon.isNull());
  EXPECT_EQ(icon.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::blue));
  // Read once: a later change of the file is not seen.
  ASSERT_TRUE(QFile::remove(path));
  WritePicture(dir, "a.png", QSize(16, 16), Qt::green);
  EXPECT_EQ(icon.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::blue));
}

TEST(CFxDeferredIcon, AnswersAsTheIconOfTheFile)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = WritePicture(dir, "b.png", QSize(24, 16), Qt::darkCyan);
  const QIcon direct(path);
  const QIcon deferred = CFxDeferredIcon::FromFile(path);
  for (const QSize asked : { QSize(16, 16), QSize(32, 32), QSize(24, 16), QSize(8, 8) }) {
    EXPECT_EQ(deferred.actualSize(asked), direct.actualSize(asked)) << asked.width();
    EXPECT_EQ(deferred.pixmap(asked).toImage(), direct.pixmap(asked).toImage()) << asked.width();
    EXPECT_EQ(deferred.pixmap(asked, QIcon::Disabled).toImage(), direct.pixmap(asked, QIcon::Disabled).toImage());
  }
  EXPECT_EQ(deferred.availableSizes(), direct.availableSizes());
  // Painted into a rectangle as the file's icon is, and a copy is the same icon.
  QImage a(40, 40, QImage::Format_ARGB32_Premultiplied), b = a;
  a.fill(Qt::white);
  b.fill(Qt::white);
  {
    QPainter pa(&a), pb(&b);
    QIcon(deferred).paint(&pa, QRect(2, 3, 30, 30));
    direct.paint(&pb, QRect(2, 3, 30, 30));
  }
  EXPECT_EQ(a, b);
}

TEST(CFxDeferredIcon, NullWhereTheFileGivesNoPicture)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile empty(dir.filePath("empty.png"));
  ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  empty.close();
  QFile text(dir.filePath("text.png"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not a picture");
  text.close();

  EXPECT_TRUE(CFxDeferredIcon::FromFile(QString()).isNull());
  EXPECT_TRUE(CFxDeferredIcon::FromFile(dir.filePath("missing.png")).isNull());
  EXPECT_TRUE(CFxDeferredIcon::FromFile(empty.fileName()).isNull());
  EXPECT_TRUE(CFxDeferredIcon::FromFile(dir.path()).isNull()); // a folder
  // Bytes that are no picture: once read, nothing is drawn and the icon answers as QIcon(file).
  const QIcon broken = CFxDeferredIcon::FromFile(text.fileName());
  EXPECT_TRUE(broken.pixmap(16, 16).isNull());
  EXPECT_EQ(broken.isNull(), QIcon(text.fileName()).isNull());
}

// The style's standard icons, made at their first use, are the base style's: asked plainly, with
// a widget's option and with a dock widget's, in both directions.
TEST(CFxDeferredIconStyle, StandardIconsAreTheBaseStyles)
{
  std::unique_ptr<QStyle> reference(QStyleFactory::create(QStringLiteral("Fusion")));
  ASSERT_NE(reference, nullptr);
  CFxDeferredIconStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
  QStyleOption plain;
  QStyleOptionDockWidget dock;
  for (const Qt::LayoutDirection direction : { Qt::LeftToRight, Qt::RightToLeft }) {
    plain.direction = direction;
    dock.direction = direction;
    for (const QStyle::StandardPixmap kind :
         { QStyle::SP_TitleBarCloseButton, QStyle::SP_TitleBarNormalButton, QStyle::SP_ToolBarHorizontalExtensionButton,
           QStyle::SP_ArrowBack, QStyle::SP_ArrowForward }) {
      const QStyleOption* options[] = { nullptr, &plain, &dock };
      for (const QStyleOption* option : options) {
        const QIcon ours = style.standardIcon(kind, option);
        const QIcon theirs = reference->standardIcon(kind, option);
        EXPECT_EQ(ours.isNull(), theirs.isNull()) << kind;
        EXPECT_EQ(ours.availableSizes(), theirs.availableSizes()) << kind;
        EXPECT_EQ(ours.pixmap(16, 16).toImage(), theirs.pixmap(16, 16).toImage()) << kind << " " << direction;
      }
    }
  }
}

// A dock widget and a tool bar made under the style draw as under the base style.
TEST(CFxDeferredIconStyle, WidgetsDrawAsUnderTheBaseStyle)
{
  auto draw = [](QStyle* style) {
    QMainWindow window;
    window.setStyle(style);
    auto* dock = new QDockWidget(QStringLiteral("Dock"), &window);
    dock->setStyle(style);
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    auto* bar = window.addToolBar(QStringLiteral("Bar"));
    bar->setStyle(style);
    for (int i = 0; i < 20; ++i)
      bar->addAction(QStringLiteral("Action %1").arg(i));
    window.resize(300, 200);
    return window.grab().toImage();
  };
  std::unique_ptr<QStyle> reference(QStyleFactory::create(QStringLiteral("Fusion")));
  CFxDeferredIconStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
  EXPECT_EQ(draw(&style), draw(reference.get()));
}
