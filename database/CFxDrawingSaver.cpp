#include "CFxDrawingSaver.h"

#include "CFxDatabaseImpl.h"
#include "CFxDbExtension.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxDocumentWindow.h"
#include "CFxDrawingFileReplacer.h"
#include "CFxEditorSaveEvents.h"
#include "CFxFileData.h"
#include "CFxIO.h"
#include "CFxIncrementalTimerHelper.h"
#include "CFxSystemServices.h"
#include "CFxUtilsBase.h"
#include "OdDbHostAppServices.h"
#include "OdError.h"
#include "OdFileBuf.h"
#include "OdResBuf.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

#if __has_include("OdEditorImpl.h")
#include "OdEditorImpl.h"
#define VX_HAVE_EDITOR 1
#endif

namespace {
// Tells the engine's libraries, through its hook, which file is being written while it is;
// the previous values come back afterwards, whatever happens.
class SavingMark
{
public:
  explicit SavingMark(const OdString& path) : m_hook(GetFxDbExtension())
  {
    if (!m_hook)
      return;
    m_flag = m_hook->savingFlag();
    m_path = m_hook->savingPath();
    m_hook->savingFlag() = true;
    m_hook->savingPath() = path;
  }
  ~SavingMark()
  {
    if (!m_hook)
      return;
    m_hook->savingFlag() = m_flag;
    m_hook->savingPath() = m_path;
  }
  SavingMark(const SavingMark&) = delete;
  SavingMark& operator=(const SavingMark&) = delete;

private:
  CFxDbExtension* m_hook;
  bool m_flag = false;
  OdString m_path;
};

QString tr(const char* text)
{
  return QCoreApplication::translate("CFxDatabase", text);
}

bool samePath(const QString& a, const QString& b)
{
  return QDir::toNativeSeparators(QDir::cleanPath(a)).compare(QDir::toNativeSeparators(QDir::cleanPath(b)),
                                                               Qt::CaseInsensitive) == 0;
}

// Closes a file the engine wrote; throws when less reached the disk than was written (with the
// system's reason when the last of it could not be written, as on a full disk).
void closeWritten(OdStreamBufPtr& stream, const QString& path)
{
  const OdUInt64 length = stream->length();
  if (OdFileBuf* file = dynamic_cast<OdFileBuf*>(stream.get())) {
    file->flush();
    file->close();
  }
  stream = OdStreamBufPtr();
  if (QFileInfo(path).size() != qint64(length))
    throw OdError(eFileWriteError);
}

// Why a write failed, for the drafter: the system's own words when it gave them (a read-only or
// missing folder) rather than the name of the temporary file, which the drafter never asked for.
QString failureOf(const OdError& e)
{
  if (const auto* open = dynamic_cast<const OdFileOpenError*>(&e); open && !open->reason().isEmpty())
    return open->reason().qstr();
  return e.description().qstr();
}

// A program value read by name; the fallback when the dictionary has no such entry.
template <class T>
T sysVar(CFxDatabaseImpl& db, const char* name, T fallback)
{
  try {
    OdResBufPtr rb = db.getSysVar(OdString(name));
    if (rb.isNull())
      return fallback;
    if constexpr (std::is_same_v<T, bool>)
      return rb->getInt16() != 0;
    else
      return T(rb->getInt16());
  } catch (const OdError&) {
    return fallback;
  }
}

void fireBeginSave(CFxDatabaseImpl& db, const OdString& path)
{
#ifdef VX_HAVE_EDITOR
  OdSmartPtr<OdEditorImpl> editor = OdEditorImpl::cast(odedEditor());
  if (!editor.isNull())
    editor->fire_beginSave(&db, path);
#else
  (void)db;
  (void)path;
#endif
}

void fireSaveComplete(CFxDatabaseImpl& db, const OdString& path)
{
#ifdef VX_HAVE_EDITOR
  OdSmartPtr<OdEditorImpl> editor = OdEditorImpl::cast(odedEditor());
  if (!editor.isNull())
    editor->fire_saveComplete(&db, path);
#else
  (void)db;
  (void)path;
#endif
}

void fireAbortSave(CFxDatabaseImpl& db)
{
#ifdef VX_HAVE_EDITOR
  OdSmartPtr<OdEditorImpl> editor = OdEditorImpl::cast(odedEditor());
  if (!editor.isNull())
    editor->fire_abortSave(&db);
#else
  (void)db;
#endif
}

// The windows of the document that shows the drawing take its new name (after a save under
// another name).
void refreshTitles(CFxDatabaseImpl& db)
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
  if (!documents)
    return;
  for (unsigned short i = 0; i < documents->GetDocumentCount(); ++i) {
    CFxDocument* document = documents->GetDocument(i);
    if (document && document->GetFxDatabase() == &db)
      if (CFxDocumentWindow* window = document->GetFxDocumentWindow())
        window->RefreshFromDatabase();
  }
}

QString programName(CFxDatabaseImpl& db)
{
  if (OdDbHostAppServices* services = db.appServices())
    return services->program().qstr();
  return QCoreApplication::applicationName();
}

// Whether the service object says a file can be made where the temporary file of a save or
// copy goes; without a service object nothing is said against it.
bool canMakeTemporary(const QString& tmpPath)
{
  CFxSystemServices* services = GetFxSystemServices();
  return !services || services->CanCreateFile(CFxString(tmpPath));
}

// The refusal of a save or copy to path whose temporary file cannot be made, with the system's
// reason when it gives one.
QString noFileCanBeMade(const QString& path, const QString& tmpPath)
{
  QFile probe(tmpPath);
  QString reason;
  if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
    reason = probe.errorString();
  else
    probe.remove();
  const QString drawing = QDir::toNativeSeparators(path);
  const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
  if (reason.isEmpty())
    return tr("%1 cannot be saved: no file can be made in the folder %2.").arg(drawing, folder);
  return tr("%1 cannot be saved: no file can be made in the folder %2 (%3).").arg(drawing, folder, reason);
}

} // namespace

bool CFxDrawingSaver::save(const CFxFileData* target, bool noBackup)
{
  CFxIncrementalTimerHelper timer(CFxString("Save file"), true, true, false);
  CFxFileData* own = m_db.GetFileData();

  // 1. A read-only drawing is never saved over itself. Its read-only flag changes only after
  // a save under another name has succeeded.
  // Refused before anything is written: the user is told why, as for a save that fails later.
  const auto refuse = [this](const QString& why) {
    m_error = why;
    if (CFxSystemServices* services = GetFxSystemServices())
      services->PrintLine(CFxString(m_error), nullptr);
    return false;
  };
  if (own->IsReadOnly()) {
    if (!target || samePath(own->GetPath().toQString(), target->GetPath().toQString()))
      return refuse(tr("%1 is read-only.").arg(own->GetPath().toQString()));
  }

  // 2. The descriptor of this save.
  std::unique_ptr<CFxFileData> saveData(CFxFileData::Create(CFxString()));
  saveData->CopyFrom(target ? *target : *own);
  const QString savePath = saveData->GetPath().toQString();
  if (savePath.isEmpty())
    return refuse(tr("The drawing has no file name to be saved under."));
  if (QFileInfo(savePath).isDir())
    return refuse(tr("%1 is a folder: the drawing cannot be saved under its name.").arg(savePath));
  // Only a new name or a regular file that can be written, or the one a link leads to.
  QString writePath;
  if (const CFxDrawingFileReplacer::Result allowed = CFxDrawingFileReplacer::writtenPath(savePath, writePath); !allowed.ok)
    return refuse(allowed.message);

  // 3. Our own lock would keep us from replacing the file.
  const bool hadLock = own->IsLocked();
  if (hadLock)
    own->SetLocked(false);

  // 5. Somebody else has the file open for editing.
  if (saveData->IsLockedByOther()) {
    if (hadLock)
      own->SetLocked(true);
    m_error = tr("%1 exists and is open\nfor editing in another session or by another user\nand cannot be replaced.")
                .arg(savePath, 0, QLatin1Char(' '));
    if (CFxSystemServices* services = GetFxSystemServices())
      services->MessageBox(CFxString(m_error), CFxString(programName(m_db)), 0x40);
    return false;
  }

  // 6, 7. Lock the target; a temporary file left over from an earlier run goes.
  saveData->SetLocked(true);
  const QString tmpPath = CFxDrawingFileReplacer::temporaryPath(writePath);
  if (QFileInfo::exists(tmpPath))
    QFile::remove(tmpPath);

  // 8. File type and the version the notification carries.
  const CFxFileData::FileType type = saveData->GetFileType();
  int version = 0;
  if (type == CFxFileData::kFlx)
    version = saveData->GetFlxVersion();
  else if (type != CFxFileData::kDwf && type != CFxFileData::kShp)
    version = saveData->GetDwgVersion();

  // 9, 10. Tell the reactors; one of them may veto.
  const OdString odSavePath(savePath);
  CFxEditorSaveEvents* events = GetFxEditorSaveEvents();
  if (events)
    events->AllowVeto();
  fireBeginSave(m_db, odSavePath);
  if (events)
    events->fire_beginSaveEx(&m_db, odSavePath, int(type), version);

  bool result = false;
  if (events && events->IsVeto()) {
    m_error = tr("Saving %1 was cancelled.").arg(savePath);
    saveData->SetLocked(false);
    fireAbortSave(m_db);
  } else if (!canMakeTemporary(tmpPath)) {
    // A folder that takes no new file is said as such, and nothing is written.
    m_error = noFileCanBeMade(savePath, tmpPath);
    saveData->SetLocked(false);
    fireAbortSave(m_db);
  } else {
    // 11. Write the temporary file.
    bool written = false;
    {
      const SavingMark mark(saveData->GetPath().toOdString());
      written = writeTemporary(*saveData, tmpPath);
    }
    // 12.
    saveData->SetLocked(false);
    if (written) {
      // 13. Put it in place of the previous file, which is never lost on the way.
      const CFxDrawingFileReplacer::Result placed = CFxDrawingFileReplacer::commit(writePath, !noBackup);
      result = placed.ok;
      if (!placed.ok)
        m_error = placed.message;
    } else if (QFileInfo::exists(tmpPath)) {
      QFile::remove(tmpPath);
    }
    if (!result) {
      // 14.
      fireAbortSave(m_db);
    } else {
      // 15. The drawing is now the saved file's.
      m_db.setTitled(true);
      own->SetNewDrawing(false);
      fireSaveComplete(m_db, odSavePath);
      if (target) {
        own->CopyFrom(*target);
        own->SetReadOnly(!QFileInfo(savePath).isWritable());
        refreshTitles(m_db);
      }
      m_error.clear();
    }
  }
  if (!result && !m_error.isEmpty()) {
    if (CFxSystemServices* services = GetFxSystemServices())
      services->PrintLine(CFxString(m_error), nullptr);
  }

  // 16. Hold the drawing's lock again unless it is read-only.
  if (!own->IsReadOnly())
    own->SetLocked(true);
  return result;
}

bool CFxDrawingSaver::writeCopy(const QString& named)
{
  if (QFileInfo(named).isDir()) {
    m_error = tr("%1 is a folder: the drawing cannot be saved under its name.").arg(named);
    return false;
  }
  QString path;
  if (const CFxDrawingFileReplacer::Result allowed = CFxDrawingFileReplacer::writtenPath(named, path); !allowed.ok) {
    m_error = allowed.message;
    return false;
  }
  const QString tmpPath = CFxDrawingFileReplacer::temporaryPath(path);
  if (QFileInfo::exists(tmpPath))
    QFile::remove(tmpPath);
  if (!canMakeTemporary(tmpPath)) {
    m_error = noFileCanBeMade(path, tmpPath);
    return false;
  }
  // The version the drawing was last written in, when this program writes it.
  int version = m_db.lastSavedAsVersion();
  if (version != OdDb::vAC15 && version != OdDb::vAC18 && version != OdDb::vAC21 && version != OdDb::vAC24)
    version = OdDb::vAC24;
  try {
    OdStreamBufPtr stream = m_db.openSaveStream(OdString(tmpPath));
    m_db.writeFile(stream.get(), OdDb::kDxf, OdDb::DwgVersion(version), false, sysVar<int>(m_db, "DXFPREC", 16));
    closeWritten(stream, tmpPath);
  } catch (const OdError& e) {
    QFile::remove(tmpPath);
    m_error = tr("A copy of the drawing could not be written to %1: %2").arg(path, failureOf(e));
    return false;
  }
  const CFxDrawingFileReplacer::Result placed = CFxDrawingFileReplacer::commit(path, false);
  if (!placed.ok) {
    m_error = placed.message;
    return false;
  }
  m_error.clear();
  return true;
}

bool CFxDrawingSaver::writeThroughFormatLibrary(const CFxFileData& saveData, const QString& tmpPath)
{
  const QString path = saveData.GetPath().toQString();
  CFxSystemServices* services = GetFxSystemServices();
  CFxIO* io = services ? services->GetIO() : nullptr;
  const CFxFileData::FileType type = saveData.GetFileType();
  if (!io || (type != CFxFileData::kFlx && type != CFxFileData::kDwf && type != CFxFileData::kShp)) {
    m_error = tr("Drawings cannot be saved in the format of %1.").arg(path);
    return false;
  }
  bool written = false;
  try {
    const OdDbDatabasePtr database(&m_db);
    const CFxString target(tmpPath);
    if (type == CFxFileData::kFlx)
      written = io->WriteLegacyFile(database, target, saveData.GetFlxVersion());
    else if (type == CFxFileData::kDwf)
      written = io->WriteDwfFile(database, target);
    else
      written = io->WriteShpFile(database, target);
  } catch (const OdError& e) {
    m_error = tr("The drawing could not be saved to %1: %2").arg(path, failureOf(e));
    return false;
  }
  // A library that says it wrote the file but left none is no success.
  if (!written || !QFileInfo(tmpPath).isFile()) {
    m_error = tr("The drawing could not be saved to %1: the library of its format could not be loaded or could not write it.")
                .arg(path);
    return false;
  }
  return true;
}

bool CFxDrawingSaver::writeTemporary(const CFxFileData& saveData, const QString& tmpPath)
{
  OdDb::SaveType saveType;
  switch (saveData.GetFileType()) {
  case CFxFileData::kDwg:
  case CFxFileData::kDwt:
    saveType = OdDb::kDwg;
    break;
  case CFxFileData::kDxf:
    saveType = OdDb::kDxf;
    break;
  case CFxFileData::kDxb:
    saveType = OdDb::kDxb;
    break;
  default:
    // The legacy format, DWF and SHP are written by their format libraries.
    return writeThroughFormatLibrary(saveData, tmpPath);
  }
  // The engine of this build writes text DXF files only.
  if (saveType != OdDb::kDxf) {
    const QString path = saveData.GetPath().toQString();
    // A caller that names a DXF file but asks for another format (an automation client's save
    // type) is told so: renaming the file would not help it.
    if (path.endsWith(QLatin1String(".dxf"), Qt::CaseInsensitive))
      m_error = tr("%1 cannot be saved in the DWG format asked for: this program writes DXF files only. Ask for a DXF save type.")
                    .arg(path);
    else
      m_error = tr("%1 cannot be saved: this program writes DXF files only. Save the drawing under a name ending in \".dxf\".")
                    .arg(path);
    return false;
  }

  int version = saveData.GetDwgVersion();
  if (version < 16)
    version = OdDb::vAC24;
  const bool preview = saveType == OdDb::kDwg && sysVar<bool>(m_db, "RASTERPREVIEW", false);
  const int dxfPrecision = sysVar<int>(m_db, "DXFPREC", 16);

  // The summary and the editing time go into the file; they stay only when the file is
  // written.
  const OdString savedByBefore = m_db.getLASTSAVEDBY();
  const OdDbDate editingTimeBefore = m_db.OdDbDatabase::getTDINDWG();
  try {
    OdStreamBufPtr stream = m_db.openSaveStream(OdString(tmpPath));
    odDbSetLASTSAVEDBY(&m_db, CFxUtilsBase::getUserName().toOdString());
    m_db.SetTDINDWGWithUndo(m_db.getTDINDWG());
    m_db.writeFile(stream.get(), saveType, OdDb::DwgVersion(version), preview, dxfPrecision);
    closeWritten(stream, tmpPath);
    return true;
  } catch (const OdError& e) {
    odDbSetLASTSAVEDBY(&m_db, savedByBefore);
    odDbSetTDINDWG(&m_db, editingTimeBefore);
    m_error = tr("The drawing could not be saved to %1: %2").arg(saveData.GetPath().toQString(), failureOf(e));
    return false;
  }
}
