#pragma once
// What the settings need of the application-level variables kept by the host services: their
// persistence in a profile's group "variables" and the few values the file locations use.
// The host services implement it and register it (SetRegistryVariables); the settings never
// reach into the host services otherwise.
#include <QString>

class CFxSettingsImpl;

class CFxRegistryVariables
{
public:
    virtual ~CFxRegistryVariables() = default;
    // Reads every persisted variable from the group "variables" (built-in default when absent).
    virtual void LoadRegistryVariables(CFxSettingsImpl* settings) = 0;
    // Writes every persisted variable into the group "variables".
    virtual void SaveRegistryVariables(CFxSettingsImpl* settings) = 0;
    // Text value of a variable by name (SAVEFILEPATH, XLOADPATH, MYDOCUMENTSPREFIX, FCTEMPLATE).
    virtual QString GetText(const QString& name) const = 0;
    // Sets a text variable through its own check (which may throw the engine's error).
    virtual void SetText(const QString& name, const QString& value) = 0;
    // The value of LANGUAGE.
    virtual long GetLanguage() const = 0;
};

void SetRegistryVariables(CFxRegistryVariables* variables);
CFxRegistryVariables* GetRegistryVariables();
