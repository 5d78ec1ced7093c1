#pragma once
// The profile manager: the fixed profile, the named profiles (one folder each below
// "Profiles" of the versioned per-user data folder) and the current one; start-up, switching,
// copying, renaming, deleting, resetting, import, export and saving at shutdown, with the
// notifications of its reactors and the migration of a user's data to a new version.
#include "CFxProfileManager.h"
#include "UserDataFolder.h"

#include <QString>
#include <memory>
#include <vector>

class CFxProfileImpl;
class CFxSettingsImpl;

class CFxProfileManagerImpl : public CFxProfileManager, public UserDataVersionSource
{
public:
    CFxProfileManagerImpl();
    ~CFxProfileManagerImpl() override;

    // The manager the program runs with (the last one constructed and not yet destroyed).
    static CFxProfileManagerImpl* Instance();

    int GetProfileNames(std::vector<CFxString>& names) const override;
    int ExportProfile(const CFxString& name, const CFxString& file) override;
    int ImportProfile(const CFxString& name, const CFxString& file, const CFxString& description,
                      bool includePathInfo) override;
    int DeleteProfile(const CFxString& name) override;
    int ResetProfile(const CFxString& name) override;
    int SetCurrentProfileByName(const CFxString& name) override;
    CFxProfile* GetCurrentProfile() const override;
    CFxProfile* GetFixedProfile() const override;
    CFxProfile* FindProfile(const CFxString& name) const override;
    int CopyProfile(const CFxString& newName, const CFxString& sourceName, const CFxString& description) override;
    int RenameProfile(const CFxString& newName, const CFxString& oldName, const CFxString& description) override;
    int SaveProfile(const CFxString& name) override;
    void AddReactor(CFxProfileManagerReactor* reactor) override;
    void RemoveReactor(CFxProfileManagerReactor* reactor) override;
    int SetCurrentProfile(CFxProfile* profile) override;
    void Init() override;
    void SaveAll() override;

    QString GetVersion() const override { return m_version; }
    QString GetPreviousUserVersion() const override { return m_previousUserVersion; }
    void SetPreviousUserVersion(const QString& version) { m_previousUserVersion = version; }
    void SetVersion(const QString& version) { m_version = version; }
    CFxProfileImpl* GetFixedProfileImpl() const { return m_fixed.get(); }
    CFxProfileImpl* GetCurrentProfileImpl() const { return m_current; }
    // The profile name given by the start-up switch "p" (empty: none).
    void SetStartupProfileName(const QString& name) { m_startupProfile = name; }

    // The translated display text of the unnamed profile's literal name, and back.
    static QString UnnamedProfileName();
    static QString DisplayName(const QString& name);
    QString NormalizeProfileName(const QString& name) const;
    int NotifyReactors(int event, const QString& name, CFxSettingsImpl* settings);

    // Migration between versions.
    bool DetectPreviousVersion(QString& newest);
    static bool IsNewerVersion(const QString& a, const QString& b);
    static QString GetVersionFolderPath(const QString& version, const QString& subFolder);
    static bool HasFixedProfileCopy(const QString& version);
    void PrepareDefaultProfiles(const QString& profilesFolder);
    void MigrateUserData(const QString& previous, const QString& running);
    QString MigrateFixedProfile(const QString& previousFolder, const QString& runningFolder);
    void MigrateNamedProfiles(const QString& previousFolder, const QString& runningFolder, const QString& currentName);
    // The user's customisation files (sub-folders too) and workspace files: each changed one
    // is carried onto the new default of its name through an override document; one the user
    // made is copied.
    void MigrateCustomizationGroups(const QString& previousFolder, const QString& runningFolder)
    {
        MigrateCustomizationFiles(previousFolder, runningFolder, false);
    }
    void MigrateWorkspaces(const QString& previousFolder, const QString& runningFolder)
    {
        MigrateCustomizationFiles(previousFolder, runningFolder, true);
    }
    void MigrateCustomizationFiles(const QString& previousFolder, const QString& runningFolder, bool workspace);
    void MigrateAliasFiles(const QString& previousFolder, const QString& runningFolder);

private:
    CFxProfileImpl* Find(const QString& name) const;
    CFxSettingsImpl* SaveOne(CFxProfileImpl* profile);
    void LoadOne(CFxProfileImpl* profile);
    bool RemoveProfileFromList(CFxProfileImpl* profile);
    static QStringList ProfileFolders(const QString& folder);

    std::unique_ptr<CFxProfileImpl> m_fixed;
    std::vector<std::unique_ptr<CFxProfileImpl>> m_profiles;
    CFxProfileImpl* m_current = nullptr;
    std::vector<CFxProfileManagerReactor*> m_reactors;
    QString m_version;
    QString m_previousUserVersion;
    QString m_startupProfile;
};
