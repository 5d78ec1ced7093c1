/*
 * Decides which folder a file dialog starts in and remembers the folder of the file chosen.
 * GetDialogFolder reads a kind's variable and falls back to the current profile's folders; for
 * saving it uses the drawing's own folder, or m_saveFolder for a new drawing. SetDialogFolder
 * stores the choice in the variable, and for opening and saving also in m_saveFolder, so the
 * folder last opened from can become the place a new drawing is saved.
 */
#include "CFxDialogFolders.h"

#include "CFxFileData.h"
#include "CFxPreferences.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxRegistryVariables.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServices.h"
#include "OdDbHostAppServices.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The variable each kind remembers its folder in; kSave uses LASTOPENFOLDER too.
const char* const kVariables[] = { "LASTOPENFOLDER", "LASTATTACHFOLDER", "LASTINSERTFOLDER",
                                   "LASTSHAPEFOLDER", "LASTSCRIPTFOLDER", "LASTLISPFOLDER",
                                   "LASTOPENFOLDER" };

// Where a kind starts when its variable is empty.
enum DefaultSource { kFirstDrawingsPath, kXrefPath, kFirstSupportPath };
// Indexed by kind like kVariables, so both must keep the same order. It is one entry shorter
// because kSave never reads it.
const DefaultSource kDefaults[] = { kFirstDrawingsPath, kXrefPath, kFirstDrawingsPath, kFirstSupportPath,
                                    kFirstSupportPath, kFirstSupportPath };

CFxProfile* currentProfile(CFxSystemServices& services)
{
  CFxProfileManager* profiles = services.GetProfileManager();
  return profiles ? profiles->GetCurrentProfile() : nullptr;
}

// The first entry of a list, or empty when the list has none.
CFxString firstOf(const std::vector<CFxString>& list)
{
  return list.empty() ? CFxString() : list.front();
}

CFxString defaultFolder(CFxSystemServices& services, DefaultSource source)
{
  CFxProfile* profile = currentProfile(services);
  CFxSystemFiles* files = profile ? profile->GetSystemFiles() : nullptr;
  if (!files)
    return CFxString();
  switch (source) {
  case kFirstDrawingsPath: return firstOf(files->GetDrawingsPaths());
  case kXrefPath: return files->GetXrefPath();
  case kFirstSupportPath: return firstOf(files->GetSupportPaths());
  }
  return CFxString();
}

} // namespace

// Null when the host services are absent or of another class; the callers test for it.
CFxRegistryVariables* CFxDialogFolders::Variables()
{
  // The host services hold the application-level variables.
  return dynamic_cast<CFxRegistryVariables*>(m_services.GetHostAppServices());
}

void CFxDialogFolders::GetDialogFolder(int kind, CFxString& folder, const CFxFileData* fileData)
{
  if (kind >= kOpen && kind <= kLisp) {
    CFxRegistryVariables* variables = Variables();
    const QString remembered = variables ? variables->GetText(QLatin1String(kVariables[kind])) : QString();
    folder = remembered.isEmpty() ? defaultFolder(m_services, kDefaults[kind]) : CFxString(remembered);
    return;
  }
  // The caller's folder stays as it was for an unknown kind or without file data.
  if (kind != kSave || !fileData)
    return;
  const QString path = fileData->GetPath().toQString();
  if (fileData->IsNewDrawing() || path.isEmpty()) {
    // A new drawing without a file of its own (its automatic name is no place on disk).
    CFxProfile* profile = currentProfile(m_services);
    CFxPreferences* preferences = profile ? profile->GetPreferences() : nullptr;
    const bool useDefault = preferences && preferences->GetSystem()->GetUseDefaultFileLocationSetting();
    // The preference for default locations wins over the remembered folder.
    folder = useDefault || m_saveFolder.isEmpty() ? defaultFolder(m_services, kFirstDrawingsPath) : m_saveFolder;
    return;
  }
  const QString dir = QFileInfo(path).absolutePath();
  // Creates the drawing's folder if it has gone, so asking for the folder can change the disk.
  QDir().mkpath(dir);
  folder = CFxString(QDir(dir).absolutePath());
}

void CFxDialogFolders::SetDialogFolder(int kind, const CFxString& chosenPath)
{
  const QString path = chosenPath.toQString();
  QString folder;
  if (!path.isEmpty()) {
    // The path must name a file: "/work/a/plan.dwg" gives "/work/a", but "/work/a" would give
    // "/work".
    folder = QFileInfo(path).dir().absolutePath();
    folder += kind == kOpen ? QStringLiteral("/") : QString(QDir::separator());
  }
  // Comparing absolute paths ignores a trailing separator, so the same folder written differently
  // does not replace the stored text.
  if ((kind == kOpen || kind == kSave)
      && (m_saveFolder.isEmpty() || QDir(m_saveFolder.toQString()).absolutePath() != QDir(folder).absolutePath()))
    m_saveFolder = CFxString(folder);
  // Guards the index into kVariables below.
  if (kind < kOpen || kind > kSave)
    return;
  CFxRegistryVariables* variables = Variables();
  if (!variables)
    return;
  variables->SetText(QLatin1String(kVariables[kind]), QDir::toNativeSeparators(folder));
  // SAVENAME receives the whole chosen path, file name included, with its separators unconverted.
  if (kind == kSave)
    variables->SetText(QStringLiteral("SAVENAME"), path);
}
