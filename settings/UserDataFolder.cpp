/*
 * Finds the per-user data folder of the installed or previous version and copies folder trees.
 * GetUserDataFolder takes the version texts from the source given to SetUserDataVersionSource, so
 * that call has to come before a versioned folder is asked for. CopyFolderTree goes on past
 * entries it cannot copy and names them in its report; only the entry and byte bounds end it
 * early.
 */
#include "UserDataFolder.h"

#include "CFxNewFile.h"
#include "CFxUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <vector>

namespace {
// Not owned: the source has to outlive its use here or be replaced by null.
const UserDataVersionSource* g_versions = nullptr;
QString g_appDirOverride;
} // namespace

const SystemFolderRow SystemFolderNames[13] = {
    {"Support/", "../Default Files/Support/", true, false},
    {"UI/", "../Default Files/UI/", true, false},
    {"Fonts/", "../Fonts/", false, false},
    {"Print Styles/", "../Default Files/Print Styles/", true, true},
    {"RichLine Styles/", "../Default Files/RichLine Styles/", true, true},
    {"Linestyles/", "../Default Files/Linestyles/", true, true},
    {"", "../Help/", false, false},
    {"", "Vexil_Temp/", false, false},
    {"", "Vexil_autosave/", false, false},
    {"Alias/", "../Default Files/Alias/", true, false},
    {"Workspace/", "../Default Files/Workspace/", true, false},
    {"Template/", "../Default Files/Template/", true, true},
    {"Print Settings/", "../Default Files/Print Settings/", true, false},
};

void SetUserDataVersionSource(const UserDataVersionSource* source) { g_versions = source; }
const UserDataVersionSource* GetUserDataVersionSource() { return g_versions; }

QString ApplicationDirPath()
{
    return g_appDirOverride.isEmpty() ? CFxUtils::applicationDirPath().toQString() : g_appDirOverride;
}

void SetApplicationDirPathOverride(const QString& path) { g_appDirOverride = path; }


QString DefaultFilesFolder()
{
    // cleanPath resolves the ".." as text: "/opt/app/bin" gives "/opt/app/Default Files".
    return QDir::cleanPath(ApplicationDirPath() + QStringLiteral("/../Default Files"));
}

QString GetUserDataFolder(int kind, bool versioned, bool create, bool usePreviousVersion)
{
    if (kind != 0)
        return {};
    const QString app = QCoreApplication::applicationName();
    // The folder of the per-user INI file Qt uses for an organisation named after the program.
    const QSettings ini(QSettings::IniFormat, QSettings::UserScope, app, QString());
    // Only the directory holding the INI file matters; the data folder is a sub-folder there,
    // named after the program.
    const QString base = QFileInfo(ini.fileName()).absolutePath();
    QDir baseDir(base);
    if (create && !baseDir.exists(app)) {
        QDir().mkpath(base);
        baseDir.mkdir(app);
    }
    const QString folder = QDir::toNativeSeparators(base + QLatin1Char('/') + app);
    if (!versioned)
        return folder;
    // Without a version source this stays empty, and so does the result. The previous version
    // replaces the installed one only when its text is not empty.
    QString sub = g_versions ? g_versions->GetVersion() : QString();
    if (usePreviousVersion && g_versions && !g_versions->GetPreviousUserVersion().isEmpty())
        sub = g_versions->GetPreviousUserVersion();
    if (sub.isEmpty())
        return {};
    QDir dir(folder);
    if (dir.exists(sub) || (create && dir.mkdir(sub)))
        return QDir::toNativeSeparators(folder + QLatin1Char('/') + sub);
    return {};
}

QString ProxyConfigFilePath()
{
    const QString folder = GetUserDataFolder(0, true, true, false);
    if (folder.isEmpty())
        return QString();
    return QDir::toNativeSeparators(QDir::cleanPath(folder)) + QDir::separator() + QStringLiteral("ProxyServerConfig.xml");
}

CopyTreeReport CopyFolderTree(const QString& source, const QString& target, const CopyTreeLimits& limits)
{
    // Walked with an explicit stack, links never followed: a link is skipped and named in the
    // report, so a loop of links or a link to a large tree elsewhere costs nothing.
    CopyTreeReport report;
    struct Pending {
        QString source, target;
        int depth;
    };
    std::vector<Pending> stack{{source, target, 0}};
    qint64 entries = 0;
    QDir().mkpath(target);
    // System makes the listing include broken links, devices, pipes and sockets, which would
    // otherwise be missing from the report.
    const QDir::Filters all = QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot;
    while (!stack.empty()) {
        // A copy, because pop_back destroys the element and the pushes below may move the others.
        const Pending at = stack.back();
        stack.pop_back();
        const QFileInfoList list = QDir(at.source).entryInfoList(all, QDir::Name);
        for (const QFileInfo& entry : list) {
            // The full name: "a.b" stays "a.b" and a sub-folder named ".x" keeps its name.
            const QString name = entry.fileName();
            if (name.isEmpty())
                continue;
            // Counted before the entry is examined, so skipped and already present ones count too.
            // With the default limit the 100001st entry stops the walk; what was copied before
            // stays in the target.
            if (++entries > limits.maxEntries) {
                report.stopped = true;
                return report;
            }
            const QString from = at.source + QLatin1Char('/') + name;
            const QString dest = QDir::toNativeSeparators(at.target + QLatin1Char('/') + name);
            // Tested first because isDir and isFile answer for the target of a link.
            if (entry.isSymLink()) {
                report.skipped << QDir::toNativeSeparators(from);
            } else if (entry.isDir()) {
                // The source has depth 0, so by default a folder at depth 32 is still copied and
                // one at depth 33 is skipped with its contents.
                if (at.depth + 1 > limits.maxDepth) {
                    report.skipped << QDir::toNativeSeparators(from);
                    continue;
                }
                QDir(at.target).mkpath(name);
                stack.push_back({from, dest, at.depth + 1});
            } else if (entry.isFile()) {
                // exists follows links and is false for a broken one; isSymLink makes sure such a
                // link in the target is left alone too.
                if (QFileInfo::exists(dest) || QFileInfo(dest).isSymLink())
                    continue;
                // Added before the copy, so the total also holds files that fail to copy and the
                // one that passes the bound.
                report.bytes += entry.size();
                if (report.bytes > limits.maxBytes) {
                    report.stopped = true;
                    return report;
                }
                if (!CFxNewFile::copy(from, dest))
                    report.failed << QDir::toNativeSeparators(from);
            } else {
                report.skipped << QDir::toNativeSeparators(from); // a device, pipe or socket
            }
        }
    }
    return report;
}
