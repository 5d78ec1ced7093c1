#include "CFxTTFStyleCollector.h"

#include "CFxFontFaces.h"
#include "CFxTTFDatabase.h"
#include "OdDbDatabase.h"
#include "OdDbHostAppServices.h"
#include "OdDbSymbolTable.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdError.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QRawFont>

namespace {
bool isTrueTypeFile(const QString& name)
{
  const QString suffix = QFileInfo(name).suffix();
  return suffix.compare(QLatin1String("ttf"), Qt::CaseInsensitive) == 0 ||
         suffix.compare(QLatin1String("ttc"), Qt::CaseInsensitive) == 0;
}

// The family name the font file gives; its file name without the extension when it gives none
// (not a font, or no font support in this process).
QString typefaceOf(const QString& path)
{
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    const QRawFont font(path, 12);
    if (font.isValid() && !font.familyName().isEmpty())
      return font.familyName();
  }
  return QFileInfo(path).completeBaseName();
}
} // namespace

int CFxTTFStyleCollector::AddStylesOf(OdDbDatabase* database, CFxTTFDatabase& table)
{
  OdDbHostAppServices* host = database ? database->appServices() : nullptr;
  if (!host)
    return 0;
  int added = 0;
  try {
    OdDbObjectPtr tableObject = database->getTextStyleTableId().openObject();
    const OdDbSymbolTable* styles = dynamic_cast<const OdDbSymbolTable*>(tableObject.get());
    if (!styles)
      return 0;
    for (OdDbSymbolTableIteratorPtr it = styles->newIterator(); !it->done(); it->step()) {
      OdDbSymbolTableRecordPtr record = it->getRecord();
      const auto* style = dynamic_cast<const OdDbTextStyleTableRecord*>(record.get());
      const QString file = style ? style->fileName().qstr() : QString();
      if (!isTrueTypeFile(file))
        continue;
      const QString path = host->findFile(OdString(file), database, OdDbBaseHostAppServices::kTrueTypeFontFile).qstr();
      if (path.isEmpty())
        continue;
      const QFileInfo info(path);
      if (info.suffix().compare(QLatin1String("ttc"), Qt::CaseInsensitive) == 0) {
        // A collection: each of its faces, by its number in the file.
        const std::vector<CFxFontFaces::Face> faces = CFxFontFaces::FacesOf(info.absoluteFilePath());
        for (std::size_t i = 0; i < faces.size(); ++i) {
          const QString typeface = faces[i].family.isEmpty() ? info.completeBaseName() : faces[i].family;
          if (table.addStyle(CFxTTFStyle(info.fileName(), typeface, info.absoluteFilePath(), int(i), faces[i].bold,
                                         faces[i].italic)))
            ++added;
        }
        if (!faces.empty())
          continue;
      }
      if (table.addStyle(CFxTTFStyle(info.fileName(), typefaceOf(path), info.absoluteFilePath(), 0)))
        ++added;
    }
  } catch (const OdError&) {
    // A style table that cannot be read adds nothing; the drawing stays usable.
  }
  return added;
}
