/*
 * Paints the stored layout and view into an image when Update is called; the setters leave the
 * last image as it is until then.
 */
#include "CFxBitmapDeviceImpl.h"

#include "CFxLayoutPicture.h"
#include "OdError.h"
#include "OdRxObjectImpl.h"

#include <QPainter>

#include <new>

ODRX_CONS_DEFINE_MEMBERS(CFxBitmapDeviceImpl, CFxVectorizeDevice)

void CFxBitmapDeviceImpl::SetLayout(OdDbDatabase* database, const OdDbObjectId& block)
{
  m_database = database;
  m_block = block;
}

bool CFxBitmapDeviceImpl::Update()
{
  // Cleared first, so that a false return or an engine error passing through leaves Image() null.
  m_image = QImage();
  if (m_database.isNull() || m_size.isEmpty() || m_size.width() > kMaxSide || m_size.height() > kMaxSide)
    return false;
  // Four bytes a pixel: 16384 by 16384 takes 1 GiB.
  QImage image(m_size, QImage::Format_RGB32);
  if (image.isNull())
    return false;   // no memory for it
  try {
    const CFxLayoutPicture picture(m_database.get(), m_block);
    CFxLayoutPicture::Options options;
    options.field = m_view;
    // Ends with this block, before the image is shared below.
    QPainter painter(&image);
    picture.Paint(painter, QRectF(QPointF(0, 0), QSizeF(m_size)), options);
  } catch (const std::bad_alloc&) {
    return false;
  }
  m_image = image;
  return true;
}
