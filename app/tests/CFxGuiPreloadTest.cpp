// Qt's image format plugins and font database made ready by a worker: once it is waited for,
// every installed plugin is in the process, and pictures read and fonts measured afterwards on
// this thread are as without it.
#include "CFxGuiPreload.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QThread>
#include <gtest/gtest.h>

namespace {

QString MappedFiles()
{
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(maps.readAll()) : QString();
}

} // namespace

TEST(CFxGuiPreload, PluginsAreLoadedAndFontsReadyOnceWaitedFor)
{
  CFxGuiPreload preload;
  preload.Wait();
  preload.Wait(); // a second wait returns at once
  const QDir folder(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/imageformats"));
  const QStringList plugins = folder.entryList({ QStringLiteral("*.so") }, QDir::Files);
  if (plugins.isEmpty())
    GTEST_SKIP() << "no image format plugins installed";
  const QString mapped = MappedFiles();
  for (const QString& plugin : plugins) {
    EXPECT_TRUE(mapped.contains(folder.filePath(plugin))) << plugin.toStdString();
    // Its object lives on in this thread, not in the worker that has ended.
    QPluginLoader loader(folder.filePath(plugin));
    if (QObject* object = loader.instance())
      EXPECT_EQ(object->thread(), QThread::currentThread()) << plugin.toStdString();
  }

  // A picture read afterwards, as the main window's icons are, is read whole.
  QImage written(7, 5, QImage::Format_RGB32);
  written.fill(Qt::magenta);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
  ASSERT_TRUE(written.save(&buffer, "PNG"));
  buffer.close();
  ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
  QImageReader reader(&buffer);
  EXPECT_EQ(reader.format(), QByteArray("png"));
  EXPECT_EQ(reader.read().convertToFormat(QImage::Format_RGB32), written);

  // The font database the worker filled serves this thread.
  EXPECT_FALSE(QFontDatabase::families().isEmpty());
  const QFontMetrics metrics(QGuiApplication::font());
  EXPECT_GT(metrics.height(), 0);
  EXPECT_GT(metrics.horizontalAdvance(QStringLiteral("Command:")), 0);
}

TEST(CFxGuiPreload, GoingWithoutAWaitWaitsForTheWorker)
{
  { CFxGuiPreload preload; }
  SUCCEED();
}
