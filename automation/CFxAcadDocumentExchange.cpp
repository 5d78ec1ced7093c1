// The document's exchange with other files: Wblock writes entities of a selection set as a
// drawing of their own; Export writes the current layout as a page of another format, Import
// adds a DXF file's entities, both through the export library.
#include "CFxAcadDocument.h"
#include "CFxAcadSelectionSets.h"
#include "CFxAutomationValues.h"
#include "CFxDBusServer.h"
#include "CFxDBusValue.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDrawingView.h"
#include "CFxExport.h"
#include "CFxUserIO.h"
#include "CFxWriteTarget.h"
#include "OdDb.h"
#include "OdDbDatabase.h"
#include "OdDbEntityCopy.h"
#include "OdError.h"
#include "OdMemoryStream.h"
#include "VariantPoints.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString tr(const char* text)
{
  return QCoreApplication::translate("CFxAcadDocument", text);
}

// The version a drawing read in `read` is written in: the same when the writer knows it,
// else the nearest it knows (older drawings as the oldest, newer as the newest).
OdDb::DwgVersion writableVersion(OdDb::DwgVersion read)
{
  for (OdDb::DwgVersion v : { OdDb::vAC15, OdDb::vAC18, OdDb::vAC21, OdDb::vAC24 }) {
    if (read <= v)
      return v;
  }
  return OdDb::vAC24;
}

} // namespace

void CFxAcadDocument::WriteBlock(OdDbDatabase* source, const std::vector<OdDbObjectId>& ids, const QString& fileName)
{
  if (!source)
    CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("The document has no drawing."));
  if (fileName.isEmpty())
    CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs, tr("A file name is needed to write the entities to."));
  const bool dxf = fileName.right(3).compare(QLatin1String("DXF"), Qt::CaseInsensitive) == 0;
  QByteArray bytes;
  try {
    OdDbDatabasePtr alone = OdDbEntityCopy::wblock(source, ids, OdGePoint3d::kOrigin, nullptr);
    OdMemoryStreamPtr stream = OdMemoryStream::createNew();
    alone->writeFile(stream.get(), dxf ? OdDb::kDxf : OdDb::kDwg, writableVersion(source->originalFileVersion()),
                     false, 16);
    bytes = stream->data();
  } catch (const OdError& e) {
    CFxAutomationError::Throw(CFxAutomationError::kFailed,
                              tr("The entities were not written to %1: %2").arg(fileName, e.description().qstr()));
  }
  // A file already there keeps its content unless the whole new drawing reached the disk; what
  // is no regular file is refused as a save refuses it.
  QString path, reason;
  if (!CFxWriteTarget::Resolve(fileName, path, reason))
    CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("The entities were not written: %1").arg(reason));
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    CFxAutomationError::Throw(CFxAutomationError::kFailed,
                              tr("The entities were not written to %1: %2").arg(fileName, file.errorString()));
}

void CFxAcadDocument::DefineExchange()
{
  // The entities of one of the drawing's selection sets, as a drawing of their own.
  On("Wblock", [this](CFxAutomationCall& call) {
    CFxDatabase* db = Database();
    const QString fileName = call.in.value(0).toString();
    const QString setPath = call.in.value(1).toString();
    auto* set = dynamic_cast<CFxAcadSelectionSet*>(Server()->Find(setPath));
    if (!set)
      CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs,
                                tr("%1 is no selection set; Wblock writes the entities of one.").arg(setPath));
    std::vector<OdDbObjectId> ids;
    if (!set->Entities(ids))
      CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("The selection set %1 is gone.").arg(setPath));
    if (set->Document() != Attached())
      CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs,
                                tr("The selection set %1 holds entities of another drawing.").arg(setPath));
    WriteBlock(db, ids, fileName);
  });

  // The current layout as a page of the size the document's view has on the screen, in the
  // format the extension names. The selection set is not looked at: the page is the layout's.
  On("Export", [this](CFxAutomationCall& call) {
    CFxDocument* document = Attached();
    const QString fileName = call.in.value(0).toString();
    const QString extension = call.in.value(1).toString().trimmed();
    const CFxExport::Format format = CFxExport::GetFormatByExtension(extension);
    if (format == CFxExport::kNoFormat)
      CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs,
                                tr("\"%1\" is no export format: the formats are \"pdf\", \"svg\", \"png\" and \"bmp\".")
                                    .arg(extension));
    if (fileName.isEmpty())
      CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs, tr("Export needs the name of the file to write."));
    OdDbDatabase* db = Database();
    if (!db)
      CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("The document has no drawing."));
    CFxDrawingView* view = document->GetDrawingView();
    const QSize pixels = view ? view->GetPixelSize() : QSize();
    if (pixels.width() < 1 || pixels.height() < 1)
      CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("The drawing has no view on the screen to take the page's size from."));
    const int dpi = CFxExport::GetScreen();
    CFxExportSettings settings(db->currentLayoutId(), fileName);
    settings.SetDPI(dpi);
    const QRectF page = CFxExportSettings::ConvertUnits(QRectF(0, 0, pixels.width(), pixels.height()),
                                                        CFxExportSettings::kPixels, CFxExportSettings::kMillimetres, dpi);
    settings.SetPaperRect_mm(page);
    settings.SetPageRect_mm(page);
    QString error;
    if (!CFxExport::Export(format, settings, &error))
      CFxAutomationError::Throw(CFxAutomationError::kFailed, error);
  });

  On("Import", [this](CFxAutomationCall& call) {
    CFxDocument* document = Attached();
    const QString fileName = call.in.value(0).toString();
    VARIANT at;
    HRESULT hr = CFxDBusValue::FromDBus(call.in.value(1), at);
    OdGePoint3d point;
    if (SUCCEEDED(hr))
      hr = VariantToPoint3d(at, point);
    VariantClear(&at);
    CFxAutomationError::ThrowIfFailed(hr, tr("InsertionPoint is not a point (an array of three doubles or \"x,y,z\")."));
    if (fileName.isEmpty())
      CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs, tr("Import needs the name of the file to read."));
    CFxImportInfo info(Database(), fileName, call.in.value(2).toDouble());
    if (info.GetFormat() == CFxImportInfo::kUnknownFormat)
      CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs,
                                tr("%1 cannot be imported: only DXF files are.").arg(fileName));
    info.SetInsertionPoint(point);
    QString error;
    int leftOut = 0;
    if (!CFxImport::Import(info, &error, &leftOut))
      CFxAutomationError::Throw(CFxAutomationError::kFailed, error);
    // What the scale could not be applied to is not in the drawing: the user is told how much.
    if (leftOut > 0)
      if (CFxUserIO* io = document->GetFxUserIO())
        io->Write(QLatin1Char('\n') +
                  QCoreApplication::translate("CFxAcadDocument", "%n entities of %1 were left out of the import: they "
                                                                 "cannot be scaled.", nullptr, leftOut)
                      .arg(fileName));
    call.out << QString();
  });
}
