#pragma once
// A settings store: groups of typed values bound to one settings file. Group paths and keys
// are separated by "/" and matched without regard to case.
#include "CFxString.h"

#include <vector>

class OdResBuf;
template <class T> class OdSmartPtr;
typedef OdSmartPtr<OdResBuf> OdResBufPtr;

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
    // The value as a new result buffer; a missing value by the expected kind (numbering of
    // GetValueType): a zero of that kind, or a buffer of code 5000 for another kind.
    virtual OdResBufPtr GetResBufValue(const CFxString& group, const CFxString& key, int expectedKind) const = 0;
    // Stores the value of the buffer's first item (text, integers, reals, binary data); stores
    // nothing for a null buffer or another kind of value.
    virtual void SetResBufValue(const CFxString& group, const CFxString& key, OdResBufPtr value) = 0;
    // Removes group/key with everything below it; with one of them empty, the other alone.
    virtual void Remove(const CFxString& group, const CFxString& key) = 0;
    virtual void RemoveGroup(const CFxString& group) = 0;
    virtual bool IsEmpty() const = 0;
    virtual bool HasChildGroup(const CFxString& group, const CFxString& name) const = 0;
};
