#pragma once
// What profiles need of the user-interface customisation: window layouts kept in a profile's
// settings, the panels' hidden mode, re-realising the interface from another customisation
// file, and the override documents that carry a user's changes to customisation and workspace
// files onto new default files. The customisation manager implements it and registers it
// (SetProfileCustomisation) while it exists; without one, none of this happens.
#include <QString>

class CFxSettings;

class CFxProfileCustomisation
{
public:
    virtual ~CFxProfileCustomisation() = default;
    // Reads the window layouts kept under menuFile (and the general ones) into the manager.
    virtual void ReadWindowLayouts(const CFxSettings* settings, const QString& menuFile) = 0;
    // Stores the window layout and writes the layouts under menuFile and as the general ones.
    virtual void WriteWindowLayouts(CFxSettings* settings, const QString& menuFile) = 0;
    // The clean screen on (tool bars and panels put away) or off (the layout given back).
    virtual void SetPanelsHidden(bool hidden) = 0;
    // Re-realises menus, tool bars and window layout from the current customisation file.
    virtual void ApplyCustomization(bool reload) = 0;
    // Carries the differences of userFile against its pristine copy onto runningFile, through
    // the override document patchFile (deleted afterwards). workspace: workspace files. False,
    // with why in error, when nothing was carried (runningFile then stays as it was).
    virtual bool MigrateFile(const QString& userFile, const QString& pristineFile, const QString& runningFile,
                             const QString& patchFile, bool workspace, QString& error) = 0;
};

// The registered customisation (null when none); the manager registers itself and takes its
// registration back when it goes.
void SetProfileCustomisation(CFxProfileCustomisation* customisation);
CFxProfileCustomisation* GetProfileCustomisation();
