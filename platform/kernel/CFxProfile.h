#pragma once
// One profile: its settings store, option groups, file locations, aliases and (for the
// fixed profile) the recent-files list.
#include "CFxString.h"

class CFxSettings;
class CFxProfileStorage;
class CFxSystemFiles;
class CFxRecentFiles;
class CFxPreferences;

class CFxProfile
{
public:
    virtual ~CFxProfile() = default;
    virtual CFxString GetName() const = 0;
    virtual CFxString GetDescription() const = 0;
    virtual CFxSettings* GetSettings() = 0;
    virtual CFxProfileStorage* GetStorage(bool create) = 0;
    virtual CFxSystemFiles* GetSystemFiles() = 0;
    // The fixed profile's list; null for every named profile.
    virtual CFxRecentFiles* GetRecentFiles() = 0;
    // The command an alias stands for, or the text unchanged.
    virtual CFxString GetAliasCommand(const CFxString& text) const = 0;
    virtual void LoadAliases() = 0;
    virtual CFxPreferences* GetPreferences() = 0;
    // The name of the customisation's current workspace, kept with the profile; empty when
    // none (a profile that keeps none always answers empty).
    virtual CFxString GetCurrentWorkspaceName() const { return CFxString(); }
    virtual void SetCurrentWorkspaceName(const CFxString&) {}
};
