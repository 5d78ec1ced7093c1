#include "CFxImageFormatPreload.h"

#include <QBuffer>
#include <QByteArray>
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

} // namespace

CFxImageFormatPreload::CFxImageFormatPreload()
    : m_worker(LoadImageFormatPlugins)
{
}

CFxImageFormatPreload::~CFxImageFormatPreload() { Wait(); }

void CFxImageFormatPreload::Wait()
{
  if (m_worker.joinable())
    m_worker.join();
}
