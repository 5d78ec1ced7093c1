#pragma once
// One profile: its settings file and working copy, option groups, file locations, command
// aliases and, for the fixed profile, the recent-files list and the names of the named
// profiles by folder.
#include "CFxPreferencesImpl.h"
#include "CFxProfile.h"
#include "CFxRecentFilesImpl.h"
#include "CFxSettingsImpl.h"
#include "CFxSystemFilesImpl.h"

#include <QMap>
#include <memory>

class CFxProfileManagerImpl;
class CFxProfileStorageImpl;

class CFxProfileImpl : public CFxProfile
{
public:
    // text: empty, a profile folder name, or the path of an existing settings file.
    CFxProfileImpl(CFxProfileManagerImpl* manager, const QString& text, bool fixed);
    ~CFxProfileImpl() override;

    CFxString GetName() const override { return m_name; }
    CFxString GetDescription() const override { return m_description; }
    CFxSettingsImpl* GetSettings() override { return m_settings.get(); }
    CFxProfileStorage* GetStorage(bool create) override;
    CFxSystemFilesImpl* GetSystemFiles() override { return &m_files; }
    CFxRecentFiles* GetRecentFiles() override { return m_fixed ? &m_recent : nullptr; }
    CFxString GetAliasCommand(const CFxString& text) const override;
    void LoadAliases() override;
    CFxPreferencesImpl* GetPreferences() override { return &m_preferences; }

    bool IsFixed() const { return m_fixed; }
    CFxSettingsImpl* GetWorkingCopy() { return m_copy.get(); }
    CFxRecentFilesImpl* GetRecentFilesImpl() { return &m_recent; }
    // Names the profile and binds its stores to its folder: the folder it has when only the
    // letter case of the name changes, else the folder made from the name.
    void SetName(const QString& name);
    // Names the profile and binds its stores to the given folder of "Profiles".
    void BindFolder(const QString& name, const QString& folder);
    QString GetFolder() const { return m_folder; }
    void SetDescription(const QString& text) { m_description = text; }
    QString GetWorkspaceName() const { return m_workspace; }
    void SetWorkspaceName(const QString& name) { m_workspace = name; }
    CFxString GetCurrentWorkspaceName() const override { return m_workspace; }
    void SetCurrentWorkspaceName(const CFxString& name) override { m_workspace = name.toQString(); }
    bool GetIncludePathInfo() const { return m_includePathInfo; }
    void SetIncludePathInfo(bool include) { m_includePathInfo = include; }

    CFxSettingsImpl* LoadSettings();
    // Writes the profile into its settings file (and the working copy when it has none yet)
    // and writes the file.
    CFxSettingsImpl* Save();
    // Save's two halves, for a caller that lets others add to the store in between and then
    // writes the file once: the profile's values put into the store (the working copy made
    // when missing), and the store written, a failure reported to the user.
    CFxSettingsImpl* Store();
    bool Flush();
    bool SaveCopy();
    // Takes the other profile's values (its "variables" group copied store to store).
    bool CopyFrom(CFxProfileImpl& other);
    bool Reset();
    bool DeleteFiles();
    int ReadFrom(CFxSettingsImpl* settings);
    void WriteTo(CFxSettingsImpl* settings);

    QString GetProfileDisplayName(const QString& folder) const;
    void SetProfileDisplayName(const QString& folder, const QString& name);
    void RemoveProfileDisplayName(const QString& folder);

    // Migration: the user's changes of this profile's file against base, into changeFile;
    // the changes of changeFile applied to this profile's file.
    bool WriteChanges(const QString& baseFile, const QString& changeFile);
    bool ApplyChanges(const QString& changeFile);

    // Adds the aliases of one alias file to map (upper case) and makes its pristine copy.
    static void ReadAliasFile(const QString& path, QMap<QString, QString>& map);
    // Three-way merge of alias files: the user's additions, changes and removals against the
    // pristine file, applied to the running file.
    static bool MergeAliasFile(const QString& runningFile, const QString& userFile, const QString& pristineFile);
    const QMap<QString, QString>& Aliases() const { return m_aliases; }

private:
    bool IsCurrent() const;
    QString MenuFile() const { return m_files.GetMenuFile().toQString(); }

    CFxProfileManagerImpl* m_manager;
    QString m_name;
    QString m_folder;
    QString m_description;
    bool m_includePathInfo = true;
    QString m_workspace;
    std::unique_ptr<CFxSettingsImpl> m_settings;
    bool m_damageReported = false; // a profile file that could not be read is reported once
    std::unique_ptr<CFxSettingsImpl> m_copy;
    std::unique_ptr<CFxProfileStorageImpl> m_storage;
    CFxSystemFilesImpl m_files;
    CFxPreferencesImpl m_preferences;
    CFxRecentFilesImpl m_recent;
    bool m_fixed;
    QMap<QString, QString> m_aliases;
    QMap<QString, QString> m_displayNames;
};
