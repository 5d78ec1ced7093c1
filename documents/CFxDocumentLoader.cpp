/*
 * Turns a loading request into a drawing attached to a document that the manager already lists.
 * Open asks HolderOf whether the file may be edited, then reads it through ReadPlain or Recover,
 * both of which can reach RecoverQuietly; New reads a template or has the host services create the
 * defaults. Both paths attach the database first and call Finish last, so the reactors and add-on
 * applications meet a document that has its drawing. A request that gets no drawing returns null
 * before anything is attached. RunInitialisation stands in front of these paths: it decodes a
 * command chain and calls the manager, which comes back here.
 */
#include "CFxDocumentLoader.h"

#include "CFxAPI.h"
#include "CFxAuditInfoToFile.h"
#include "CFxDatabase.h"
#include "CFxDocumentManagerImpl.h"
#include "CFxFileData.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxPreferences.h"
#include "CFxPreferencesOpenSave.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxSystemServices.h"
#include "OdDbBlockTable.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDictionary.h"
#include "OdDbEntity.h"
#include "OdDbLayout.h"
#include "OdDbHostAppServices.h"
#include "OdDbPlotSettingsValidator.h"
#include "OdDbSymbolTable.h"
#include "OdDbViewportTableRecord.h"
#include "OdEditorImpl.h"
#include "OdError.h"
#include "OdRxInit.h"
#include "OdRxSystemServices.h"
#include "SniffDocumentFileType.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

namespace {

CFxSystemServices* services() { return GetFxSystemServices(); }

// Null when the system services are absent and also when the host object is of another class, so
// each caller tests the result.
CFxHostAppServicesImpl* hostServices()
{
  CFxSystemServices* s = services();
  return s ? dynamic_cast<CFxHostAppServicesImpl*>(s->GetHostAppServices()) : nullptr;
}

// Without system services the text is dropped silently, so callers need no test of their own.
void printLine(const QString& text, CFxDocument* document = nullptr)
{
  if (CFxSystemServices* s = services())
    s->PrintLine(CFxString(text), document);
}

QString tr(const char* context, const char* text) { return QCoreApplication::translate(context, text); }

// The profile's choice to open drawings with named plot styles as colour-dependent ones.
bool colorDependentOnOpen()
{
  // Each link may be absent, for example before a profile is current; any gap counts as "do not
  // convert".
  CFxSystemServices* s = services();
  CFxProfileManager* profiles = s ? s->GetProfileManager() : nullptr;
  CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
  CFxPreferences* preferences = profile ? profile->GetPreferences() : nullptr;
  return preferences && preferences->GetOpenSave() && preferences->GetOpenSave()->GetForceOpenWithCtbPrintMode();
}

// The audit report of a recovery: on the command line, and into the drawing's ".adt" file when
// one is kept.
class RecoveryAudit : public CFxAuditInfoToFile
{
public:
  // The file is borrowed and must outlive the audit; RecoverQuietly declares it first, so it is
  // destroyed last.
  explicit RecoveryAudit(QFile* file) : m_file(file) {}

protected:
  void WriteLine(const CFxString& line) override
  {
    // The base class gets the line whether or not a report file is kept.
    CFxAuditInfoToFile::WriteLine(line);
    // The file is opened only when AUDITCTL is not 0, so a closed file is an ordinary case here.
    if (m_file && m_file->isOpen())
      m_file->write((line.toQString() + QLatin1Char('\n')).toUtf8());
  }

private:
  QFile* m_file;
};

// The suffixes a recovery reads, compared whole.
bool recoverable(const QString& suffix)
{
  // The comparison is case-sensitive, so the caller passes the suffix in lower case.
  static const QStringList kSuffixes{ QStringLiteral("dwg"), QStringLiteral("dxf"), QStringLiteral("dwt"),
                                      QStringLiteral("flx"), QStringLiteral("qcd"), QStringLiteral("shp") };
  return kSuffixes.contains(suffix);
}

// The items of a chain, up to its end.
std::vector<OdResBuf*> itemsOf(const OdResBufPtr& chain)
{
  // The pointers are borrowed from the chain, which the caller must keep alive while it uses them.
  // An empty chain gives an empty list.
  std::vector<OdResBuf*> items;
  for (OdResBuf* item = chain.get(); item && item->restype() != OdResBuf::kRtNone; item = item->next())
    items.push_back(item);
  return items;
}

bool isText(const OdResBuf* item) { return item && item->restype() == OdResBuf::kRtString; }
bool isInteger(const OdResBuf* item)
{
  // Both widths count as integers because the manager writes the request kind as Int16 and the
  // other numbers as Int32.
  return item && (item->restype() == OdResBuf::kRtInt16 || item->restype() == OdResBuf::kRtInt32);
}

} // namespace

// ---- Requests -----------------------------------------------------------------------------------

CFxDocumentImpl* CFxDocumentLoader::Target(const CFxDocumentRequest& request) const
{
  // Only a document that the manager lists and that is not closing can be loaded into.
  CFxDocumentImpl* document = m_manager.Find(request.document);
  // Find compares addresses only, so a pointer to a document that is no longer listed is not
  // dereferenced here.
  return document && document->IsAlive() ? document : nullptr;
}

// Checks the file before reading, so that an absent file and an unreadable one get messages of
// their own. An OdError from the reader is printed as well and ends as a null result.
OdDbDatabasePtr CFxDocumentLoader::ReadPlain(const CFxString& fileName, const OdCodePageId*, bool readOnly,
                                             const OdString& password)
{
  const QFileInfo info(fileName.toQString());
  if (!info.exists()) {
    printLine(tr("CFxDocumentLoader", "Cannot find the drawing file \"%1\".").arg(fileName.toQString()));
    return OdDbDatabasePtr();
  }
  if (!info.isFile() || !info.isReadable()) {
    printLine(tr("CFxDocumentLoader", "Cannot read the drawing file \"%1\".").arg(fileName.toQString()));
    return OdDbDatabasePtr();
  }
  CFxHostAppServicesImpl* host = hostServices();
  if (!host)
    return OdDbDatabasePtr();
  // The reader reports what went wrong itself and offers recovery as the profile says; the
  // recovery it offers is this loader's, as the recover flag asks it.
  struct RoadWhileReading
  {
    CFxHostAppServicesImpl* host;
    CFxRecoveryRoad previous;
    // Runs on a normal return and after a throw alike. The installed road captures this loader,
    // which the manager creates as a temporary, so it must not stay in the host services after the
    // read.
    ~RoadWhileReading() { host->SetRecoveryRoad(std::move(previous)); }
  } road{ host, host->SetRecoveryRoad([this, readOnly](const QString& file, const OdString& given) -> CFxRecoveryOutcome {
    // The result is cut down to its CFxRecoveryOutcome part, so the attempted flag does not reach
    // the reader.
    return RecoverQuietly(CFxString(file), readOnly, given);
  }) };
  try {
    return host->readFile(fileName.toOdString(), false, false, Oda::kShareDenyNo, password);
  } catch (const OdError& error) {
    printLine(tr("CFxDocumentLoader", "Cannot open the drawing file \"%1\": %2")
                  .arg(fileName.toQString(), error.description().qstr()));
  }
  return OdDbDatabasePtr();
}

OdDbDatabasePtr CFxDocumentLoader::Recover(const CFxString& fileName, bool readOnly, const OdString& password)
{
  // The quiet form does the work; this method adds the messages. A type that has no recovery comes
  // back with attempted false and skips both blocks below.
  const Recovery outcome = RecoverQuietly(fileName, readOnly, password);
  // One message names the file and says why, on the command line and in the box.
  if (outcome.attempted && outcome.database.isNull()) {
    const QString told = tr("CFxDocumentLoader", "%1 could not be recovered: %2.")
                             .arg(QDir::toNativeSeparators(fileName.toQString()), outcome.failure);
    printLine(told);
    if (services())
      services()->MessageBox(CFxString(told), CFxString(tr("CFxDatabase", "Recover Drawing")), 0);
  }
  // Runs after a successful recovery as well as a failed one.
  if (outcome.attempted) {
    if (CFxSystemServices* s = services()) {
      s->PrintMessage(0, CFxString());
      s->PrintLine(CFxString(), nullptr);
    }
  }
  return outcome.database;
}

CFxDocumentLoader::Recovery CFxDocumentLoader::RecoverQuietly(const CFxString& fileName, bool readOnly,
                                                              const OdString& password)
{
  Recovery outcome;
  const QString path = fileName.toQString();
  // Collects path, type, flags and version along the way. It is copied into the drawing's own file
  // data only after a recovery that worked, so a failure has nothing to undo.
  std::unique_ptr<CFxFileData> prepared(CFxFileData::Create(CFxString()));
  prepared->SetPath(fileName);
  // A read-only copy must not count as the file's editor, so it gives up the lock together with
  // the right to write.
  if (readOnly) {
    prepared->SetReadOnly(true);
    prepared->SetLocked(false);
  }
  // Only the part after the last dot counts: "plan.v2.DWG" gives "dwg".
  QString type = QFileInfo(path).suffix().toLower();
  bool sniffed = false;
  // A known suffix is believed without a look at the contents. Only an unknown one is sniffed, and
  // if that finds nothing the type keeps the suffix.
  if (!recoverable(type)) {
    QString found;
    if (SniffDocumentFileType(path, found)) {
      type = found;
      sniffed = true;
    }
  }

  CFxHostAppServicesImpl* host = hostServices();
  OdDbDatabasePtr database;
  // The legacy format and SHP are recovered by their format libraries, which the host services
  // pick by the suffix: a file whose type came from its contents has none of theirs.
  const bool byLibrary = !sniffed && (type == QLatin1String("flx") || type == QLatin1String("qcd") ||
                                      type == QLatin1String("shp"));
  // "plan.dxf" enters by its suffix, and "plan.bak" enters if its contents were sniffed as dwg. A
  // file sniffed as shp does not, since byLibrary is then false.
  if (type == QLatin1String("dwg") || type == QLatin1String("dwt") || type == QLatin1String("dxf") || byLibrary) {
    outcome.attempted = true;
    // The order of the tests matters: once shp is taken, byLibrary can only mean flx or qcd. What
    // remains, dwg and dwt, is filed as kDwg.
    prepared->SetFileType(type == QLatin1String("dxf")   ? CFxFileData::kDxf
                          : type == QLatin1String("shp") ? CFxFileData::kShp
                          : byLibrary                    ? CFxFileData::kFlx
                                                         : CFxFileData::kDwg);
    const QFileInfo info(path);
    // The report lies beside the drawing and loses only the last suffix: "plan.v2.dwg" gives
    // "plan.v2.adt".
    QFile auditFile(QDir(info.absolutePath()).filePath(info.completeBaseName() + QStringLiteral(".adt")));
    // An earlier report is overwritten. If the file cannot be opened the recovery goes on, as the
    // audit tests isOpen before each write.
    if (host && host->getAUDITCTL() != 0)
      auditFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
    RecoveryAudit audit(&auditFile);
    try {
      OdRxSystemServices* system = odSystemServices();
      // Thrown inside the try block so that absent services take the same path as a failed
      // recovery and leave a text in outcome.failure.
      if (!system || !host)
        throw OdError(eNotInitializedYet);
      OdStreamBufPtr stream = system->createFile(fileName.toOdString(), Oda::kFileRead, Oda::kShareDenyNo,
                                                 Oda::kOpenExisting);
      // A file whose type came from its contents is recovered by the engine itself: the
      // program's reader picks its reader by the suffix.
      database = sniffed ? host->OdDbHostAppServices2::recoverFile(stream.get(), &audit, password)
                         : host->recoverFile(stream.get(), &audit, password);
    } catch (const OdError& error) {
      // Makes the null tests below agree with the caught error.
      database.release();
      outcome.failure = error.description().qstr();
    }
    // Closed here so that the report is complete on disk before the outcome is told.
    auditFile.close();
    outcome.errors = audit.numErrors();
    outcome.fixes = audit.numFixes();
    // A recovery can also end without a drawing and without an exception, or with an empty
    // description. This gives Recover a reason to print in each case.
    if (database.isNull() && outcome.failure.isEmpty())
      outcome.failure = tr("CFxDocumentLoader", "nothing in the file could be read");
    if (!database.isNull())
      prepared->SetDwgVersion(int(database->originalFileVersion()));
  } else {
    // A drawing of a type without recovery (a DWF one) is told by the one who asked.
    outcome.failure = tr("CFxDocumentLoader", "drawings of the type \"%1\" cannot be recovered")
                          .arg(type.isEmpty() ? QFileInfo(path).suffix() : type);
    // True only for contents sniffed as flx, qcd or shp under an unknown suffix; with such a
    // suffix of its own the file would have taken the branch above.
    if (recoverable(type))
      printLine(tr("CFxDocumentLoader", "Drawings of the type \"%1\" cannot be recovered.").arg(type));
  }

  // The failure text and the audit counts are already in the outcome, so a caller can still report
  // them.
  if (database.isNull())
    return outcome;
  // The drawing must not keep the source file open after the recovery.
  database->closeInput();
  // The raw pointer stays valid although the cast's smart pointer is gone, because database still
  // holds the object.
  if (CFxDatabase* fx = CFxDatabase::cast(database.get()).get()) {
    if (CFxFileData* own = fx->GetFileData()) {
      // The legacy format's version is what its library read.
      if (byLibrary)
        prepared->SetFlxVersion(own->GetFlxVersion());
      // Must follow the version lines above: the copy takes the version from prepared, so a
      // version set later would not be carried over.
      own->CopyFrom(*prepared);
      // Cleared on the target as well, so a read-only result does not depend on the copy for this.
      if (readOnly)
        own->SetLocked(false);
    }
  }
  // Set only here, after the file data is complete, so a non-null database means a finished
  // recovery.
  outcome.database = database;
  return outcome;
}

// The database must be attached already, because the path given to the add-on applications comes
// from its file data. Open passes code 3 and New passes code 1.
CFxDocument* CFxDocumentLoader::Finish(CFxDocumentImpl* document, int addOnCode)
{
  m_manager.Notify(&CFxDocumentManagerReactor::DocumentCreated, static_cast<CFxDocument*>(document));
  // The add-on applications hear of the drawing through the add-on interface of the document
  // active until now (the new one becomes active next).
  if (CFxAPI* api = FXAPI()) {
    CFxDatabase* database = document->GetFxDatabase();
    const CFxString path = database && database->GetFileData() ? database->GetFileData()->GetPath() : CFxString();
    api->NotifyApplications(addOnCode, path.c_str());
  }
  // Comes last because activation changes what FXAPI() returns; any earlier, the notification
  // above would go through the new document's interface.
  m_manager.SetActiveDocument(document);
  return document;
}

// Looks first at the documents of this program and then at the file's lock. The document being
// loaded has no database yet, so it cannot be taken for the holder.
QString CFxDocumentLoader::HolderOf(const CFxString& fileName) const
{
  const QFileInfo wanted(fileName.toQString());
  // The canonical path resolves links and relative parts, so two spellings of one file match. It
  // is empty for a file that does not exist, which therefore has no holder.
  const QString canonical = wanted.canonicalFilePath();
  if (canonical.isEmpty())
    return QString();
  for (unsigned short i = 0; i < m_manager.GetDocumentCount(); ++i) {
    CFxDocument* other = m_manager.GetDocument(i);
    CFxDatabase* database = other ? other->GetFxDatabase() : nullptr;
    CFxFileData* data = database ? database->GetFileData() : nullptr;
    // Only an editor counts. A read-only copy does not block others, and an untitled drawing has
    // merely a proposed path.
    if (data && database->IsTitled() && !data->IsReadOnly()
        && QFileInfo(data->GetPath().toQString()).canonicalFilePath() == canonical)
      return tr("CFxDocumentLoader", "in this program");
  }
  // The probe exists only to ask about the lock on this path and is deleted on return.
  std::unique_ptr<CFxFileData> probe(CFxFileData::Create(CFxString(canonical)));
  const CFxString holder = probe->LockHolder();
  return holder.isEmpty() ? QString() : tr("CFxDocumentLoader", "by %1").arg(holder.toQString());
}

CFxDocument* CFxDocumentLoader::Open(const CFxString& fileName, const OdCodePageId* codePage,
                                     const CFxDocumentRequest& request, const OdString& password)
{
  CFxDocumentImpl* document = Target(request);
  if (!document)
    return nullptr;
  // Sent before the file is touched, with null for the document because no drawing is loaded yet.
  // No code page is told as 0 here, while the command chain writes it as -1.
  m_manager.Notify(&CFxDocumentManagerReactor::DocumentPreOpen, static_cast<CFxDocument*>(nullptr), fileName,
                   codePage ? int(*codePage) : 0, int(request.flags));
  // One drawing has one writer: a drawing open in another document here, or held by another
  // session's lock, is opened as a read-only copy, and the user is told who holds it.
  bool readOnly = (request.flags & CFxDocumentRequest::kReadOnly) != 0;
  // A request that is read-only from the start needs no search for a holder and prints no notice.
  if (!readOnly) {
    const QString holder = HolderOf(fileName);
    if (!holder.isEmpty()) {
      readOnly = true;
      printLine(tr("CFxDocumentLoader", "\"%1\" is open for editing %2: it is opened read-only here.")
                    .arg(fileName.toQString(), holder));
    }
  }
  // The editor's listeners hear the reading of the file (a failed read ends without endDwgOpen).
  OdSmartPtr<OdEditorImpl> editor = OdEditorImpl::cast(odedEditor());
  if (!editor.isNull())
    editor->fire_beginDwgOpen(fileName.toOdString());
  OdDbDatabasePtr read = (request.flags & CFxDocumentRequest::kRecover) ? Recover(fileName, readOnly, password)
                                                                         : ReadPlain(fileName, codePage, readOnly, password);
  CFxDatabasePtr database = CFxDatabase::cast(read.get());
  // The document is left without a database, which is how FinishDocument recognises a failed load
  // and withdraws it.
  if (database.isNull())
    return nullptr;
  if (!editor.isNull())
    editor->fire_endDwgOpen(fileName.toOdString());
  // ReadPlain passes readOnly only to the recovery road, not to the ordinary read, so the flags
  // must be set here. After a recovery they are merely set again.
  if (readOnly && database->GetFileData()) {
    database->GetFileData()->SetReadOnly(true);
    database->GetFileData()->SetLocked(false);
  }
  // PSTYLEMODE 0 means named plot styles, the only case to convert. A failed conversion is printed
  // and the drawing is opened all the same.
  if (colorDependentOnOpen() && !database->getPSTYLEMODE()) {
    try {
      ConvertToColorDependentPlotStyles(database.get());
    } catch (const OdError& error) {
      printLine(tr("CFxDocumentLoader", "The plot styles of \"%1\" could not be converted: %2")
                    .arg(fileName.toQString(), error.description().qstr()));
    }
  }
  // Attachment precedes Finish because Finish reads the document's database for the path.
  document->AttachDatabase(database.get());
  return Finish(document, 3);
}

// Tries the template first and falls back to the default settings, so an unusable template costs a
// message but not the drawing. Null is left for an unusable target, absent host services or a
// failed creation.
CFxDocument* CFxDocumentLoader::New(const CFxString& templateFile, const CFxDocumentRequest& request,
                                    const CFxString& drawingName)
{
  CFxDocumentImpl* document = Target(request);
  CFxHostAppServicesImpl* host = hostServices();
  if (!document || !host)
    return nullptr;
  const OdDb::MeasurementValue measurement =
      (request.flags & CFxDocumentRequest::kImperial) ? OdDb::kEnglish : OdDb::kMetric;
  CFxDatabasePtr database;
  if (!templateFile.isEmpty()) {
    // Kept apart from the read so that "not found" and "could not be read" can be told as
    // different messages.
    const bool found = QFileInfo(templateFile.toQString()).isFile();
    QString why;
    try {
      if (found)
        database = CFxDatabase::cast(host->readFile(templateFile.toOdString(), false, false, Oda::kShareDenyNo,
                                                    OdString()).get());
    } catch (const OdError& error) {
      // A null database is the sign for the fallback below, so it is made certain here.
      database.release();
      why = error.description().qstr();
    }
    // The drawing is made without it: the user is told which defaults it has instead.
    if (database.isNull()) {
      const QString defaults = measurement == OdDb::kEnglish
                                 ? tr("CFxDocumentLoader", "the default imperial settings (inches, MEASUREMENT 0)")
                                 : tr("CFxDocumentLoader", "the default metric settings (millimetres, MEASUREMENT 1)");
      // There are three cases: no such file, a read that threw with a description, and a read that
      // gave no usable drawing without saying why.
      if (!found)
        printLine(tr("CFxDocumentLoader", "The template \"%1\" was not found; the new drawing has %2.")
                      .arg(templateFile.toQString(), defaults));
      else if (!why.isEmpty())
        printLine(tr("CFxDocumentLoader", "The template \"%1\" could not be read (%2); the new drawing has %3.")
                      .arg(templateFile.toQString(), why, defaults));
      else
        printLine(tr("CFxDocumentLoader", "The template \"%1\" could not be read; the new drawing has %2.")
                      .arg(templateFile.toQString(), defaults));
    } else if (database->GetFileData()) {
      // The new drawing only started from the template and must not hold it locked.
      database->GetFileData()->SetLocked(false);
    }
  }
  // Reached without a template and also after one that failed; measurement then chooses inches or
  // millimetres.
  if (database.isNull()) {
    try {
      database = CFxDatabase::cast(host->createDatabase(true, measurement).get());
    } catch (const OdError& error) {
      printLine(tr("CFxDocumentLoader", "A new drawing could not be made: %1").arg(error.description().qstr()));
      return nullptr;
    }
  }
  if (database.isNull())
    return nullptr;
  // Applied to drawings from a template too, so the policy overrides the mode stored there. Any
  // policy other than 0 gives PSTYLEMODE 1.
  odDbSetPSTYLEMODE(database.get(), host->getPSTYLEPOLICY() != 0);
  if (CFxFileData* data = database->GetFileData()) {
    // Replaces a path that came with the template, so the new drawing does not go by the
    // template's name. Without a given name one is generated from AUTONEWNAME.
    data->SetPath(drawingName.isEmpty() ? CFxFileData::GetAutoName(CFxString(host->getAUTONEWNAME())) : drawingName);
    data->SetFileType(CFxFileData::kUnknown);
    data->SetReadOnly(false);
    data->SetNewDrawing(true);
  }
  // Untitled until saved; stored before the attachment so that it marks no change.
  database->SetTitled(false);
  // Skipped when the template file exists, as a template brings a view of its own.
  if (templateFile.isEmpty() || !QFileInfo(templateFile.toQString()).isFile())
    ShowLimits(database.get());
  document->AttachDatabase(database.get());
  return Finish(document, 1);
}

void CFxDocumentLoader::ShowLimits(OdDbDatabase* database)
{
  const OdGePoint2d low = database->getLIMMIN();
  const OdGePoint2d high = database->getLIMMAX();
  const double width = high.x - low.x;
  const double height = high.y - low.y;
  // Written as negated comparisons so that NaN is rejected too: NaN > 0 is false. Empty, reversed
  // or infinite limits leave the view unchanged.
  if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height))
    return;
  // The whole frame with a small margin in a window of 4:3 or wider.
  const double viewHeight = std::max(height, width * 0.75) * 1.05;
  const OdGePoint2d centre((low.x + high.x) / 2, (low.y + high.y) / 2);
  try {
    OdDbSymbolTablePtr viewports = OdDbSymbolTable::cast(database->getViewportTableId().safeOpenObject().get());
    OdDbViewportTableRecordPtr active =
        viewports.isNull() ? OdDbViewportTableRecordPtr()
                           : OdDbViewportTableRecord::cast(viewports->getAt(OdString(u"*ACTIVE")).openObject(OdDb::kForWrite).get());
    // Leaves before the header values are touched, so header and viewport do not come to disagree.
    if (active.isNull())
      return;
    active->setCenterPoint(centre);
    active->setHeight(viewHeight);
    // Limits of 420 by 297 need a height of max(297, 420 * 0.75 = 315) * 1.05 = 330.75, and the
    // width becomes 441, which is 420 with the same margin.
    active->setWidth(viewHeight * 4 / 3);
    // Read-only for users: the program's value and the engine's header both hold the view.
    database->OdDbDatabase::setVIEWCTR(OdGePoint3d(centre.x, centre.y, 0));
    // The qualified call picks the base class's setter even if a derived class overrides it; the
    // unqualified calls below go through such an override.
    database->OdDbDatabase::setVIEWSIZE(viewHeight);
    database->setVIEWCTR(OdGePoint3d(centre.x, centre.y, 0));
    database->setVIEWSIZE(viewHeight);
  } catch (const OdError&) {
    // A drawing without the active viewport shows its extents.
  }
}

// ---- Plot styles --------------------------------------------------------------------------------

void CFxDocumentLoader::ConvertToColorDependentPlotStyles(OdDbDatabase* database)
{
  // Every layout with a plot-style table loses it.
  OdDbDictionaryPtr layouts = OdDbDictionary::cast(database->getLayoutDictionaryId().safeOpenObject().get());
  // Damaged structure is reported by throwing; Open catches the OdError and prints it.
  if (layouts.isNull())
    throw OdError_NotThatKindOfClass(nullptr, OdDbDictionary::desc());
  // The ids are gathered first and the layouts opened for writing only after the walk, when the
  // iterator and the layouts it opened for reading are gone.
  std::vector<OdDbObjectId> withTable;
  for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next()) {
    OdDbLayoutPtr layout = OdDbLayout::cast(it->getObject().get());
    if (layout.isNull())
      throw OdError_NotThatKindOfClass(nullptr, OdDbLayout::desc());
    if (!layout->getCurrentStyleSheet().isEmpty())
      withTable.push_back(it->objectId());
  }
  // A database without host services has no validator, so the layout is then changed directly.
  OdDbHostAppServices* services = database->appServices();
  for (const OdDbObjectId& id : withTable) {
    OdDbLayoutPtr layout = OdDbLayout::cast(id.safeOpenObject(OdDb::kForWrite).get());
    if (services)
      services->plotSettingsValidator()->setCurrentStyleSheet(layout.get(), OdString());
    else
      layout->setCurrentStyleSheet(OdString());
  }

  // Every entity of every block (model space, every sheet, every block definition).
  OdDbBlockTablePtr blocks = OdDbBlockTable::cast(database->getBlockTableId().safeOpenObject().get());
  if (blocks.isNull())
    throw OdError_NotThatKindOfClass(nullptr, OdDbBlockTable::desc());
  for (OdDbSymbolTableIteratorPtr it = blocks->newIterator(); !it->done(); it->step()) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(it->getRecordId().safeOpenObject().get());
    if (block.isNull())
      throw OdError_NotThatKindOfClass(nullptr, OdDbBlockTableRecord::desc());
    // Gathered per block for the same reason as the layouts: no entity is opened for writing while
    // the block is being walked.
    std::vector<OdDbObjectId> named;
    for (OdDbBlockTableRecordIteratorPtr entities = block->newIterator(); !entities->done(); entities->step()) {
      OdDbEntityPtr entity = entities->entity();
      // A null id means that the entity has no plot-style name to clear, so it is never opened for
      // writing.
      if (!entity.isNull() && !entity->plotStyleNameId().isNull())
        named.push_back(entities->objectId());
    }
    for (const OdDbObjectId& id : named) {
      OdDbEntityPtr entity = OdDbEntity::cast(id.safeOpenObject(OdDb::kForWrite).get());
      if (!entity.isNull())
        entity->setPlotStyleName(OdDbObjectId());
    }
  }
  // Switched last, so an exception in the steps above leaves the drawing's mode as it was.
  odDbSetPSTYLEMODE(database, true);
}

// ---- Standing in for "_.DOCINIT" ----------------------------------------------------------------

OdResBufPtr CFxDocumentLoader::RunInitialisation(CFxDocumentManagerImpl& manager, CFxDocument* document,
                                                 const OdResBufPtr& chain)
{
  // The chain is read by position: 0 the command, 1 the kind, 2 the previous document's number.
  // For the plain kinds 3 to 8 follow: extra, code page, flags, two texts and the file name.
  // OpenDocument and NewDocument write this layout, so a change there must be made here too.
  const std::vector<OdResBuf*> items = itemsOf(chain);
  CFxDocument* loaded = nullptr;
  // An item that is absent or of another type reads as an empty text or as the fallback number, so
  // a short chain needs no separate test.
  auto text = [&](size_t i) { return i < items.size() && isText(items[i]) ? items[i]->getString() : OdString(); };
  auto number = [&](size_t i, OdInt32 fallback) {
    return i < items.size() && isInteger(items[i]) ? items[i]->getInt32() : fallback;
  };
  const bool named = !items.empty() && isText(items[0])
      && items[0]->getString().qstr().compare(QLatin1String("_.DOCINIT"), Qt::CaseInsensitive) == 0;
  if (named && items.size() >= 2 && isInteger(items[1])) {
    CFxDocumentRequest request;
    request.document = document;
    // The manager writes -1 when no document was active, and the fallback is the same value.
    request.previousNumber = number(2, -1);
    switch (items[1]->getInt32()) {
    case CFxDocumentRequest::kOpenPlain: {
      request.kind = CFxDocumentRequest::kLoadDrawing;
      request.extra = number(3, 0);
      const OdInt32 codePage = number(4, -1);
      // Needs a variable of its own because a pointer to it is passed on; a negative number means
      // no code page and becomes null.
      const OdCodePageId page = OdCodePageId(codePage);
      request.flags = number(5, 0);
      // The kind is now kLoadDrawing, so this call goes straight to the loader and does not start
      // a second document. The password is taken from the manager since its place in the chain is
      // left empty.
      loaded = manager.OpenDocument(CFxString(text(8)), codePage < 0 ? nullptr : &page, request,
                                    manager.TakeOpenPassword(document));
      break;
    }
    case 32:
    case 34:
    case 35:
    case 36:
      // Without the command's prompts only a named file can be opened.
      request.kind = CFxDocumentRequest::kLoadDrawing;
      request.extra = number(3, 0);
      // An interactive request carries its file name at position 4. Without one nothing is loaded,
      // and the caller withdraws the document.
      if (!text(4).isEmpty())
        loaded = manager.OpenDocument(CFxString(text(4)), nullptr, request, manager.TakeOpenPassword(document));
      break;
    case CFxDocumentRequest::kNewPlain:
      request.kind = CFxDocumentRequest::kCreateDrawing;
      request.flags = number(5, 0);
      // Position 8 holds the template, 7 the drawing name and 6 the text, in the order in which
      // NewDocument wrote them.
      loaded = manager.NewDocument(CFxString(text(8)), request, text(6), CFxString(text(7)));
      break;
    case 38:
    case 40:
      request.kind = CFxDocumentRequest::kCreateDrawing;
      // With no prompts to ask for a template, the drawing is made from the default settings.
      loaded = manager.NewDocument(CFxString(), request, OdString(), CFxString());
      break;
    default:
      break;
    }
  }
  // Another command or an unknown kind leaves loaded null and is answered like a failed load.
  return OdResBuf::newRb(loaded ? 5100 : -5001);
}
