/*
 * Answers the engine's callbacks about a drawing, mostly by narrowing the engine's pointer to a
 * program type and passing the question on. The file-path and marked-object methods go through
 * programDatabase, the active view needs the concrete CFxDatabaseImpl, and the four plot-settings
 * calls share extendedValidator. The circular-reference test joins two pieces: resolveXref turns a
 * stored name into a file, and xrefPathNames reads the names that such a file holds. A pointer of
 * the wrong type gives false or no action in some methods and an OdError in others, so callers
 * depend on which cast is used where.
 */
#include "CFxDbExtensionImpl.h"

#include "CFxBlockNameSearch.h"
#include "CFxDatabaseImpl.h"
#include "CFxDrawingPreview.h"
#include "CFxRasterImage.h"
#include "CFxFileData.h"
#include "CFxLayoutManagerReactor.h"
#include "CFxString.h"
#include "CFxSystemServices.h"
#include "CFxUtils.h"
#include "CFxXrefCycleCheck.h"
#include "OdDbBlockTable.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbHostAppServices.h"
#include "OdDbLayout.h"
#include "OdDbPlotSettingsValidator.h"
#include "OdError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {
// The file kind of external drawings in support-file searches.
constexpr int kXrefFileKind = 5;

// Null and databases of another class both give null, which the callers here turn into a result of
// false.
CFxDatabase* programDatabase(OdRxObject* database)
{
  return database ? dynamic_cast<CFxDatabase*>(database) : nullptr;
}

// The extended validator of a plot-settings validator; null when the object is none, OdError
// eNotThatKindOfClass when it is one without the extension.
OdDbPlotSettingsValidatorEx* extendedValidator(OdRxObject* object)
{
  auto* validator = object ? dynamic_cast<OdDbPlotSettingsValidator*>(object) : nullptr;
  if (!validator)
    return nullptr;
  auto* extended = dynamic_cast<OdDbPlotSettingsValidatorEx*>(validator);
  if (!extended)
    throw OdError(eNotThatKindOfClass);
  return extended;
}

// Where a reference name met in a drawing file leads: beside that file first, then wherever
// the support-file search finds it for the host drawing.
QString resolveXref(const QString& name, const QString& referencingFile, OdDbDatabase* host)
{
  if (name.isEmpty())
    return QString();
  const QString normalised = QDir::fromNativeSeparators(name);
  // An absolute name counts only when the file is there; otherwise it falls through to the
  // support-file search, so a reference whose folder has moved can still be found by that search.
  if (QFileInfo(normalised).isAbsolute() && QFileInfo(normalised).isFile())
    return QFileInfo(normalised).absoluteFilePath();
  // A relative name is taken from the folder of the file that mentions it, not from the host's
  // folder, because nested references have their own base. With "/d/a/plan.dwg" referring to
  // "refs/b.dwg" the candidate is "/d/a/refs/b.dwg".
  if (!referencingFile.isEmpty() && QFileInfo(normalised).isRelative()) {
    const QFileInfo beside(QFileInfo(referencingFile).dir(), normalised);
    if (beside.isFile())
      return beside.absoluteFilePath();
  }
  // The search gets the name as it was stored, not the normalised form. Without system services
  // the result is empty, the same as for an empty name.
  CFxSystemServices* services = GetFxSystemServices();
  return services ? services->FindSupportFile(CFxString(name), false, host, kXrefFileKind).toQString() : QString();
}
} // namespace

// For a program database, path is overwritten even when the answer is false: it becomes empty when
// there is no file data. For any other database it keeps its old content.
bool CFxDbExtensionImpl::getDatabaseFilePath(OdRxObject* database, OdString& path)
{
  CFxDatabase* db = programDatabase(database);
  if (!db)
    return false;
  const CFxFileData* data = db->GetFileData();
  path = data ? data->GetPath().toOdString() : OdString();
  return !path.isEmpty();
}

// Takes the drawing's marked objects out of ids in place. Each marked id removes its first
// occurrence only, so a duplicate in ids would stay. The result is false on every path; the
// outcome is read from ids.
bool CFxDbExtensionImpl::removeMarkedObjects(OdRxObject* database, OdArray<OdDbObjectId>& ids)
{
  CFxDatabase* db = programDatabase(database);
  if (!db)
    return false;
  for (const OdDbObjectId& marked : db->GetMarkedObjects()) {
    // The search starts afresh for each marked id, since removeAt shifts the later elements and an
    // iterator kept from the turn before would no longer be valid.
    auto it = std::find(ids.begin(), ids.end(), marked);
    if (it != ids.end())
      ids.removeAt(OdArray<OdDbObjectId>::size_type(it - ids.begin()));
  }
  return false;
}

// Adds one to counts at the position of each marked object found in ids. The array runs parallel
// to ids, so it needs at least as many entries, and it is not cleared here: the caller sets the
// starting values. With ids A, B, C and B and C marked, zeros become 0, 1, 1. As in
// removeMarkedObjects, the result is false on every path.
bool CFxDbExtensionImpl::countMarkedObjects(OdRxObject* database, const OdArray<OdDbObjectId>& ids, OdInt32* counts)
{
  CFxDatabase* db = programDatabase(database);
  if (!db || !counts)
    return false;
  for (const OdDbObjectId& marked : db->GetMarkedObjects()) {
    auto it = std::find(ids.begin(), ids.end(), marked);
    if (it != ids.end())
      ++counts[it - ids.begin()];
  }
  return false;
}

void CFxDbExtensionImpl::notifyLayoutToBeActivated(OdDbLayoutManagerReactor* reactor, const OdString& layoutName,
                                                   const OdDbObjectId& layoutId)
{
  // The cast gives null for a null reactor as well as for one of another class, so neither is
  // called.
  if (auto* kernelReactor = dynamic_cast<CFxLayoutManagerReactor*>(reactor))
    kernelReactor->layoutToBeActivated(layoutName, layoutId);
}

void CFxDbExtensionImpl::notifyLayoutReactor(OdDbLayoutManagerReactor* reactor, const OdString& layoutName,
                                             const OdDbObjectId& layoutId)
{
  if (auto* kernelReactor = dynamic_cast<CFxLayoutManagerReactor*>(reactor))
    kernelReactor->layoutToBeSwitched(layoutName, layoutId);
}

// Returns the names as the block records store them, neither resolved nor freed of duplicates;
// hasCircularXref supplies resolveXref for the first of these.
QStringList CFxDbExtensionImpl::xrefPathNames(const QString& drawingFile)
{
  QStringList names;
  CFxSystemServices* services = GetFxSystemServices();
  OdDbHostAppServices* host = services ? services->GetHostAppServices() : nullptr;
  // The file test comes before the read, so a missing drawing gives an empty list without the
  // engine being asked to open it.
  if (!host || !QFileInfo(drawingFile).isFile())
    return names;
  try {
    OdDbDatabasePtr db = host->readFile(OdString(drawingFile));
    if (db.isNull())
      return names;
    OdDbObjectPtr tableObject = db->getBlockTableId().openObject();
    const OdDbSymbolTable* table = dynamic_cast<const OdDbSymbolTable*>(tableObject.get());
    if (!table)
      return names;
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
      OdDbSymbolTableRecordPtr record = it->getRecord();
      const OdDbBlockTableRecord* block = dynamic_cast<const OdDbBlockTableRecord*>(record.get());
      // Blocks that are not external references, and references without a path, add nothing to the
      // list.
      if (block && block->isFromExternalReference() && !block->pathName().isEmpty())
        names << block->pathName().qstr();
    }
  } catch (const OdError&) {
    // A drawing that cannot be read refers to nothing.
  }
  return names;
}

// Resolves the block's path against the host's file, then hands CFxXrefCycleCheck two functions:
// one to resolve a name relative to the file it was met in, one to list the names in a file. The
// lambda keeps the host pointer, so the check must not outlive this call.
bool CFxDbExtensionImpl::hasCircularXref(OdDbDatabase* host, OdDbBlockTableRecord* xrefBlock)
{
  if (!xrefBlock)
    return false;
  const QString hostFile = host ? host->getFilename().qstr() : QString();
  const QString path = resolveXref(xrefBlock->pathName().qstr(), hostFile, host);
  const CFxXrefCycleCheck check([host](const QString& name, const QString& from) { return resolveXref(name, from, host); },
                                &CFxDbExtensionImpl::xrefPathNames);
  if (!check.refersBackTo(path))
    return false;
  // The answer does not depend on the message: without system services the cycle is still returned
  // as true.
  if (CFxSystemServices* services = GetFxSystemServices())
    services->PrintLine(CFxString(QCoreApplication::translate("CFxDatabase", "Error: Xref \"%1\" contains circular reference")
                                    .arg(xrefBlock->getName().qstr())),
                        nullptr);
  return true;
}

bool CFxDbExtensionImpl::blockReferencesName(const OdDbObjectId& blockId, const OdString& name)
{
  return CFxBlockNameSearch::referencesName(blockId, name);
}

OdString CFxDbExtensionImpl::getFontsFolder()
{
  // cleanPath resolves the ".." and drops the final slash: a program in "/opt/app/bin" gives
  // "/opt/app/Fonts". Whether the folder exists is not tested.
  return OdString(QDir::cleanPath(CFxUtils::applicationDirPath().toQString() + QLatin1Char('/') + QStringLiteral("../Fonts/")));
}

void CFxDbExtensionImpl::printGroupLabel(void*)
{
  if (CFxSystemServices* services = GetFxSystemServices())
    services->Print(CFxString(QCoreApplication::translate("CFxDatabase", "GROUP")), nullptr);
}

OdSmartPtr<OdGiRasterImage> CFxDbExtensionImpl::createPreviewImage(OdDbDatabase* database, int width, int height)
{
  const QImage picture = CFxDrawingPreview::Render(database, width, height);
  // An empty picture ends here, before the raster services are asked for anything.
  if (picture.isNull())
    return OdSmartPtr<OdGiRasterImage>();
  // The raster is the raster services' (what they raise reaches the engine).
  return CFxRasterImage::FromServices(picture);
}

OdSmartPtr<OdGsView> CFxDbExtensionImpl::getActiveViewportView(OdDbDatabase* database, bool modelSpace)
{
  // A null database fails this cast too and raises the same error as one of another class.
  const CFxDatabaseImpl* db = dynamic_cast<const CFxDatabaseImpl*>(database);
  if (!db)
    throw OdError(eNotThatKindOfClass);
  OdDbObjectId viewport;
  if (modelSpace) {
    viewport = db->getActiveViewportId();
  } else {
    // Paper space leads to its viewport through the block record and its layout. When either
    // cannot be had, the viewport id stays null and the lookup below is still made with it.
    OdDbBlockTableRecordPtr paper = OdDbBlockTableRecord::cast(db->getPaperSpaceId().openObject());
    OdDbLayoutPtr layout = paper.isNull() ? OdDbLayoutPtr() : OdDbLayout::cast(paper->getLayoutId().openObject());
    if (!layout.isNull())
      viewport = layout->activeViewportId();
  }
  return db->FindViewOfViewport(viewport);
}

// Leaves by exception on every call, so nothing after it in the caller runs unless the OdError is
// caught.
void CFxDbExtensionImpl::setupShadePlot(OdRxObject*, OdDbPlotSettings*)
{
  throw OdError(eNotImplementedYet,
                OdString(QCoreApplication::translate("CFxDatabase", "Shaded plotting is not available: this build has no plot library.")));
}

// The null test covers only an object that is no validator. A validator without the extension
// makes extendedValidator throw, so callers of these four methods must expect both an error code
// and an OdError.
OdResult CFxDbExtensionImpl::plotValidatorCall1(OdRxObject* validator, OdDbPlotSettings* settings, OdInt32 value)
{
  OdDbPlotSettingsValidatorEx* extended = extendedValidator(validator);
  return extended ? extended->applyPlotType(settings, value) : eNotImplementedYet;
}

OdResult CFxDbExtensionImpl::plotValidatorCall2(OdRxObject* validator, OdDbPlotSettings* settings, double a, double b)
{
  OdDbPlotSettingsValidatorEx* extended = extendedValidator(validator);
  return extended ? extended->applyPlotOrigin(settings, a, b) : eNotImplementedYet;
}

OdResult CFxDbExtensionImpl::plotValidatorCall3(OdRxObject* validator, OdDbPlotSettings* settings, double a, double b,
                                                double c, double d)
{
  OdDbPlotSettingsValidatorEx* extended = extendedValidator(validator);
  return extended ? extended->applyPlotWindowArea(settings, a, b, c, d) : eNotImplementedYet;
}

OdResult CFxDbExtensionImpl::plotValidatorCall4(OdRxObject* validator, OdDbPlotSettings* settings, OdInt32 value)
{
  OdDbPlotSettingsValidatorEx* extended = extendedValidator(validator);
  return extended ? extended->applyPlotRotation(settings, value) : eNotImplementedYet;
}
