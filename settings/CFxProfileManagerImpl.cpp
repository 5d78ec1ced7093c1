/*
 * Keeps the named profiles, the fixed profile and a pointer to the current one, and moves their
 * values between memory and settings files. Init comes first: it prepares the folders, loads the
 * fixed profile, which knows the names of the others, then activates one profile and loads the
 * rest. Saving and loading tell the reactors by event number, with one set of numbers for the
 * current profile and another for inactive ones. Copying, renaming, importing and exporting are
 * built from those same save and load steps. SaveAll ends the run by writing and destroying the
 * profiles.
 */
#include "CFxProfileManagerImpl.h"
#include "CFxProfileLoadReport.h"

#include "CFxBoundedFile.h"
#include "CFxNewFile.h"
#include "CFxProfileCustomisation.h"
#include "CFxProfileImpl.h"
#include "CFxProfileManagerReactor.h"
#include "CFxDocumentManager.h"
#include "CFxRegistryVariables.h"
#include "CFxSystemServices.h"
#include "OdEditor.h"
#include "ProfilePaths.h"
#include "XmlSettingsFormat.h"


#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
CFxProfileManagerImpl* g_instance = nullptr;
// Profiles store this untranslated text as their name; the macro only marks it for translation.
// DisplayName and NormalizeProfileName convert between it and the translated form, so a stored
// name stays valid when the language changes.
const char* const kUnnamed = QT_TRANSLATE_NOOP("CFxProfileManagerImpl", "<<unnamed profile>>");

// QSaveFile writes to a temporary file and replaces the target in commit, so a failed copy leaves
// an existing target as it was. A source that Read refuses under kSettingsCap fails before the
// target is touched.
bool CopyBytes(const QString& from, const QString& to)
{
    QByteArray bytes;
    if (!CFxBoundedFile::Read(from, CFxBoundedFile::kSettingsCap, bytes, nullptr))
        return false;
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        return false;
    if (target.write(bytes) != bytes.size()) {
        target.cancelWriting();
        return false;
    }
    return target.commit();
}
} // namespace

CFxProfileManagerImpl::CFxProfileManagerImpl()
{
    g_instance = this;
    SetUserDataVersionSource(this);
}

CFxProfileManagerImpl::~CFxProfileManagerImpl()
{
    // The default files copied into the user's folders are on the disk before the program ends.
    CFxNewFile::waitUntilWritten();
    // Only the manager that is still registered clears the registration; if another was
    // constructed later, its own entry stays.
    if (g_instance == this) {
        g_instance = nullptr;
        SetUserDataVersionSource(nullptr);
    }
}

CFxProfileManagerImpl* CFxProfileManagerImpl::Instance() { return g_instance; }

QString CFxProfileManagerImpl::UnnamedProfileName() { return QString::fromLatin1(kUnnamed); }

QString CFxProfileManagerImpl::DisplayName(const QString& name)
{
    return name == UnnamedProfileName() ? QCoreApplication::translate("CFxProfileManagerImpl", kUnnamed) : name;
}

// The inverse of DisplayName: the translated text becomes the stored one and other names pass
// through. This match is exact, while the one in Find ignores case.
QString CFxProfileManagerImpl::NormalizeProfileName(const QString& name) const
{
    return name == QCoreApplication::translate("CFxProfileManagerImpl", kUnnamed) ? UnnamedProfileName() : name;
}

// Names that differ only in letter case mean the same profile here, so "Draft" finds "DRAFT". The
// fixed profile is not in m_profiles and cannot be found by name.
CFxProfileImpl* CFxProfileManagerImpl::Find(const QString& name) const
{
    const QString n = NormalizeProfileName(name);
    for (const auto& p : m_profiles) {
        if (p->GetName().toQString().compare(n, Qt::CaseInsensitive) == 0)
            return p.get();
    }
    return nullptr;
}

int CFxProfileManagerImpl::GetProfileNames(std::vector<CFxString>& names) const
{
    names.clear();
    for (const auto& p : m_profiles)
        names.push_back(p->GetName());
    return int(names.size());
}

CFxProfile* CFxProfileManagerImpl::GetCurrentProfile() const { return m_current; }
CFxProfile* CFxProfileManagerImpl::GetFixedProfile() const { return m_fixed.get(); }
CFxProfile* CFxProfileManagerImpl::FindProfile(const CFxString& name) const { return Find(name); }

// Null and repeated pointers are ignored, so one reactor gets one call per event. The manager does
// not own reactors; they have to be removed before they are destroyed.
void CFxProfileManagerImpl::AddReactor(CFxProfileManagerReactor* reactor)
{
    if (reactor && std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
        m_reactors.push_back(reactor);
}

void CFxProfileManagerImpl::RemoveReactor(CFxProfileManagerReactor* reactor)
{
    m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), reactor), m_reactors.end());
}

// Events 0 to 7 concern the current profile and 8 to 13 an inactive one. A number outside 0 to 13
// gives 4 when there are reactors and 0 when there are none.
int CFxProfileManagerImpl::NotifyReactors(int event, const QString& name, CFxSettingsImpl* settings)
{
    if (event > 13 || event < 0)
        return m_reactors.empty() ? 0 : 4;
    // The registry variables go into the store before the reactors are called. Event 11 is left
    // out on purpose of the numbering: saving an inactive profile must not put the live variables
    // of the current one into its file.
    if (event == 5 && settings) {
        if (CFxRegistryVariables* vars = GetRegistryVariables())
            vars->SaveRegistryVariables(settings);
    }
    if (event == 6 && settings) {
        if (CFxRegistryVariables* vars = GetRegistryVariables())
            vars->LoadRegistryVariables(settings);
    }
    const CFxString n(name);
    // The loop runs over a copy because a callback may add or remove reactors, which would
    // invalidate iterators of m_reactors. A reactor added during the round is first called for the
    // next event.
    const std::vector<CFxProfileManagerReactor*> snapshot = m_reactors;
    for (CFxProfileManagerReactor* r : snapshot) {
        switch (event) {
        case 0: r->profileActivated(n); break;
        case 1: r->profileResetFinished(n); break;
        case 2: r->profileSaved(n); break;
        case 3: r->profileLoaded(n); break;
        case 4: r->profileResetStarting(n); break;
        case 5: r->profileSaving(n, settings); break;
        case 6: r->profileLoading(n, settings); break;
        case 7: r->profileDeactivated(n); break;
        case 8: r->inactiveProfileResetFinished(n); break;
        case 9: r->inactiveProfileSaved(n); break;
        case 10: r->inactiveProfileLoaded(n); break;
        case 11: r->inactiveProfileSaving(n, settings); break;
        case 12: r->inactiveProfileLoading(n, settings); break;
        case 13: r->inactiveProfileResetStarting(n); break;
        }
    }
    if ((event == 0 || event == 8) && m_current) {
        m_current->GetSystemFiles()->BuildDefaults();
        if (event == 0)
            m_current->LoadAliases();
    }
    return 0;
}

// Store runs before the saving event so that reactors add to a store that already holds the
// profile's own values. The returned settings still belong to the profile.
CFxSettingsImpl* CFxProfileManagerImpl::SaveOne(CFxProfileImpl* profile)
{
    CFxSettingsImpl* settings = profile->Store();
    const QString name = profile->GetName();
    const bool current = profile == m_current;
    NotifyReactors(current ? 5 : 11, name, settings);
    profile->Flush(); // with what the reactors wrote: the file is written once
    NotifyReactors(current ? 2 : 9, name, settings);
    return settings;
}

void CFxProfileManagerImpl::LoadOne(CFxProfileImpl* profile)
{
    CFxSettingsImpl* settings = profile->LoadSettings();
    // Read after LoadSettings, since loading can take the name from the settings file.
    const QString name = profile->GetName();
    const bool current = profile == m_current;
    NotifyReactors(current ? 6 : 12, name, settings);
    NotifyReactors(current ? 3 : 10, name, settings);
}

// Makes a listed profile current, or none when profile is null. The old profile is stored,
// announced and written while it is still m_current; loading the next one overwrites the registry
// variables, so saving later would put the new values into the old file. Passing the current
// profile again saves and reloads it.
int CFxProfileManagerImpl::SetCurrentProfile(CFxProfile* profile)
{
    CFxProfileImpl* next = nullptr;
    // The pointer is only compared by address and is not dereferenced unless it is in the list.
    for (const auto& p : m_profiles) {
        if (p.get() == profile)
            next = p.get();
    }
    if (profile && !next)
        return 4; // not one of this manager's profiles
    CFxProfileImpl* old = m_current;
    QString oldMenu;
    if (old) {
        CFxSettingsImpl* settings = old->Store();
        NotifyReactors(5, old->GetName(), settings);
        old->Flush();
        oldMenu = old->GetSystemFiles()->GetMenuFile().toQString();
        NotifyReactors(2, old->GetName(), settings);
        NotifyReactors(7, old->GetName(), settings);
    }
    // Switched before LoadOne, which compares against m_current: this way events 6 and 3 are sent
    // and the registry variables are loaded from the new profile.
    m_current = next;
    if (!next)
        return 0;
    const QString newMenu = next->GetSystemFiles()->GetMenuFile().toQString();
    LoadOne(next);
    if (const int r = NotifyReactors(0, next->GetName(), next->GetSettings()))
        return r;
    // At start-up there is no old profile, so oldMenu is empty and the customisation is not
    // applied again here. Switching between profiles with the same menu file skips it too.
    if (!oldMenu.isEmpty() && !newMenu.isEmpty() && oldMenu != newMenu) {
        if (CFxProfileCustomisation* ui = GetProfileCustomisation())
            ui->ApplyCustomization(true);
    }
    if (old)
        next->GetPreferences()->GetDisplay()->ApplyDisplayPreferences();
    return 0;
}

int CFxProfileManagerImpl::SetCurrentProfileByName(const CFxString& name)
{
    CFxProfileImpl* p = Find(name);
    return p ? SetCurrentProfile(p) : 4;
}

int CFxProfileManagerImpl::SaveProfile(const CFxString& name)
{
    CFxProfileImpl* p = Find(name);
    if (!p)
        return 359;
    SaveOne(p);
    return 0;
}

// The display name is removed first because erase destroys the profile, and its folder is the key.
bool CFxProfileManagerImpl::RemoveProfileFromList(CFxProfileImpl* profile)
{
    for (auto it = m_profiles.begin(); it != m_profiles.end(); ++it) {
        if (it->get() == profile) {
            if (m_fixed)
                m_fixed->RemoveProfileDisplayName(profile->GetFolder());
            m_profiles.erase(it);
            return true;
        }
    }
    return false;
}

int CFxProfileManagerImpl::DeleteProfile(const CFxString& name)
{
    CFxProfileImpl* p = Find(name);
    if (!p)
        return 359;
    // m_current is a plain pointer into the list, so deleting the current profile would leave it
    // dangling.
    if (p == m_current)
        return 363;
    // The files go first: a profile whose files cannot be deleted stays listed and is saved
    // again at shutdown, so nothing is half gone.
    if (!p->DeleteFiles())
        return 366;
    return RemoveProfileFromList(p) ? 0 : 4;
}

int CFxProfileManagerImpl::ResetProfile(const CFxString& name)
{
    CFxProfileImpl* p = Find(name);
    if (!p)
        return 359;
    const bool current = p == m_current;
    // The starting event is sent before anything is reset; the finished event follows only when
    // Reset succeeds.
    NotifyReactors(current ? 4 : 13, p->GetName(), p->GetSettings());
    if (!p->Reset())
        return 366;
    NotifyReactors(current ? 1 : 8, p->GetName(), p->GetSettings());
    return 0;
}

// Copies source over an existing profile of the new name, or into a new one. The source is saved
// first so that its store holds the current values when CopyFrom reads it.
int CFxProfileManagerImpl::CopyProfile(const CFxString& newName, const CFxString& sourceName, const CFxString& description)
{
    const QString target = NormalizeProfileName(newName);
    CFxProfileImpl* source = Find(sourceName);
    if (!source)
        return 359;
    CFxProfileImpl* dest = Find(target);
    // The current profile may be the target only of a copy from itself, which changes its
    // description or the letter case of its name. The test for dest matters when no profile is
    // current: for a new name both pointers are then null and equal.
    if (dest == m_current && dest) {
        if (target.compare(NormalizeProfileName(sourceName), Qt::CaseInsensitive) != 0)
            return 363;
        dest->SetDescription(description);
    }
    if (!dest) {
        auto created = std::make_unique<CFxProfileImpl>(this, QString(), false);
        // SetName binds the new profile to a folder, which it needs before it is filled and saved.
        created->SetName(target);
        dest = created.get();
        m_profiles.push_back(std::move(created));
    }
    SaveOne(source);
    if (!dest->CopyFrom(*source))
        return 366;
    // For an existing target this takes over the letter case asked for: copying to "DRAFT" when
    // "Draft" exists changes the name and keeps the folder.
    dest->SetName(target);
    dest->SetDescription(description);
    SaveOne(dest);
    return 0;
}

// A rename is a copy, a switch when the old profile was current, and a deletion. The switch has to
// come before the deletion, because DeleteProfile refuses the current profile with 363. Another
// existing profile with the new name, if not current, is overwritten.
int CFxProfileManagerImpl::RenameProfile(const CFxString& newName, const CFxString& oldName, const CFxString& description)
{
    const QString target = NormalizeProfileName(newName);
    const QString old = NormalizeProfileName(oldName);
    const bool wasCurrent = m_current && Find(old) == m_current;
    if (const int r = CopyProfile(target, old, description))
        return r;
    if (wasCurrent)
        SetCurrentProfileByName(target);
    // "Draft" renamed to "DRAFT" is one and the same profile, so deleting the old name would
    // delete the result.
    if (target.compare(old, Qt::CaseInsensitive) == 0)
        return 0;
    return DeleteProfile(old);
}

int CFxProfileManagerImpl::ExportProfile(const CFxString& name, const CFxString& file)
{
    CFxProfileImpl* p = Find(name);
    if (!p)
        return 5;
    // Refused before the profile is saved: a refused export writes nothing.
    if (file.isEmpty())
        return 51;
    // A file that cannot be made there: no folder of that name (or a file in its place), or
    // a folder in the file's place.
    const QFileInfo target(file.toQString());
    const QFileInfo folder(target.absolutePath());
    if (!folder.isDir() || target.isDir())
        return 48;
    // The export copies the file from disk, so the profile is saved first to include its present
    // values.
    CFxSettingsImpl* settings = SaveOne(p);
    return CopyBytes(settings->FilePath(), file) ? 0 : 48;
}

int CFxProfileManagerImpl::ImportProfile(const CFxString& name, const CFxString& file, const CFxString& description,
                                         bool includePathInfo)
{
    const QString n = NormalizeProfileName(name);
    CFxProfileImpl* p = Find(n);
    if (p && p == m_current)
        return 363;
    std::unique_ptr<CFxProfileImpl> created;
    // A new profile is owned by created until the import has succeeded, so no early return leaves
    // it in the list.
    if (!p) {
        created = std::make_unique<CFxProfileImpl>(this, QString(), false);
        p = created.get();
    }
    // A regular file only, refused before anything waits on it (a FIFO would wait for a writer).
    QFile source;
    if (!CFxBoundedFile::Open(source, file.toQString(), nullptr))
        return 48; // a newly created profile goes with created
    source.close();
    // An existing profile keeps its folder; only one without a folder gets a folder made from the
    // name.
    const QString folder = p->GetFolder().isEmpty() ? MakeProfileFolderName(n) : p->GetFolder();
    const QString destination = ProfileFilePath(0, folder, false);
    if (p->GetSettings())
        p->GetSettings()->DiscardChanges(); // the imported file replaces what is pending
    if (destination.isEmpty() || !CopyBytes(file.toQString(), destination)) {
        if (created)
            QDir(GetProfilesFolder(0, false)).rmdir(folder); // only when it stayed empty
        return 48;
    }
    p->BindFolder(n, folder);
    p->SetIncludePathInfo(includePathInfo);
    LoadOne(p);
    // Bound a second time because loading can replace the name with the one stored in the file: a
    // file exported from "Draft" and imported as "Site" has to end up as "Site".
    p->BindFolder(n, folder);
    p->SetDescription(description);
    p->GetSystemFiles()->BuildDefaults();
    p->SaveCopy();
    SaveOne(p);
    // Moving the pointer does not move the profile itself. The list takes ownership only now, with
    // the files in place.
    if (created)
        m_profiles.push_back(std::move(created));
    return 0;
}

QStringList CFxProfileManagerImpl::ProfileFolders(const QString& folder)
{
    // QDir takes an empty path as the working directory, whose folders would then pass for
    // profiles.
    if (folder.isEmpty())
        return {};
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

void CFxProfileManagerImpl::Init()
{
    RegisterXmlSettingsFormat();
    QString newest;
    const bool versionChanged = DetectPreviousVersion(newest);
    const bool newer = IsNewerVersion(m_version, newest);
    const QString profiles = GetProfilesFolder(0, true);

    // ProfileFolders also returns an empty list for an empty path, hence the second test. The
    // default profiles are copied only when the user has none, so existing ones are not
    // overwritten.
    if (ProfileFolders(profiles).isEmpty() && !profiles.isEmpty()) {
        CopyFolderTree(DefaultFilesFolder() + QStringLiteral("/Profiles"), profiles);
        PrepareDefaultProfiles(profiles);
    }
    // Runs before any profile is loaded below, so the loads read the migrated files. It needs a
    // newer version than the one found.
    if (versionChanged && newer && HasFixedProfileCopy(newest))
        MigrateUserData(newest, m_version);

    // Loaded before the named profiles, because it holds their display names by folder and, in
    // CPROFILE, the name of the last current one.
    m_fixed = std::make_unique<CFxProfileImpl>(this, QString(), true);
    m_fixed->SetName(QStringLiteral("fixed"));
    CFxSettingsImpl* fixedSettings = m_fixed->LoadSettings();
    QString v = fixedSettings->GetString(QStringLiteral("variables"), QStringLiteral("CPROFILE"));
    if (m_previousUserVersion.isEmpty())
        m_previousUserVersion = newer && !newest.isEmpty() ? newest : m_version;

    const QStringList folders = ProfileFolders(profiles);
    if (folders.isEmpty()) {
        auto p = std::make_unique<CFxProfileImpl>(this, QString(), false);
        p->SetName(UnnamedProfileName());
        v = p->GetName();
        m_profiles.push_back(std::move(p));
        fixedSettings->SetString(QStringLiteral("variables"), QStringLiteral("CPROFILE"), v);
        fixedSettings->Sync();
    } else {
        for (const QString& folder : folders) {
            auto p = std::make_unique<CFxProfileImpl>(this, QString(), false);
            const QString display = m_fixed->GetProfileDisplayName(folder);
            // A folder the fixed profile does not name (the program ended before it saved,
            // or the folder was copied in) is named by its own file's "profile/name", else by
            // the name its folder name was made from.
            p->BindFolder(display.isEmpty() ? ProfileNameFromFolderName(folder) : display, folder);
            // This load happens ahead of the lookup of v, so that CPROFILE or the start-up name
            // can match a name that only the profile's own file holds.
            if (display.isEmpty())
                p->LoadSettings();
            m_profiles.push_back(std::move(p));
        }
        if (v.isEmpty()) {
            v = m_profiles.front()->GetName();
            fixedSettings->SetString(QStringLiteral("variables"), QStringLiteral("CPROFILE"), v);
            fixedSettings->Sync();
        }
    }
    // A known start-up name takes precedence over CPROFILE. An unknown one leaves v alone, and the
    // choice falls back to the stored name.
    const bool unknownSwitch = !m_startupProfile.isEmpty() && !Find(m_startupProfile);
    if (!m_startupProfile.isEmpty() && !unknownSwitch)
        v = m_startupProfile;
    if (Find(v)) {
        SetCurrentProfileByName(v);
        // The switch is ignored, but the user learns that it was and which profile is used.
        if (unknownSwitch)
            CFxProfileLoadReport::Report(QCoreApplication::translate("CFxProfileManagerImpl",
                                          "There is no profile \"%1\" to start with; the profile \"%2\" is used.")
                                          .arg(m_startupProfile, DisplayName(m_current->GetName().toQString())));
    }
    else {
        // Both branches above add at least one profile, so front is valid and m_current is set
        // from here on.
        SetCurrentProfile(m_profiles.front().get());
        CFxProfileLoadReport::Report(QCoreApplication::translate("CFxProfileManagerImpl",
                                      "The current profile \"%1\" does not exist; the profile \"%2\" is used instead.")
                                      .arg(v, m_current->GetName().toQString()));
    }
    m_current->GetSystemFiles()->InitSmartNewTemplate();
    // With m_current already set, LoadOne sends the inactive events 12 and 10 for these, which
    // leaves the registry variables of the current profile alone.
    for (const auto& p : m_profiles) {
        if (p.get() != m_current)
            LoadOne(p.get());
    }
    // The editor and the document manager are given the address of a member of the fixed profile;
    // SaveAll takes it back before it destroys that profile.
    if (OdEditor* editor = odedEditor())
        editor->addReactor(m_fixed->GetRecentFilesImpl());
    if (CFxSystemServices* services = GetFxSystemServices()) {
        if (CFxDocumentManager* documents = services->GetDocumentManager())
            documents->AddReactor(m_fixed->GetRecentFilesImpl());
    }
    if (versionChanged && HasFixedProfileCopy(newest))
        m_current->GetPreferences()->GetSystem()->SetCheckBackBufferIssues(true);
}

// Does nothing before Init or on a second call, since m_fixed is null then.
void CFxProfileManagerImpl::SaveAll()
{
    if (!m_fixed)
        return;
    CFxSettingsImpl* fixedSettings = m_fixed->Store();
    if (OdEditor* editor = odedEditor())
        editor->removeReactor(m_fixed->GetRecentFilesImpl());
    if (CFxSystemServices* services = GetFxSystemServices()) {
        if (CFxDocumentManager* documents = services->GetDocumentManager())
            documents->RemoveReactor(m_fixed->GetRecentFilesImpl());
    }
    // The fixed profile is announced as an inactive one with an empty name, so its save does not
    // touch the registry variables.
    NotifyReactors(11, QString(), fixedSettings);
    m_fixed->Flush();
    NotifyReactors(9, QString(), fixedSettings);
    // Saves the current profile with its registry variables and deactivates it. This has to happen
    // while it is still in m_profiles and m_current points to it.
    SetCurrentProfile(nullptr);
    m_fixed.reset();
    // The list is emptied before the profiles are destroyed, so a reactor that looks up a name
    // during the loop finds none rather than a destroyed one.
    std::vector<std::unique_ptr<CFxProfileImpl>> profiles = std::move(m_profiles);
    m_profiles.clear();
    for (auto& p : profiles) {
        // The profile that was current is saved here once more, now as an inactive one; its
        // registry variables were stored in the step above.
        CFxSettingsImpl* settings = p->Store();
        NotifyReactors(11, p->GetName(), settings);
        p->Flush();
        NotifyReactors(9, p->GetName(), settings);
        p.reset();
    }
}
