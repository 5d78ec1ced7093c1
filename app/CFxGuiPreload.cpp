#include "CFxGuiPreload.h"

#include <QBuffer>
#include <QByteArray>
#include <QDBusConnection>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImageReader>

namespace {

void LoadImageFormatPlugins()
{
  // Bytes no format claims: the reader, given no format, asks every plugin in turn whether it
  // reads them, which loads and makes each one; nothing is decoded.
  QByteArray bytes(64, '\x01');
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  (void)reader.canRead();
}

void FillFontDatabase()
{
  // Filling the database reads every family's styles from the font configuration; measuring the
  // application's font has its fallback families looked up and kept.
  (void)QFontDatabase::families();
  (void)QFontMetrics(QGuiApplication::font()).height();
}

} // namespace

CFxGuiPreload::CFxGuiPreload()
    : m_worker([] {
      LoadImageFormatPlugins();
      FillFontDatabase();
    })
{
}

CFxGuiPreload::~CFxGuiPreload() { Wait(); }

void CFxGuiPreload::Wait()
{
  if (m_worker.joinable())
    m_worker.join();
}

CFxSessionBusPreload::CFxSessionBusPreload()
    : m_worker([] { (void)QDBusConnection::sessionBus(); })
{
}

CFxSessionBusPreload::~CFxSessionBusPreload() { Wait(); }

void CFxSessionBusPreload::Wait()
{
  if (m_worker.joinable())
    m_worker.join();
}
