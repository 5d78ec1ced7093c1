/*
 * Gives the option groups other than display their readers and writers, by handing class, settings
 * group and option table to one macro. The plot-settings line passes m_group instead of a literal,
 * so a single body serves both model and paper space.
 */
#include "CFxPreferencesGroupImpl.h"

#include "PreferenceReadWrite.h"

// The string names the settings group; under a changed name, values saved earlier would not be
// found.
FX_PREF_READ_WRITE(CFxPreferencesSelectionImpl, QStringLiteral("preferences_selection"), FX_PREFS_SELECTION)
FX_PREF_READ_WRITE(CFxPreferencesDraftingImpl, QStringLiteral("preferences_drafting"), FX_PREFS_DRAFTING)
FX_PREF_READ_WRITE(CFxPreferencesEnterpointImpl, QStringLiteral("preferences_enterpoint"), FX_PREFS_ENTERPOINT)
FX_PREF_READ_WRITE(CFxPreferencesMatrixToolbarImpl, QStringLiteral("preferences_matrixtoolbar"), FX_PREFS_MATRIXTOOLBAR)
FX_PREF_READ_WRITE(CFxPreferencesHatchImpl, QStringLiteral("preferences_hatch"), FX_PREFS_HATCH)
FX_PREF_READ_WRITE(CFxPreferencesPackAndGoImpl, QStringLiteral("preferences_packandgo"), FX_PREFS_PACKANDGO)
FX_PREF_READ_WRITE(CFxPreferencesOutputImpl, QStringLiteral("preferences_output"), FX_PREFS_OUTPUT)
FX_PREF_READ_WRITE(CFxPreferencesSystemImpl, QStringLiteral("preferences_system"), FX_PREFS_SYSTEM)
FX_PREF_READ_WRITE(CFxPreferencesUserImpl, QStringLiteral("preferences_user"), FX_PREFS_USER)
FX_PREF_READ_WRITE(CFxPreferencesOpenSaveImpl, QStringLiteral("preferences_opensave"), FX_PREFS_OPENSAVE)
FX_PREF_READ_WRITE(CFxPreferencesPlotSettingsImplBase, QString::fromLatin1(m_group), FX_PREFS_PLOTSETTINGS)
