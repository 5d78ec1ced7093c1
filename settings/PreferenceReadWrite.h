#pragma once
// The reading rule and the writers shared by every option group: an option takes its stored
// value when the store's group holds its key, else its default.
#include "CFxSettingsImpl.h"

#define FX_PREF_DEFAULT_BOOL(d) ((d) ? 1 : 0)
#define FX_PREF_DEFAULT_INT(d) (d)
#define FX_PREF_DEFAULT_INT16(d) static_cast<int>(d)
#define FX_PREF_DEFAULT_DOUBLE(d) (d)
#define FX_PREF_DEFAULT_INT64(d) static_cast<qint64>(d)
#define FX_PREF_DEFAULT_STRING(d) QStringLiteral(d)

#define FX_PREF_LOAD_BOOL(s, g, k) (s)->GetInt(g, k)
#define FX_PREF_LOAD_INT(s, g, k) (s)->GetInt(g, k)
#define FX_PREF_LOAD_INT16(s, g, k) (s)->GetInt(g, k)
#define FX_PREF_LOAD_DOUBLE(s, g, k) (s)->GetDouble(g, k)
#define FX_PREF_LOAD_INT64(s, g, k) (s)->GetInt64(g, k)
#define FX_PREF_LOAD_STRING(s, g, k) (s)->GetString(g, k)

#define FX_PREF_STORE_BOOL(s, g, k, f) (s)->SetInt(g, k, f)
#define FX_PREF_STORE_INT(s, g, k, f) (s)->SetInt(g, k, f)
#define FX_PREF_STORE_INT16(s, g, k, f) (s)->SetInt(g, k, f)
#define FX_PREF_STORE_DOUBLE(s, g, k, f) (s)->SetValue(g, k, f)
#define FX_PREF_STORE_INT64(s, g, k, f) (s)->SetUInt64(g, k, static_cast<quint64>(f))
#define FX_PREF_STORE_STRING(s, g, k, f) (s)->SetString(g, k, f)

// Inside a reader: settings, group and has (the store holds the group) are in scope.
#define FX_PREF_READ(Key, Type, Default, Written, Acts) \
    m_##Key = (has && settings->Contains(group, QStringLiteral(#Key))) \
                  ? FX_PREF_LOAD_##Type(settings, group, QStringLiteral(#Key)) \
                  : FX_PREF_DEFAULT_##Type(Default);
#define FX_PREF_WRITE(Key, Type, Default, Written, Acts) \
    if (Written) \
        FX_PREF_STORE_##Type(settings, group, QStringLiteral(#Key), m_##Key);

#define FX_PREF_READ_WRITE(ImplName, GroupName, TABLE) \
    void ImplName::ReadFromSettings(const CFxSettingsImpl* settings) \
    { \
        const QString group = GroupName; \
        const bool has = settings->HasGroup(group); \
        TABLE(FX_PREF_READ) \
    } \
    void ImplName::WriteToSettings(CFxSettingsImpl* settings) const \
    { \
        const QString group = GroupName; \
        TABLE(FX_PREF_WRITE) \
    }
