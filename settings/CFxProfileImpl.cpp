/*
 * Loads, saves, copies, resets and deletes a profile by moving values between its live members and
 * two stores: m_settings for the profile's own file and m_copy for the copy that Reset goes back
 * to. ReadFrom and WriteTo do the moving for either store and take a shorter path for the fixed
 * profile, which keeps display names and recent entries instead of options. Save is Store, which
 * fills m_settings, followed by Flush, which puts it on disk. The rest compares and merges
 * settings files and alias files.
 */
#include "CFxProfileImpl.h"

#include "AliasFile.h"
#include "CFxBoundedFile.h"
#include "CFxNewFile.h"
#include "CFxProfileCustomisation.h"
#include "CFxProfileLoadReport.h"
#include "CFxProfileManagerImpl.h"
#include "CFxProfileStorageImpl.h"
#include "ProfilePaths.h"
#include "XmlSettingsFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
const QString kProfile = QStringLiteral("profile");

// Only the last suffix is replaced: my.commands.xml gives my.commands.bak. A path that already
// ends in .bak gives itself.
QString PristinePath(const QString& path)
{
    const QFileInfo info(path);
    return QDir::toNativeSeparators(info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".bak"));
}

// QSaveFile writes to a temporary file and puts it in place at commit, so a failure leaves the old
// file as it was. A failed write makes commit return false, which is why the result of write is
// not looked at.
bool SaveDocument(const QDomDocument& doc, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    bytes += doc.toByteArray(4);
    file.write(bytes);
    return file.commit();
}
} // namespace

// Without a text, and when not fixed, the profile has no stores until SetName or BindFolder makes
// them; the methods that read or write need that first.
CFxProfileImpl::CFxProfileImpl(CFxProfileManagerImpl* manager, const QString& text, bool fixed)
    : m_manager(manager), m_fixed(fixed)
{
    if (fixed || !text.isEmpty()) {
        m_settings = std::make_unique<CFxSettingsImpl>(0, text, false);
        m_copy = std::make_unique<CFxSettingsImpl>(0, text, true);
    }
}

CFxProfileImpl::~CFxProfileImpl() = default;

// The profile keeps ownership. BindFolder and CopyFrom drop the storage, so the pointer must not
// be held across them. With create false the result is null until a storage has been made.
CFxProfileStorage* CFxProfileImpl::GetStorage(bool create)
{
    if (!m_storage && create)
        m_storage = std::make_unique<CFxProfileStorageImpl>();
    return m_storage.get();
}

bool CFxProfileImpl::IsCurrent() const { return m_manager && m_manager->GetCurrentProfile() == this; }

// A change in case alone keeps the folder: "Plan" renamed to "PLAN" stays where it is, while
// another name gets a new folder name.
void CFxProfileImpl::SetName(const QString& name)
{
    const bool keepFolder = !m_folder.isEmpty() && name.compare(m_name, Qt::CaseInsensitive) == 0;
    BindFolder(name, keepFolder ? m_folder : MakeProfileFolderName(name));
}

// The old stores go before the new ones are made, so two never stand for the same file. Pointers
// handed out by LoadSettings, Store or Save end here. The live options stay as they are and reach
// the new store with the next Store.
void CFxProfileImpl::BindFolder(const QString& name, const QString& folder)
{
    m_settings.reset();
    m_copy.reset();
    m_storage.reset();
    m_folder = m_fixed ? QString() : folder;
    m_settings = std::make_unique<CFxSettingsImpl>(0, m_folder, false);
    m_copy = std::make_unique<CFxSettingsImpl>(0, m_folder, true);
    m_name = name;
    // The fixed profile maps folders to display names, so the new name has to be entered there
    // under its folder.
    if (!m_fixed && m_manager && m_manager->GetFixedProfileImpl())
        m_manager->GetFixedProfileImpl()->SetProfileDisplayName(m_folder, name);
}

int CFxProfileImpl::ReadFrom(CFxSettingsImpl* settings)
{
    if (settings->Contains(kProfile, QStringLiteral("name"))) {
        const QString name = settings->GetString(kProfile, QStringLiteral("name"));
        if (!name.isEmpty())
            m_name = name;
    }
    if (settings->Contains(kProfile, QStringLiteral("description")))
        m_description = settings->GetString(kProfile, QStringLiteral("description"));
    // Works once: the groups are removed from the passed store itself, before m_files.Load below
    // reads it, and the flag goes back on so that the next read leaves them in.
    if (!m_includePathInfo) {
        settings->RemoveGroup(QStringLiteral("files"));
        settings->RemoveGroup(QStringLiteral("current workspace"));
        m_includePathInfo = true;
    }
    if (m_fixed) {
        for (const CFxString& key : settings->GetKeys(QStringLiteral("profile_names")))
            m_displayNames.insert(key.toQString(), settings->GetString(QStringLiteral("profile_names"), key.toQString()));
        m_recent.Load(settings);
        if (m_manager)
            m_manager->SetPreviousUserVersion(settings->GetString(QStringLiteral("prev_user_version"), QStringLiteral("version")));
        return 0;
    }
    if (settings->Contains(QStringLiteral("Current Workspace"), QStringLiteral("Workspace Name")))
        m_workspace = settings->GetString(QStringLiteral("Current Workspace"), QStringLiteral("Workspace Name"));
    // Window layouts belong to the one interface on screen, so a profile that is not current must
    // not touch them.
    if (IsCurrent()) {
        if (CFxProfileCustomisation* ui = GetProfileCustomisation())
            ui->ReadWindowLayouts(settings, MenuFile());
    }
    m_preferences.ReadFromSettings(settings);
    m_files.Load(settings);
    // The paths come from the system options, so m_preferences has to be read before this line.
    m_files.SetAdditionalSupportPaths(m_preferences.GetSystem()->GetAdditionalSupportPaths().toQString());
    return 0;
}

void CFxProfileImpl::WriteTo(CFxSettingsImpl* settings)
{
    settings->SetString(kProfile, QStringLiteral("description"), m_description);
    settings->SetString(kProfile, QStringLiteral("name"), m_name);
    if (m_fixed) {
        // This only sets entries. A name dropped from the map stays in the store unless it is
        // removed there as well, which RemoveProfileDisplayName does.
        for (auto it = m_displayNames.constBegin(); it != m_displayNames.constEnd(); ++it)
            settings->SetString(QStringLiteral("profile_names"), it.key(), it.value());
        m_recent.Save(settings);
        if (m_manager) {
            if (CFxProfile* current = m_manager->GetCurrentProfile())
                settings->SetString(QStringLiteral("variables"), QStringLiteral("CPROFILE"), current->GetName().toQString());
            settings->SetString(QStringLiteral("prev_user_version"), QStringLiteral("version"),
                                m_manager->GetPreviousUserVersion());
        }
        return;
    }
    if (!m_workspace.isEmpty())
        settings->SetString(QStringLiteral("Current Workspace"), QStringLiteral("Workspace Name"), m_workspace);
    m_preferences.WriteToSettings(settings);
    m_files.Save(settings);
    if (IsCurrent()) {
        if (CFxProfileCustomisation* ui = GetProfileCustomisation())
            ui->WriteWindowLayouts(settings, MenuFile());
    }
}

CFxSettingsImpl* CFxProfileImpl::LoadSettings()
{
    ReadFrom(m_settings.get());
    if (m_settings && m_settings->ReadFailed() && !m_damageReported) {
        // The damaged file gives nothing: the defaults stand in, and the file is kept aside
        // when the profile is next saved.
        m_damageReported = true;
        const QString path = QDir::toNativeSeparators(m_settings->FilePath());
        // The path fills both places of %2. The arg call with three texts replaces them in one go,
        // so a "%1" inside a name or path is left alone.
        CFxProfileLoadReport::Report(QCoreApplication::translate("CFxProfileImpl",
                                      "The profile \"%1\" could not be read (%2: %3). Its default settings are used; "
                                      "the damaged file is kept as %2.bad when the profile is saved.")
                                      .arg(m_fixed ? QStringLiteral("fixed") : m_name, path, m_settings->ReadError()));
    }
    return m_settings.get();
}

// The store is returned even when Flush fails; the failure shows only in the load report. A caller
// that needs the outcome calls Store and Flush itself.
CFxSettingsImpl* CFxProfileImpl::Save()
{
    Store();
    Flush();
    return m_settings.get();
}

// Fills m_settings without writing it to disk; that is left to Flush.
CFxSettingsImpl* CFxProfileImpl::Store()
{
    WriteTo(m_settings.get());
    // A saved profile has its file, also when nothing changed since it was deleted.
    if (!QFileInfo::exists(m_settings->FilePath()))
        m_settings->MarkChanged();
    if (!m_fixed) {
        // The copy is written only while its file is missing, so it keeps the state of the first
        // Store and later ones leave it alone. SaveCopy is the way to renew it.
        const QString copyPath = ProfileFilePath(m_settings->GetKind(), m_settings->GetName(), true);
        if (!copyPath.isEmpty() && !QFile::exists(copyPath)) {
            WriteTo(m_copy.get());
            m_copy->Sync();
        }
    }
    return m_settings.get();
}

bool CFxProfileImpl::Flush()
{
    if (m_settings->Sync())
        return true;
    CFxProfileLoadReport::Report(
        QCoreApplication::translate("CFxProfileImpl", "The profile \"%1\" could not be saved to %2; the file there is kept as it was.")
            .arg(m_fixed ? QStringLiteral("fixed") : m_name, QDir::toNativeSeparators(m_settings->FilePath())));
    return false;
}

// Makes the present live values the state that Reset goes back to.
bool CFxProfileImpl::SaveCopy()
{
    WriteTo(m_copy.get());
    return m_copy->Sync();
}

bool CFxProfileImpl::CopyFrom(CFxProfileImpl& other)
{
    // Taken over first, because ReadFrom and WriteTo choose their path by it.
    m_fixed = other.m_fixed;
    // ReadFrom replaces m_name with the other profile's name, so the own name is kept aside for
    // SetName below.
    const QString ownName = m_name;
    m_storage.reset();
    // Reads the other profile's store, not its live members: changes made there since its last
    // Store are not copied.
    ReadFrom(other.m_settings.get());
    if (!m_fixed) {
        // The application-level variables go from store to store; the running application's
        // live values are not touched.
        m_settings->CopyGroupFrom(*other.m_settings, QStringLiteral("variables"));
        // SetName below replaces m_settings, so the copied group has to be on disk before that.
        m_settings->Sync();
    }
    SetName(ownName);
    // Only the copy gets the values here; the new m_settings receives them with the next Store.
    WriteTo(m_copy.get());
    return m_copy->Sync();
}

// Changes the live values only: m_settings still holds the earlier ones until the next Store.
bool CFxProfileImpl::Reset()
{
    if (CFxProfileCustomisation* ui = GetProfileCustomisation())
        ui->SetPanelsHidden(false);
    ReadFrom(m_copy.get());
    return true;
}

bool CFxProfileImpl::DeleteFiles()
{
    if (!m_settings)
        return false;
    const int kind = m_settings->GetKind();
    const QString name = m_settings->GetName();
    const QString file = ProfileFilePath(kind, name, false);
    const QString copy = ProfileFilePath(kind, name, true);
    if (file.isEmpty() || !QFile::exists(file) || !QFile::remove(file))
        return false;
    // Pending changes are dropped once the file is gone, or a later Sync could write them out and
    // bring it back. The same holds for the copy below.
    m_settings->DiscardChanges();
    if (QFile::exists(copy) && !QFile::remove(copy))
        return false;
    m_copy->DiscardChanges();
    // The profile's folder goes only when it is empty. Other files in it keep it in place, and
    // that does not count as a failure.
    if (kind == 0 && !m_fixed) {
        const QString folder = GetProfilesFolder(0, false);
        QDir dir(folder);
        if (!folder.isEmpty() && dir.exists(name) && QDir(dir.filePath(name)).isEmpty() && !dir.rmdir(name))
            return false;
    }
    return true;
}

// Gives an empty string for a folder without an entry.
QString CFxProfileImpl::GetProfileDisplayName(const QString& folder) const
{
    const auto it = m_displayNames.constFind(folder);
    if (it != m_displayNames.constEnd())
        return it.value();
    // Folder names are looked up without regard to case, as the profiles are.
    for (auto i = m_displayNames.constBegin(); i != m_displayNames.constEnd(); ++i) {
        if (i.key().compare(folder, Qt::CaseInsensitive) == 0)
            return i.value();
    }
    return {};
}

void CFxProfileImpl::SetProfileDisplayName(const QString& folder, const QString& name) { m_displayNames.insert(folder, name); }

// Goes through the whole map, since keys that differ only in case can stand side by side. erase
// returns the next entry, so the iterator moves on by itself only when nothing was erased.
void CFxProfileImpl::RemoveProfileDisplayName(const QString& folder)
{
    for (auto it = m_displayNames.begin(); it != m_displayNames.end();) {
        if (it.key().compare(folder, Qt::CaseInsensitive) == 0)
            it = m_displayNames.erase(it);
        else
            ++it;
    }
    if (m_settings)
        m_settings->Remove(QStringLiteral("profile_names"), folder);
}

bool CFxProfileImpl::WriteChanges(const QString& baseFile, const QString& changeFile)
{
    // The comparison below reads the file, so pending changes must be on disk first.
    m_settings->Sync();
    XmlSettingsMap user, base, changes;
    ReadXmlSettingsPath(m_settings->FilePath(), user);
    ReadXmlSettingsPath(baseFile, base);
    for (auto it = user.constBegin(); it != user.constEnd(); ++it) {
        const auto b = base.constFind(it.key());
        if (b == base.constEnd())
            changes.insert(QStringLiteral("added/") + it.key(), it.value());
        else if (b.value() != it.value())
            changes.insert(QStringLiteral("changed/") + it.key(), it.value());
        // Keys the user has are struck from base, so what is left was removed by the user. With
        // a=1, b=2 in user and b=3, c=4 in base, the changes are added/a=1, changed/b=2 and
        // removed/c.
        base.remove(it.key());
    }
    for (auto it = base.constBegin(); it != base.constEnd(); ++it)
        changes.insert(QStringLiteral("removed/") + it.key(), QVariant());
    return WriteXmlSettingsPath(changeFile, changes);
}

bool CFxProfileImpl::ApplyChanges(const QString& changeFile)
{
    m_settings->Sync();
    XmlSettingsMap target, changes;
    ReadXmlSettingsPath(m_settings->FilePath(), target);
    if (!ReadXmlSettingsPath(changeFile, changes))
        return false;
    // Removals go first, so a value that is added or changed stands even if its key is also listed
    // as removed. The numbers given to mid are the prefix lengths: 8 for "removed/" and
    // "changed/", 6 for "added/".
    for (auto it = changes.constBegin(); it != changes.constEnd(); ++it) {
        if (it.key().startsWith(QLatin1String("removed/")))
            target.remove(it.key().mid(8));
    }
    for (auto it = changes.constBegin(); it != changes.constEnd(); ++it) {
        if (it.key().startsWith(QLatin1String("added/")))
            target.insert(it.key().mid(6), it.value());
        else if (it.key().startsWith(QLatin1String("changed/")))
            target.insert(it.key().mid(8), it.value());
    }
    // The file is rewritten without the help of m_settings, which must therefore be reopened to
    // see the new contents. The live members keep their values until the profile is loaded again.
    const bool ok = WriteXmlSettingsPath(m_settings->FilePath(), target);
    m_settings->Reopen();
    return ok;
}

// ---- command aliases ----

void CFxProfileImpl::ReadAliasFile(const QString& path, QMap<QString, QString>& map)
{
    // A file that cannot be read gives no aliases and an empty pristine copy.
    QByteArray bytes, copy("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    QString error;
    if (QFileInfo::exists(path)) {
        // The text is parsed only if the read succeeded; both steps share one error text for the
        // report.
        if (!CFxBoundedFile::Read(path, CFxBoundedFile::kAliasesCap, bytes, &error)
            || !ReadAliasText(bytes, path, map, copy, &error))
            CFxProfileLoadReport::Report(
                QCoreApplication::translate("CFxProfileImpl", "The alias file %1 was not read: %2")
                    .arg(QDir::toNativeSeparators(path), error.simplified()));
    }
    // Written only while there is no .bak, so it keeps the aliases as they were at the first
    // reading and later edits can be told apart from them.
    const QString pristine = PristinePath(path);
    if (!QFile::exists(pristine))
        CFxNewFile::write(pristine, copy);
}

void CFxProfileImpl::LoadAliases()
{
    m_aliases.clear();
    const QString folder = m_files.GetAliasPath().toQString();
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    // The files fill one map in this order, so a later file wins: with L = LINE in a.xml and L =
    // LAYER in B.xml, L gives LAYER. Sorting keeps the result the same from run to run.
    const QStringList names = dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names)
        ReadAliasFile(QDir::toNativeSeparators(dir.absoluteFilePath(name)), m_aliases);
}

CFxString CFxProfileImpl::GetAliasCommand(const CFxString& text) const
{
    QString key = text.toQString();
    while (key.startsWith(QLatin1Char(' ')))
        key.remove(0, 1);
    while (key.endsWith(QLatin1Char(' ')))
        key.chop(1);
    while (key.startsWith(QLatin1Char('\n')))
        key.remove(0, 1);
    while (key.endsWith(QLatin1Char('\n')))
        key.chop(1);
    // The keys of m_aliases are upper-cased by ReadAliasText, so the lookup must be too: " l "
    // becomes "L".
    key = key.toUpper();
    auto it = m_aliases.constFind(key);
    if (it != m_aliases.constEnd())
        return it.value();
    // A second try with a leading underscore: "line" also finds an alias "_LINE".
    it = m_aliases.constFind(QLatin1Char('_') + key);
    if (it != m_aliases.constEnd())
        return it.value();
    // Without a match the caller gets its own text back, with its spaces and case unchanged.
    return text;
}

// Carries the user's edits over to runningFile in a three-way merge. With L = LINE and C = CIRCLE
// in the pristine file, L = LAYER alone in the user's, and L = LINE, C = CIRCLE and X = EXPLODE in
// the running one, the result is L = LAYER and X = EXPLODE.
bool CFxProfileImpl::MergeAliasFile(const QString& runningFile, const QString& userFile, const QString& pristineFile)
{
    QMap<QString, QString> user, base, running;
    ReadAliasFile(userFile, user);
    ReadAliasFile(pristineFile, base);
    // Reading also makes the .bak of runningFile if there is none. It must come before the file is
    // rewritten below, or the .bak would take the user's edits for defaults.
    ReadAliasFile(runningFile, running);
    for (auto it = user.constBegin(); it != user.constEnd(); ++it) {
        const auto b = base.constFind(it.key());
        // An alias the user left alone is not copied, so a newer command in runningFile stands.
        if (b == base.constEnd() || b.value() != it.value())
            running.insert(it.key(), it.value()); // added or changed by the user
    }
    for (auto it = base.constBegin(); it != base.constEnd(); ++it) {
        if (!user.contains(it.key()))
            running.remove(it.key()); // removed by the user
    }
    // The file is built anew from the map, sorted by alias; anything else runningFile held is not
    // carried over.
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("aliases"));
    doc.appendChild(root);
    for (auto it = running.constBegin(); it != running.constEnd(); ++it) {
        QDomElement r = doc.createElement(QStringLiteral("record"));
        r.setAttribute(QStringLiteral("alias"), it.key());
        r.setAttribute(QStringLiteral("command"), it.value());
        root.appendChild(r);
    }
    return SaveDocument(doc, runningFile);
}
