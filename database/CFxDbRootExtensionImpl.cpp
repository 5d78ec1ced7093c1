/*
 * Looks up fonts in the table of installed styles and hands text drawing and fallback fonts to the
 * text engine. Both lookups search by descriptor and, when that does not serve, search again with
 * a changed copy: getTtcFaceIndex fixes the file name, resolveTtfDescriptor derives a typeface.
 * Without a table they report 0 or false.
 */
#include "CFxDbRootExtensionImpl.h"

#include "CFxTTFDatabase.h"
#include "CFxTextEngine.h"
#include "OdDbHostAppServices.h"

// A result of 0 means either the first face or that no face was found; callers cannot tell the two
// apart.
int CFxDbRootExtensionImpl::getTtcFaceIndex(const OdString& fontPath, const OdTtfDescriptor& descriptor)
{
  const QString path = fontPath.qstr();
  if (path.size() < 4 || path.right(4).compare(QLatin1String(".TTC"), Qt::CaseInsensitive) != 0)
    return 0;
  const CFxTTFDatabase* table = CFxTTFDatabase::instance();
  if (!table)
    return 0;
  const CFxTTFStyle* style = table->findByDescriptor(descriptor, true);
  // The same face may be installed from another file, whose index would be wrong for this
  // collection, so the style must come from fontPath. If it does not, the second search names the
  // file in the descriptor.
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
    // The retry is for descriptors that have a file name alone. A typeface that was given but not
    // found is not replaced by a guess from the file.
    if (!in.typeface().isEmpty() || in.fileName().isEmpty())
      return false;
    const QString file = in.fileName().qstr();
    QString typeface;
    // "arial" and "arial.ttf" both give the typeface "arial"; "arial.otf" gives none, and neither
    // does a bare ".ttf", so both end in false.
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
  // The caller may pass one descriptor as both input and output. Properties other than file name
  // and typeface carry over from the input, and out and path are written only on success.
  if (&out != &in)
    out = in;
  out.setFileName(OdString(style->fileName()));
  out.setTypeFace(OdString(style->typeface()));
  path = OdString(style->fullPath());
  return true;
}

bool CFxDbRootExtensionImpl::drawText(OdGiConveyorGeometry* geometry, const OdGePoint3d& position,
                                      const OdGeVector3d& u, const OdGeVector3d& v, const OdChar* text,
                                      OdInt32 length, bool raw, const OdGiTextStyle* style,
                                      const OdGeVector3d* extrusion)
{
  return CFxTextEngine::Instance()->drawText(geometry, position, u, v, text, length, raw, style, extrusion);
}

bool CFxDbRootExtensionImpl::drawText(OdGiCommonDraw* draw, const OdGePoint3d& position, const OdChar* text,
                                      OdInt32 length, const OdGiTextStyle* style, OdUInt32 flags)
{
  return CFxTextEngine::Instance()->drawText(draw, position, text, length, style, flags);
}

CFxTextEngine* CFxDbRootExtensionImpl::textEngine() { return CFxTextEngine::Instance(); }

OdTrueTypeFont* CFxDbRootExtensionImpl::getFallbackFont(OdTrueTypeFont* font, const OdChar* text, OdInt32 length)
{
  return CFxTextEngine::Instance()->getFallbackFont(font, text, length);
}
