#include "CFxDbRootExtensionImpl.h"

#include "CFxTTFDatabase.h"
#include "OdDbHostAppServices.h"

int CFxDbRootExtensionImpl::getTtcFaceIndex(const OdString& fontPath, const OdTtfDescriptor& descriptor)
{
  const QString path = fontPath.qstr();
  if (path.size() < 4 || path.right(4).compare(QLatin1String(".TTC"), Qt::CaseInsensitive) != 0)
    return 0;
  const CFxTTFDatabase* table = CFxTTFDatabase::instance();
  if (!table)
    return 0;
  const CFxTTFStyle* style = table->findByDescriptor(descriptor, true);
  if (style && style->isFromFile(path))
    return style->faceIndex();
  OdTtfDescriptor inFile(descriptor);
  inFile.setFileName(fontPath);
  style = table->findByDescriptor(inFile, true);
  return style && style->isFromFile(path) ? style->faceIndex() : 0;
}

bool CFxDbRootExtensionImpl::resolveTtfDescriptor(const OdTtfDescriptor& in, OdTtfDescriptor& out, OdString& path)
{
  const CFxTTFDatabase* table = CFxTTFDatabase::instance();
  if (!table)
    return false;
  const CFxTTFStyle* style = table->findByDescriptor(in, false);
  if (!style) {
    if (!in.typeface().isEmpty() || in.fileName().isEmpty())
      return false;
    const QString file = in.fileName().qstr();
    QString typeface;
    if (!file.contains(QLatin1Char('.')))
      typeface = file;
    else if (file.right(4).compare(QLatin1String(".TTF"), Qt::CaseInsensitive) == 0
             || file.right(4).compare(QLatin1String(".TTC"), Qt::CaseInsensitive) == 0)
      typeface = file.left(file.size() - 4);
    if (typeface.isEmpty())
      return false;
    OdTtfDescriptor retry(in);
    retry.setTypeFace(OdString(typeface));
    style = table->findByDescriptor(retry, false);
    if (!style)
      return false;
  }
  if (&out != &in)
    out = in;
  out.setFileName(OdString(style->fileName()));
  out.setTypeFace(OdString(style->typeface()));
  path = OdString(style->fullPath());
  return true;
}
