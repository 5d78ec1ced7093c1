#pragma once
// The per-user data folder with one sub-folder per installed version, the table of user
// folders with their default sources below "../Default Files/", and the folder-tree copy
// that fills them.
#include <QString>
#include <QStringList>

// Where the version texts come from (the profile manager).
class UserDataVersionSource
{
public:
    virtual ~UserDataVersionSource() = default;
    virtual QString GetVersion() const = 0;
    virtual QString GetPreviousUserVersion() const = 0;
};
void SetUserDataVersionSource(const UserDataVersionSource* source);
const UserDataVersionSource* GetUserDataVersionSource();

// The folder of the running program (overridable for a sandboxed installation).
QString ApplicationDirPath();
void SetApplicationDirPathOverride(const QString& path);
// "../Default Files/" beside the program, cleaned, without trailing separator.
QString DefaultFilesFolder();

// kind 0: the per-user data folder, optionally its sub-folder of the installed version (or
// of the previous user version); empty text for another kind or a version folder that does
// not exist and was not created.
QString GetUserDataFolder(int kind, bool versioned, bool create, bool usePreviousVersion);
// The proxy configuration file "ProxyServerConfig.xml" in the versioned per-user data folder,
// with native separators; empty when there is no such folder.
QString ProxyConfigFilePath();

// The bounds of a folder copy: nesting below the source, entries seen and bytes copied.
struct CopyTreeLimits {
    int maxDepth = 32;
    qint64 maxEntries = 100000;
    qint64 maxBytes = qint64(1) << 30;
};
// What a folder copy left out: symbolic links, devices, pipes and folders past the depth bound
// (skipped), files that could not be copied (failed), and whether a bound stopped it.
struct CopyTreeReport {
    QStringList skipped, failed;
    qint64 bytes = 0;
    bool stopped = false;
};

// Copies the tree of source into target without following symbolic links; files already in
// target stay unchanged.
CopyTreeReport CopyFolderTree(const QString& source, const QString& target, const CopyTreeLimits& limits = {});

struct SystemFolderRow {
    const char* userFolder;
    const char* defaultSource;
    bool copied;
    bool previousVersion;
};
// The 13 user folders with their default sources, relative to the versioned per-user data
// folder and to the program's folder.
extern const SystemFolderRow SystemFolderNames[13];
