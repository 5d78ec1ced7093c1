// Migration of a user's data from the newest older version folder to the running version.
#include "CFxProfileCustomisation.h"
#include "CFxProfileImpl.h"
#include "CFxProfileLoadReport.h"
#include "CFxProfileManagerImpl.h"
#include "ProfilePaths.h"
#include "CFxNewFile.h"
#include "UserDataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
// Both results of a join carry native separators, so paths built here look the same in patches and
// in messages.
QString Join(const QString& a, const QString& b) { return QDir::toNativeSeparators(a + QLatin1Char('/') + b); }

// A folder that does not exist gives an empty list, so the loops over it do nothing.
QStringList SubFolders(const QString& folder)
{
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

QStringList XmlFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
}

// Only the last suffix is replaced: "main.user.xml" has its pristine copy in "main.user.bak".
QString BakOf(const QString& folder, const QString& file)
{
    return Join(folder, QFileInfo(file).completeBaseName() + QStringLiteral(".bak"));
}
} // namespace

// Compares the dotted parts as numbers from the left, and the first unequal pair decides: "10.0.2"
// is newer than "9.8.7", which a text comparison would get wrong. Parts beyond the shorter version
// are not looked at, so for "1.2" and "1.2.5" neither is newer.
bool CFxProfileManagerImpl::IsNewerVersion(const QString& a, const QString& b)
{
    const QStringList pa = a.split(QLatin1Char('.')), pb = b.split(QLatin1Char('.'));
    // Takes the leading digits only: "3b" counts as 3, and a part that starts with no digit counts
    // as 0.
    auto number = [](const QString& s) {
        int i = 0;
        while (i < s.size() && s[i].isDigit())
            ++i;
        return s.left(i).toLongLong();
    };
    for (int i = 0; i < std::min(pa.size(), pb.size()); ++i) {
        const qint64 x = number(pa[i]), y = number(pb[i]);
        if (x != y)
            return x > y;
    }
    return false;
}

// Sets m_version from the default files and newest to the highest version folder below the user
// data root. The answer is true when newest differs from m_version, ignoring case, and also when
// the root exists without a version folder; newest is then empty, so a caller must check it before
// migrating. A missing root gives false and an empty newest.
bool CFxProfileManagerImpl::DetectPreviousVersion(QString& newest)
{
    {
        CFxSettingsImpl version(1, DefaultFilesFolder() + QStringLiteral("/version.xml"), false);
        m_version = version.GetString(QStringLiteral("Product"), QStringLiteral("version"));
    }
    bool changed = false;
    newest.clear();
    const QString root = GetUserDataFolder(0, false, false, false);
    if (QFileInfo(root).isDir()) {
        // Wants at least three dotted parts that start with a digit: "12.0.1" passes, "12.0" and
        // "Profiles" do not.
        static const QRegularExpression pattern(QStringLiteral("^[0-9].*\\.[0-9].*\\.[0-9].*$"));
        QStringList versions;
        for (const QString& entry : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            if (pattern.match(entry).hasMatch())
                versions << entry;
        }
        if (versions.isEmpty())
            changed = true;
        for (const QString& entry : versions) {
            // The floor for the comparison is set only once a version folder is found, so an empty
            // newest keeps meaning that there is none.
            if (newest.isEmpty())
                newest = QStringLiteral("0.0.0");
            if (IsNewerVersion(entry, newest))
                newest = entry;
        }
    }
    if (!newest.isEmpty())
        changed = newest.compare(m_version, Qt::CaseInsensitive) != 0;
    return changed;
}

QString CFxProfileManagerImpl::GetVersionFolderPath(const QString& version, const QString& subFolder)
{
    const QString root = GetUserDataFolder(0, false, false, false);
    const QString path = version.isEmpty() ? root + QLatin1Char('/') + subFolder
                                           : root + QLatin1Char('/') + version + QLatin1Char('/') + subFolder;
    return QDir::cleanPath(QDir::toNativeSeparators(path));
}

// The pristine copy is what MigrateFixedProfile compares the user's file with; an empty version
// has none.
bool CFxProfileManagerImpl::HasFixedProfileCopy(const QString& version)
{
    return !version.isEmpty()
        && QFile::exists(Join(GetVersionFolderPath(version, QStringLiteral("Profiles")), QStringLiteral("profile_fixed_copy.xml")));
}

// Lays down the pristine copies a later migration compares with: profile_fixed_copy.xml beside the
// fixed profile and profile_copy.xml in each profile folder. They must be made while the files
// still hold defaults, because a user's change already in the copy would not show up as a change.
void CFxProfileManagerImpl::PrepareDefaultProfiles(const QString& profilesFolder)
{
    CFxNewFile::copy(Join(profilesFolder, QStringLiteral("profile_fixed.xml")),
                     Join(profilesFolder, QStringLiteral("profile_fixed_copy.xml")));
    for (const QString& folder : SubFolders(profilesFolder)) {
        const QString file = Join(Join(profilesFolder, folder), QStringLiteral("profile.xml"));
        const QString copy = Join(Join(profilesFolder, folder), QStringLiteral("profile_copy.xml"));
        {
            CFxProfileImpl profile(this, file, false);
            profile.BindFolder(folder, folder);
            profile.LoadSettings();
            profile.GetSystemFiles()->BuildDefaults();
            profile.Save();
            // Reopen first writes what is still pending to profile.xml, so the copy below holds
            // the defaults just built and not the file as it was found.
            profile.GetSettings()->Reopen();
        }
        QFile::remove(copy);
        CFxNewFile::copy(file, copy);
    }
}

// Carries the user's data from one version's folder to the other's, profiles first. Both versions
// must be known: with an empty one, GetVersionFolderPath would name a folder directly below the
// root.
void CFxProfileManagerImpl::MigrateUserData(const QString& previous, const QString& running)
{
    if (previous.isEmpty() || running.isEmpty())
        return;
    {
        CFxSystemFilesImpl defaults; // provides the running version's user folders
        defaults.BuildDefaults();
    }
    const QString prevProfiles = GetVersionFolderPath(previous, QStringLiteral("Profiles"));
    const QString runProfiles = GetVersionFolderPath(running, QStringLiteral("Profiles"));
    const QString current = MigrateFixedProfile(prevProfiles, runProfiles);
    MigrateNamedProfiles(prevProfiles, runProfiles, current);
    MigrateCustomizationGroups(GetVersionFolderPath(previous, QStringLiteral("UI")),
                               GetVersionFolderPath(running, QStringLiteral("UI")));
    MigrateAliasFiles(GetVersionFolderPath(previous, QStringLiteral("Alias")),
                      GetVersionFolderPath(running, QStringLiteral("Alias")));
    MigrateWorkspaces(GetVersionFolderPath(previous, QStringLiteral("Workspace")),
                      GetVersionFolderPath(running, QStringLiteral("Workspace")));
}

// Moves the user's changes, not the whole file: the old profile is compared with its pristine
// copy, the differences go to patch.xml, and the patch is applied to the running version's file.
// If a default went from 5 to 8 and the user left it at 5, the result is 8; had the user set 6, it
// is 6.
QString CFxProfileManagerImpl::MigrateFixedProfile(const QString& previousFolder, const QString& runningFolder)
{
    const QString runFixed = Join(runningFolder, QStringLiteral("profile_fixed.xml"));
    const QString patch = Join(previousFolder, QStringLiteral("patch.xml"));
    QString current;
    {
        // CPROFILE is read before the patch is applied, so the returned name is the one installed
        // with the running version, not the user's.
        CFxSettingsImpl installed(1, runFixed, false);
        current = installed.GetString(QStringLiteral("variables"), QStringLiteral("CPROFILE"));
    }
    {
        CFxProfileImpl user(this, Join(previousFolder, QStringLiteral("profile_fixed.xml")), true);
        user.WriteChanges(Join(previousFolder, QStringLiteral("profile_fixed_copy.xml")), patch);
    }
    {
        CFxProfileImpl target(this, runFixed, true);
        target.ApplyChanges(patch);
    }
    // MigrateNamedProfiles uses the same patch file, so this one must not stay behind.
    QFile::remove(patch);
    return current;
}

// Goes over the previous version's folders, so a profile that only the running version has is left
// as it is. One patch.xml in the parent folder serves the profiles in turn and is removed after
// each, to keep one profile's changes from reaching the next.
void CFxProfileManagerImpl::MigrateNamedProfiles(const QString& previousFolder, const QString& runningFolder,
                                                 const QString& currentName)
{
    Q_UNUSED(currentName); // every profile present on both sides is patched, not only this one
    const QString patch = Join(previousFolder, QStringLiteral("patch.xml"));
    for (const QString& folder : SubFolders(previousFolder)) {
        const QString prev = Join(previousFolder, folder);
        const QString run = Join(runningFolder, folder);
        const QString runFile = Join(run, QStringLiteral("profile.xml"));
        if (QFile::exists(runFile)) {
            // A default profile of both versions: the user's changes go onto the new defaults.
            {
                CFxProfileImpl user(this, Join(prev, QStringLiteral("profile.xml")), false);
                user.WriteChanges(Join(prev, QStringLiteral("profile_copy.xml")), patch);
            }
            {
                CFxProfileImpl target(this, runFile, false);
                target.ApplyChanges(patch);
            }
            QFile::remove(patch);
        } else {
            // A profile the user made: copied whole, under its full folder name.
            QDir(runningFolder).mkpath(folder);
            // A partial copy is reported but not undone, and the loop goes on with the next
            // profile.
            const CopyTreeReport copied = CopyFolderTree(prev, run);
            if (!copied.skipped.isEmpty() || !copied.failed.isEmpty() || copied.stopped)
                CFxProfileLoadReport::Report(
                    QCoreApplication::translate("CFxProfileManagerImpl",
                                                "The profile folder %1 was copied in part: %2 entries left out (links, "
                                                "devices, folders too deep), %3 could not be copied%4.")
                        .arg(QDir::toNativeSeparators(prev))
                        .arg(copied.skipped.size())
                        .arg(copied.failed.size())
                        .arg(copied.stopped ? QCoreApplication::translate("CFxProfileManagerImpl", "; the copy stopped at its size bound")
                                            : QString()));
        }
    }
}

// The running file and the old pristine copy (.bak) decide what happens. With both, the changes
// are merged; with the running file alone, it stays as installed. With neither, the user's file is
// copied. With only the .bak, a workspace is copied too, while another file stays in the old
// folder.
void CFxProfileManagerImpl::MigrateCustomizationFiles(const QString& previousFolder, const QString& runningFolder,
                                                      bool workspace)
{
    if (!workspace) {
        // Only sub-folders that the running version has too are entered; the files of the others
        // stay behind. Workspace files are taken from the top folder alone.
        for (const QString& sub : SubFolders(previousFolder)) {
            const QString run = Join(QFileInfo(runningFolder).canonicalFilePath(), sub);
            if (QFileInfo(run).isDir())
                MigrateCustomizationFiles(QFileInfo(Join(previousFolder, sub)).canonicalFilePath(), run, false);
        }
    }
    for (const QString& file : XmlFiles(previousFolder)) {
        const QString prev = Join(previousFolder, file);
        const QString run = Join(runningFolder, file);
        const QString bak = BakOf(previousFolder, file);
        if (QFile::exists(run)) {
            if (QFile::exists(bak)) {
                QString error;
                // Three files take part: the user's file, its old default and the new default that
                // receives the changes. A failure is reported and the loop goes on with the next
                // file.
                CFxProfileCustomisation* ui = GetProfileCustomisation();
                if (ui && !ui->MigrateFile(prev, bak, run,
                                           Join(previousFolder, QFileInfo(file).completeBaseName() + QStringLiteral(".patch")),
                                           workspace, error))
                    CFxProfileLoadReport::Report(
                        QCoreApplication::translate("CFxProfileManagerImpl",
                                                    "Your changes in %1 were not carried to this version (the file is kept): %2")
                            .arg(QDir::toNativeSeparators(prev), error));
            }
        } else if (workspace || !QFile::exists(bak)) {
            // A file the user made (no pristine copy) reaches the new version unchanged.
            QFile::copy(prev, run);
        }
    }
}

// Alias files have a merge of their own, which needs the running file, the user's file and the old
// default. When just one of the running file and the .bak exists, nothing is done and the running
// folder stays as it is.
void CFxProfileManagerImpl::MigrateAliasFiles(const QString& previousFolder, const QString& runningFolder)
{
    for (const QString& sub : SubFolders(previousFolder)) {
        const QString run = Join(QFileInfo(runningFolder).canonicalFilePath(), sub);
        if (QFileInfo(run).isDir())
            MigrateAliasFiles(QFileInfo(Join(previousFolder, sub)).canonicalFilePath(), run);
    }
    for (const QString& file : XmlFiles(previousFolder)) {
        const QString prev = Join(previousFolder, file);
        const QString run = Join(runningFolder, file);
        const QString bak = BakOf(previousFolder, file);
        if (QFile::exists(run) && QFile::exists(bak))
            CFxProfileImpl::MergeAliasFile(run, prev, bak);
        else if (!QFile::exists(run) && !QFile::exists(bak))
            QFile::copy(prev, run);
    }
}
