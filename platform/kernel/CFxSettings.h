#pragma once
// A settings store: groups of typed values bound to one settings file. Group paths and keys
// are separated by "/" and matched without regard to case.
#include "CFxString.h"

#include <vector>

class CFxSettings
{
public:
    virtual ~CFxSettings() = default;
    virtual bool HasGroup(const CFxString& group) const = 0;
    // True when the group holds a value under the key (a child group does not count).
    virtual bool Contains(const CFxString& group, const CFxString& key) const = 0;
    virtual std::vector<CFxString> GetGroups(const CFxString& group) const = 0;
    virtual std::vector<CFxString> GetKeys(const CFxString& group) const = 0;
    // 1 int, 2 64-bit integer, 3 double, 4 string, 5 byte array, 0 other or missing.
    virtual int GetValueType(const CFxString& group, const CFxString& key) const = 0;
    // Removes group/key with everything below it; with one of them empty, the other alone.
    virtual void Remove(const CFxString& group, const CFxString& key) = 0;
    virtual void RemoveGroup(const CFxString& group) = 0;
    virtual bool IsEmpty() const = 0;
    virtual bool HasChildGroup(const CFxString& group, const CFxString& name) const = 0;
};
