#include "OdDbTextStyleFonts.h"

#include "CFxDbRootExtension.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <optional>

#include "OdDbDatabase.h"
#include "OdDbHostAppServices.h"
#include "OdDbSymbolTable.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdError.h"
#include "OdStaticThreadLocal.h"

namespace OdDbTextStyleFonts {

QHash<QString, QString> readFontMap(const QString& path)
{
  QHash<QString, QString> map;
  QFile file(path);
  if (path.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
    return map;
  const QByteArray bytes = file.read(kMaxFontMapBytes);
  for (const QByteArray& raw : bytes.split('\n')) {
    const QString line = QString::fromUtf8(raw).trimmed();
    const qsizetype semicolon = line.indexOf(QLatin1Char(';'));
    if (semicolon <= 0)
      continue;
    const QString from = line.left(semicolon).trimmed().toUpper();
    const QString to = line.mid(semicolon + 1).trimmed();
    if (!from.isEmpty() && !to.isEmpty())
      map.insert(from, to);
  }
  return map;
}

QString mapped(const QHash<QString, QString>& map, const QString& font)
{
  if (map.isEmpty() || font.isEmpty())
    return font;
  const QString whole = font.toUpper();
  if (const auto it = map.constFind(whole); it != map.constEnd())
    return it.value();
  const QFileInfo info(font);
  if (const auto it = map.constFind(info.completeBaseName().toUpper()); it != map.constEnd() && !info.suffix().isEmpty())
    return it.value();
  return font;
}

namespace {
bool isTrueTypeName(const QString& font)
{
  const QString suffix = QFileInfo(font).suffix().toLower();
  return suffix == QLatin1String("ttf") || suffix == QLatin1String("ttc") || suffix == QLatin1String("otf");
}

bool onApplicationThread()
{
  const QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

QString placeFont(OdDbHostAppServices* host, const QString& font, bool shapeFile)
{
  if (font.isEmpty())
    return font;
  if (!shapeFile && isTrueTypeName(font)) {
    // The program's table of installed TrueType styles first, through the database-root hook:
    // it knows the whole path of the file.
    if (CFxDbRootExtension* root = GetFxDbRootExtension()) {
      OdTtfDescriptor resolved;
      OdString path;
      if (root->resolveTtfDescriptor(OdTtfDescriptor(OdString(), OdString(font)), resolved, path)
          && QFileInfo(path.qstr()).isFile())
        return path.qstr();
    }
    OdString file;
    host->ttfFileNameByDescriptor(OdTtfDescriptor(OdString(QFileInfo(font).completeBaseName()), OdString(font)), file);
    // A face the system supplies has no file, and a TrueType file named alone is found by its
    // name: the view finds either by the style's own name. Any other answer is a substitute (a
    // shape font, or a family the user chose), drawn in its place.
    if (file.isEmpty())
      return font;
    if (QFileInfo(file.qstr()).isFile())
      return file.qstr();
    return isTrueTypeName(file.qstr()) ? font : file.qstr();
  }
  const OdString placed = host->getPreferableFont(OdString(font), shapeFile ? kFontTypeShape : kFontTypeShx);
  return placed.isEmpty() ? font : placed.qstr();
}
} // namespace

namespace {
// While this thread places the styles of a drawing: the font map, read once for them all at
// the first style still to be placed.
OD_STATIC_THREAD_LOCAL std::optional<QHash<QString, QString>>* t_drawingFontMap = nullptr;
} // namespace

void place(OdDbTextStyleTableRecord* style, OdDbHostAppServices* host)
{
  if (!style || !host || style->m_fontsPlaced)
    return;
  std::optional<QHash<QString, QString>> own;
  std::optional<QHash<QString, QString>>& read = t_drawingFontMap ? *t_drawingFontMap : own;
  if (!read)
    read = readFontMap(host->getFontMapFileName().qstr());
  const QHash<QString, QString>& map = *read;
  const QString font = mapped(map, style->fileName().qstr());
  style->m_drawnFont = OdString(placeFont(host, font, style->isShapeFile()));
  // A collection holds several faces: the program says which one the style's descriptor names.
  style->m_drawnFace = 0;
  const QString drawn = style->m_drawnFont.qstr();
  if (QFileInfo(drawn).suffix().compare(QLatin1String("ttc"), Qt::CaseInsensitive) == 0)
    if (CFxDbRootExtension* root = GetFxDbRootExtension()) {
      OdTtfDescriptor descriptor = descriptorOf(style);
      descriptor.setFileName(style->m_drawnFont);
      style->m_drawnFace = std::max(0, root->getTtcFaceIndex(style->m_drawnFont, descriptor));
    }
  const QString bigFont = style->bigFontFileName().qstr();
  if (!bigFont.isEmpty()) {
    const OdString placed = host->getPreferableFont(OdString(bigFont), kFontTypeBig);
    style->m_drawnBigFont = placed.isEmpty() ? OdString(bigFont) : placed;
  } else {
    style->m_drawnBigFont = OdString();
  }
  style->m_fontsPlaced = true;
}

void place(OdDbDatabase* db)
{
  OdDbHostAppServices* host = db ? db->appServices() : nullptr;
  if (!host || !onApplicationThread())
    return;
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(db->getTextStyleTableId().openObject());
  if (table.isNull())
    return;
  // A host that listens hears where the queries of this drawing begin and end.
  struct Placement
  {
    PlacementListener* listener;
    OdDbDatabase* db;
    Placement(PlacementListener* l, OdDbDatabase* d) : listener(l), db(d)
    {
      if (listener)
        listener->fontPlacementStarted(db);
    }
    ~Placement()
    {
      if (listener)
        listener->fontPlacementEnded(db);
    }
  } placement(dynamic_cast<PlacementListener*>(host), db);
  // One font map for the drawing's styles.
  struct DrawingMap
  {
    std::optional<QHash<QString, QString>> map;
    std::optional<QHash<QString, QString>>* outer = t_drawingFontMap;
    DrawingMap() { t_drawingFontMap = &map; }
    ~DrawingMap() { t_drawingFontMap = outer; }
  } drawingMap;
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
    OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::cast(it->getRecordId().openObject());
    if (style.isNull())
      continue;
    try {
      place(style.get(), host);
    } catch (const OdError&) {
      // A host that cannot answer leaves the style drawn in its own font.
    }
  }
}

PlacementListener::~PlacementListener() = default;

OdString drawnFont(const OdDbTextStyleTableRecord* style)
{
  if (!style)
    return OdString();
  return style->m_fontsPlaced ? style->m_drawnFont : style->fileName();
}

int drawnFace(const OdDbTextStyleTableRecord* style)
{
  return style && style->m_fontsPlaced ? style->m_drawnFace : 0;
}

OdTtfDescriptor descriptorOf(const OdDbTextStyleTableRecord* style)
{
  OdTtfDescriptor descriptor;
  if (!style)
    return descriptor;
  descriptor.setFileName(style->fileName());
  const OdDbXData* xdata = style->xDataItems();
  if (!xdata)
    return descriptor;
  bool inAcad = false, typefaceRead = false, flagsRead = false;
  for (const OdDbXDataItem& item : xdata->items) {
    if (item.code == 1001) {
      inAcad = item.text.iCompare(OdString(u"ACAD")) == 0;
      continue;
    }
    if (!inAcad)
      continue;
    if (item.code == 1000 && !typefaceRead) {
      descriptor.setTypeFace(item.text);
      typefaceRead = true;
    } else if (item.code == 1071 && !flagsRead) {
      const bool italic = (item.i & 0x1000000) != 0, bold = (item.i & 0x2000000) != 0;
      descriptor.setFlags((bold ? 1u : 0u) | (italic ? 2u : 0u));
      flagsRead = true;
    }
  }
  return descriptor;
}

OdString drawnBigFont(const OdDbTextStyleTableRecord* style)
{
  if (!style)
    return OdString();
  return style->m_fontsPlaced ? style->m_drawnBigFont : style->bigFontFileName();
}

} // namespace OdDbTextStyleFonts
