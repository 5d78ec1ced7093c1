#pragma once
// What profiles need of the user-interface customisation: window layouts kept in a profile's
// settings, the panels' hidden mode, re-realising the interface from another customisation
// file, and the override documents that carry a user's changes to customisation and workspace
// files onto new default files. The customisation side implements it and registers it
// (SetProfileCustomisation); without one, none of this happens.
#include <QString>

class CFxSettingsImpl;

class CFxProfileCustomisation
{
public:
    virtual ~CFxProfileCustomisation() = default;
    // Reads the window layouts kept under menuFile and restores the window layout.
    virtual void ReadWindowLayouts(const CFxSettingsImpl* settings, const QString& menuFile) = 0;
    // Stores the window layout and writes the layouts under menuFile.
    virtual void WriteWindowLayouts(CFxSettingsImpl* settings, const QString& menuFile) = 0;
    virtual void SetPanelsHidden(bool hidden) = 0;
    // Re-realises menus, tool bars and window layout from the current customisation file.
    virtual void ApplyCustomization(bool reload) = 0;
    // Applies the differences of userFile against its pristine copy to runningFile, through
    // the override document patchFile (deleted afterwards). workspace: workspace files.
    virtual bool MigrateFile(const QString& userFile, const QString& pristineFile, const QString& runningFile,
                             const QString& patchFile, bool workspace) = 0;
};

void SetProfileCustomisation(CFxProfileCustomisation* customisation);
CFxProfileCustomisation* GetProfileCustomisation();
