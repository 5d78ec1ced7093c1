#pragma once
// The profile manager: the fixed profile, the named profiles and the current one.
// Result codes: 0 done; 4 not in the list / no such profile (switch); 5 no such profile
// (export); 48 a file could not be opened; 51 empty file name; 359 no such profile;
// 363 would delete or overwrite the current profile; 366 deleting or copying files failed.
#include "CFxString.h"

#include <vector>

class CFxProfile;
class CFxProfileManagerReactor;

class CFxProfileManager
{
public:
    enum Result {
        eOk = 0,
        eNotInList = 4,
        eExportNoProfile = 5,
        eFileOpenFailed = 48,
        eEmptyFileName = 51,
        eNoSuchProfile = 359,
        eCurrentProfile = 363,
        eFilesFailed = 366,
    };

    virtual ~CFxProfileManager() = default;
    virtual int GetProfileNames(std::vector<CFxString>& names) const = 0;
    virtual int ExportProfile(const CFxString& name, const CFxString& file) = 0;
    virtual int ImportProfile(const CFxString& name, const CFxString& file, const CFxString& description,
                              bool includePathInfo) = 0;
    virtual int DeleteProfile(const CFxString& name) = 0;
    virtual int ResetProfile(const CFxString& name) = 0;
    virtual int SetCurrentProfileByName(const CFxString& name) = 0;
    virtual CFxProfile* GetCurrentProfile() const = 0;
    virtual CFxProfile* GetFixedProfile() const = 0;
    virtual CFxProfile* FindProfile(const CFxString& name) const = 0;
    virtual int CopyProfile(const CFxString& newName, const CFxString& sourceName, const CFxString& description) = 0;
    virtual int RenameProfile(const CFxString& newName, const CFxString& oldName, const CFxString& description) = 0;
    virtual int SaveProfile(const CFxString& name) = 0;
    virtual void AddReactor(CFxProfileManagerReactor* reactor) = 0;
    virtual void RemoveReactor(CFxProfileManagerReactor* reactor) = 0;
    virtual int SetCurrentProfile(CFxProfile* profile) = 0;
    virtual void Init() = 0;
    virtual void SaveAll() = 0;
};
