#pragma once
// The list of recently opened or saved drawings, newest first.
#include "CFxString.h"

#include <vector>

class CFxRecentFiles
{
public:
    virtual ~CFxRecentFiles() = default;
    virtual void Clear() = 0;
    virtual void AddFile(const CFxString& path) = 0;
    virtual std::vector<CFxString> GetFiles() const = 0;
};
