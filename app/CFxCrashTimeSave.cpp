/*
 * Saves open drawings under recovery names while the program is going down. Run takes every
 * document that has a database and file data, and asks about each unless the object is unattended;
 * SaveChanged asks nothing and takes just the drawings whose DBMOD is not zero. Both build the
 * name with CFxRecoveryFileName, save through saveAs and sort the names into the saved and failed
 * lists of an Outcome. RunOnce puts a process-wide flag in front of Run; calling Run or
 * SaveChanged directly neither reads nor changes that flag.
 */
#include "CFxCrashTimeSave.h"
#include "CFxErrorStream.h"

#include "CFxHostAppServicesImpl.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxFileData.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxRecoveryFileName.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServices.h"
#include "OdDb.h"
#include "OdDbHostAppServices.h"
#include "WinMessageBox.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <QWidget>

#include <cstdio>

#include <atomic>
#include <memory>

namespace {

// Shared by all objects of the class, so a second CFxCrashTimeSave does not get a second turn.
std::atomic<bool> g_pending{true};

// Any link from the profile manager to the system files may be missing; the list is then empty and
// the name is built without drawing folders.
QStringList drawingFolders(CFxSystemServices& services)
{
  QStringList folders;
  CFxProfileManager* profiles = services.GetProfileManager();
  CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
  CFxSystemFiles* files = profile ? profile->GetSystemFiles() : nullptr;
  if (files) {
    for (const CFxString& folder : files->GetDrawingsPaths())
      folders << folder.toQString();
  }
  return folders;
}

// Falls back to Qt's application name when the host services are absent or of another class.
QString productName(CFxSystemServices& services)
{
  auto* host = dynamic_cast<CFxHostAppServicesImpl*>(services.GetHostAppServices());
  return host ? host->GetProductName().qstr() : QCoreApplication::applicationName();
}

// Saves the drawing under its recovery name through its own save, leaving its file as it is.
bool saveAs(CFxDatabase& database, const CFxFileData& own, const QString& recovery, bool neverSaved)
{
  std::unique_ptr<CFxFileData> target(CFxFileData::Create(CFxString()));
  // The save works on a copy, so the changes below do not touch the drawing's own record. The copy
  // must come first, or it would overwrite the recovery path with the original one.
  target->CopyFrom(own);
  target->SetPath(CFxString(recovery));
  // The copied record may carry the read-only mark of the original, which must not apply to the
  // new recovery file.
  target->SetReadOnly(false);
  // A titled drawing keeps the file type and version copied from its record; one without a title
  // is written as DXF in version vAC24.
  if (neverSaved) {
    target->SetFileType(CFxFileData::kDxf);
    target->SetDwgVersion(OdDb::vAC24);
  }
  if (!database.Save(target.get(), true))
    return false;
  // The drawing now belongs to its recovery file; the program ends without closing it, so it
  // leaves no lock beside the file.
  database.SetFileLocked(false);
  return true;
}

} // namespace

CFxCrashTimeSave::Outcome CFxCrashTimeSave::SaveChanged(const QString& why)
{
  Outcome outcome;
  CFxDocumentManager* documents = m_services.GetDocumentManager();
  const unsigned short count = documents ? documents->GetDocumentCount() : 0;
  for (unsigned short index = 0; index < count; ++index) {
    CFxDocument* document = documents->GetDocument(index);
    CFxDatabase* database = document ? document->GetFxDatabase() : nullptr;
    CFxFileData* own = database ? database->GetFileData() : nullptr;
    // A drawing skipped here appears in neither list, which is how the "no drawing had unsaved
    // changes" line below is reached.
    if (!database || !own || database->GetDBMOD() == 0)
      continue;
    const bool neverSaved = !database->IsTitled();
    // Taken before the save, because the message needs the original path and the drawing belongs
    // to its recovery file afterwards.
    const QString drawing = own->GetPath().toQString();
    const QString recovery = CFxRecoveryFileName::Build(own->GetPath().toQString(), neverSaved,
                                                        drawingFolders(m_services), QDate::currentDate());
    if (saveAs(*database, *own, recovery, neverSaved)) {
      outcome.saved << recovery;
      CFxErrorStream::WriteLine(QCoreApplication::translate("CFxSystemServicesImpl", "%1: the changes to %2 were saved in %3.")
                                    .arg(why, QDir::toNativeSeparators(drawing), QDir::toNativeSeparators(recovery)));
    } else {
      // A failure is noted and the loop goes on, so one bad drawing does not cost the others their
      // save.
      outcome.failed << recovery;
      CFxErrorStream::WriteLine(QCoreApplication::translate("CFxSystemServicesImpl",
                                                            "%1: the changes to %2 could not be saved in %3.")
                                    .arg(why, QDir::toNativeSeparators(drawing), QDir::toNativeSeparators(recovery)));
    }
  }
  if (outcome.saved.isEmpty() && outcome.failed.isEmpty())
    CFxErrorStream::WriteLine(QCoreApplication::translate("CFxSystemServicesImpl", "%1: no drawing had unsaved changes.")
                                  .arg(why));
  return outcome;
}

// Batch alone is not enough: a start-up script on a desktop platform can still show a message box
// that someone answers.
bool CFxCrashTimeSave::NoOneToAnswer(bool batch)
{
  const QString platform = QGuiApplication::platformName();
  return batch && (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"));
}

CFxCrashTimeSave::Outcome CFxCrashTimeSave::RunOnce()
{
  // The exchange clears the flag before any saving starts. A second crash during Run, in this
  // thread or another, therefore gets an empty outcome instead of starting the saves again.
  if (!g_pending.exchange(false))
    return {};
  return Run();
}

CFxCrashTimeSave::Outcome CFxCrashTimeSave::Run()
{
  Outcome outcome;
  const QString product = productName(m_services);
  const CFxString title(QCoreApplication::translate("CFxSystemServicesImpl", "%1 Alert").arg(product));
  CFxDocumentManager* documents = m_services.GetDocumentManager();
  const unsigned short count = documents ? documents->GetDocumentCount() : 0;
  // What crashed may be a view's painting (an add-on's tracker, a damaged entity), and the
  // questions below run the event loop: the drawings' windows are not painted again, so that
  // the same fault cannot end the program before their drawings are saved.
  for (unsigned short index = 0; index < count; ++index)
    if (CFxDocument* document = documents->GetDocument(index))
      if (QWidget* window = document->GetDocumentWindow())
        window->setUpdatesEnabled(false);
  for (unsigned short index = 0; index < count; ++index) {
    CFxDocument* document = documents->GetDocument(index);
    CFxDatabase* database = document ? document->GetFxDatabase() : nullptr;
    CFxFileData* own = database ? database->GetFileData() : nullptr;
    // Passed over without a question. There is no DBMOD test here, so unchanged drawings are
    // offered as well.
    if (!database || !own)
      continue;
    const bool neverSaved = !database->IsTitled();
    const QString recovery = CFxRecoveryFileName::Build(own->GetPath().toQString(), neverSaved,
                                                        drawingFolders(m_services), QDate::currentDate());
    const QString question = QCoreApplication::translate(
        "CFxSystemServicesImpl",
        "The program must close. Before the program closes, you can try to save changes in:\n\n%1\n\nAny changes "
        "that are saved are those prior to the last command you used.\n\nDo you want to try to save changes?")
                                 .arg(recovery);
    // The unattended test stands first, so that no box is opened in such a run. Any answer but Yes
    // skips the drawing and leaves it out of both lists.
    if (!m_unattended && m_services.MessageBox(CFxString(question), title, MB_YESNO | MB_ICONERROR) != IDYES)
      continue;
    if (saveAs(*database, *own, recovery, neverSaved))
      outcome.saved << recovery;
    else
      outcome.failed << recovery;
  }
  // No save was tried, because nothing was open or every offer was declined, so there is no result
  // to announce.
  if (outcome.saved.isEmpty() && outcome.failed.isEmpty())
    return outcome;
  QString text;
  // One failure is enough to change the message: with two drawings saved and one failed, the text
  // names just the failed one.
  if (outcome.failed.isEmpty())
    text = QCoreApplication::translate("CFxSystemServicesImpl", "Saving Completed. %1 will now create a crash report.")
               .arg(product);
  else
    text = QCoreApplication::translate("CFxSystemServicesImpl",
                                       "These drawings could not be saved:\n\n%1\n\n%2 will now create a crash report.")
               .arg(QDir::toNativeSeparators(outcome.failed.join(QLatin1Char('\n'))), product);
  if (m_unattended)
    CFxErrorStream::WriteLine(text);
  else
    m_services.MessageBox(CFxString(text), title, MB_OK | MB_ICONERROR);
  return outcome;
}
