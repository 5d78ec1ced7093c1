#pragma once
// The file locations of a profile: the stored keys of the table, the two locations kept in
// application variables, and two operations that hold no value.
#include "CFxString.h"
#include "CFxSystemFilesTable.h"

#include <vector>

class CFxSystemFiles
{
public:
    virtual ~CFxSystemFiles() = default;
    FX_SYSTEM_FILES(FX_SYSFILE_DECLARE)
    // Automatic-save folder (SAVEFILEPATH) and folder for temporary reference copies (XLOADPATH).
    virtual CFxString GetAutoSavePath() const = 0;
    virtual void SetAutoSavePath(const CFxString& value) = 0;
    virtual CFxString GetTempXrefPath() const = 0;
    virtual void SetTempXrefPath(const CFxString& value) = 0;
    // Project file path: not kept (empty; setting it does nothing).
    virtual CFxString GetProjectFilePath() const = 0;
    virtual void SetProjectFilePath(const CFxString& value) = 0;
    virtual CFxString GetApplicationFilePath() const = 0;
    // The versioned per-user data folder.
    virtual CFxString GetUserDataRoot() const = 0;
};
