/*
 * Builds the classes by pasting macro names together. A table calls the macro it is given with the
 * Key, Type, Default, Written and Acts of an option; Type then selects the FIELD, OUT and IN
 * macros, and Acts the FX_PREF_IMPL_ macro that makes the accessors. Each class expands its table
 * twice, once for members and once for fields, so the two cannot drift apart. A setter passes its
 * value through IN, and a getter passes the field through OUT.
 */
#pragma once
// The option groups of a profile, made from the tables of CFxPreferencesTable.h: one field
// per option (booleans and 16-bit options kept as 32-bit integers), its getter and setter,
// and the group's reader and writer. The display group, whose setters act on the user
// interface, is CFxPreferencesDisplayImpl.
#include "CFxPreferencesDrafting.h"
#include "CFxPreferencesEnterpoint.h"
#include "CFxPreferencesHatch.h"
#include "CFxPreferencesMatrixToolbar.h"
#include "CFxPreferencesOpenSave.h"
#include "CFxPreferencesOutput.h"
#include "CFxPreferencesPackAndGo.h"
#include "CFxPreferencesPlotSettings.h"
#include "CFxPreferencesSelection.h"
#include "CFxPreferencesSystem.h"
#include "CFxPreferencesUser.h"

#include <QString>

class CFxSettingsImpl;

// The storage type for each Type word. A new Type needs its line here and among the OUT and IN
// macros, or the pasted name does not exist and the class fails to compile.
#define FX_PREF_FIELD_BOOL int
#define FX_PREF_FIELD_INT int
#define FX_PREF_FIELD_INT16 int
#define FX_PREF_FIELD_DOUBLE double
#define FX_PREF_FIELD_INT64 qint64
#define FX_PREF_FIELD_STRING QString

// Any value but 0 reads as true, while the IN macro stores just 1 or 0.
#define FX_PREF_OUT_BOOL(f) ((f) != 0)
#define FX_PREF_OUT_INT(f) (f)
// Only the low 16 bits come out: a field of -1 reads as 65535, and one of 65537 as 1.
#define FX_PREF_OUT_INT16(f) static_cast<unsigned short>((f) & 0xFFFF)
#define FX_PREF_OUT_DOUBLE(f) (f)
#define FX_PREF_OUT_INT64(f) static_cast<long long>(f)
#define FX_PREF_OUT_STRING(f) CFxString(f)

#define FX_PREF_IN_BOOL(v) ((v) ? 1 : 0)
#define FX_PREF_IN_INT(v) (v)
#define FX_PREF_IN_INT16(v) static_cast<int>(v)
#define FX_PREF_IN_DOUBLE(v) (v)
#define FX_PREF_IN_INT64(v) static_cast<qint64>(v)
#define FX_PREF_IN_STRING(v) (v).toQString()

#define FX_PREF_IMPL_PLAIN(Key, Type) \
    FX_PREF_GET_##Type Get##Key() const override { return FX_PREF_OUT_##Type(m_##Key); } \
    void Set##Key(const FX_PREF_GET_##Type& value) override { m_##Key = FX_PREF_IN_##Type(value); }
// The setter is only declared: the class must define it in its source file, as the display group
// does.
#define FX_PREF_IMPL_ACTS(Key, Type) \
    FX_PREF_GET_##Type Get##Key() const override { return FX_PREF_OUT_##Type(m_##Key); } \
    void Set##Key(const FX_PREF_GET_##Type& value) override;
#define FX_PREF_MEMBERS(Key, Type, Default, Written, Acts) FX_PREF_IMPL_##Acts(Key, Type)
// The braces start a field at zero or as an empty string. Default is not used here, so a table's
// default has to come from elsewhere, such as a constructor.
#define FX_PREF_FIELDS(Key, Type, Default, Written, Acts) FX_PREF_FIELD_##Type m_##Key{};

// A group class: ImplName over Interface with the options of TABLE.
#define FX_PREF_GROUP(ImplName, Interface, TABLE) \
    class ImplName : public Interface \
    { \
    public: \
        TABLE(FX_PREF_MEMBERS) \
        void ReadFromSettings(const CFxSettingsImpl* settings); \
        void WriteToSettings(CFxSettingsImpl* settings) const; \
    private: \
        TABLE(FX_PREF_FIELDS) \
    };

FX_PREF_GROUP(CFxPreferencesSelectionImpl, CFxPreferencesSelection, FX_PREFS_SELECTION)
FX_PREF_GROUP(CFxPreferencesDraftingImpl, CFxPreferencesDrafting, FX_PREFS_DRAFTING)
FX_PREF_GROUP(CFxPreferencesEnterpointImpl, CFxPreferencesEnterpoint, FX_PREFS_ENTERPOINT)
FX_PREF_GROUP(CFxPreferencesMatrixToolbarImpl, CFxPreferencesMatrixToolbar, FX_PREFS_MATRIXTOOLBAR)
FX_PREF_GROUP(CFxPreferencesHatchImpl, CFxPreferencesHatch, FX_PREFS_HATCH)
FX_PREF_GROUP(CFxPreferencesPackAndGoImpl, CFxPreferencesPackAndGo, FX_PREFS_PACKANDGO)
FX_PREF_GROUP(CFxPreferencesOutputImpl, CFxPreferencesOutput, FX_PREFS_OUTPUT)
FX_PREF_GROUP(CFxPreferencesSystemImpl, CFxPreferencesSystem, FX_PREFS_SYSTEM)
FX_PREF_GROUP(CFxPreferencesUserImpl, CFxPreferencesUser, FX_PREFS_USER)
FX_PREF_GROUP(CFxPreferencesOpenSaveImpl, CFxPreferencesOpenSave, FX_PREFS_OPENSAVE)

// The two plot-settings groups share their options and differ in their settings group.
class CFxPreferencesPlotSettingsImplBase : public CFxPreferencesPlotSettings
{
public:
    // Only the pointer is kept, so the text must outlive the object; the two classes below pass
    // string literals.
    explicit CFxPreferencesPlotSettingsImplBase(const char* group) : m_group(group) {}
    FX_PREFS_PLOTSETTINGS(FX_PREF_MEMBERS)
    void ReadFromSettings(const CFxSettingsImpl* settings);
    void WriteToSettings(CFxSettingsImpl* settings) const;

private:
    const char* m_group;
    FX_PREFS_PLOTSETTINGS(FX_PREF_FIELDS)
};

class CFxModelSpacePreferencesPlotSettingsImpl : public CFxPreferencesPlotSettingsImplBase
{
public:
    CFxModelSpacePreferencesPlotSettingsImpl() : CFxPreferencesPlotSettingsImplBase("preferences_plotsettings_model") {}
};

class CFxPaperSpacePreferencesPlotSettingsImpl : public CFxPreferencesPlotSettingsImplBase
{
public:
    CFxPaperSpacePreferencesPlotSettingsImpl() : CFxPreferencesPlotSettingsImplBase("preferences_plotsettings_paper") {}
};
