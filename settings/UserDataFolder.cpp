#include "UserDataFolder.h"

#include "CFxUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {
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
    return QDir::cleanPath(ApplicationDirPath() + QStringLiteral("/../Default Files"));
}

QString GetUserDataFolder(int kind, bool versioned, bool create, bool usePreviousVersion)
{
    if (kind != 0)
        return {};
    const QString app = QCoreApplication::applicationName();
    // The folder of the per-user INI file Qt uses for an organisation named after the program.
    const QSettings ini(QSettings::IniFormat, QSettings::UserScope, app, QString());
    const QString base = QFileInfo(ini.fileName()).absolutePath();
    QDir baseDir(base);
    if (create && !baseDir.exists(app)) {
        QDir().mkpath(base);
        baseDir.mkdir(app);
    }
    const QString folder = QDir::toNativeSeparators(base + QLatin1Char('/') + app);
    if (!versioned)
        return folder;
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

void CopyFolderTree(const QString& source, const QString& target)
{
    const QDir src(source);
    const QFileInfoList dirs = src.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& sub : dirs) {
        // The full name: "a.b" stays "a.b" and a sub-folder named ".x" keeps its name.
        const QString name = sub.fileName();
        if (name.isEmpty())
            continue;
        QDir(target).mkpath(name);
        CopyFolderTree(sub.canonicalFilePath(),
                       QDir::toNativeSeparators(QFileInfo(target).canonicalFilePath() + QLatin1Char('/') + name));
    }
    const QFileInfoList files = src.entryInfoList(QDir::Files, QDir::Unsorted);
    for (const QFileInfo& f : files) {
        const QString dest = QDir::toNativeSeparators(target + QLatin1Char('/') + f.fileName());
        if (!QFileInfo::exists(dest))
            QFile::copy(f.absoluteFilePath(), dest);
    }
}
