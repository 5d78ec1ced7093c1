/*
 * Chooses between the two plot-settings groups, and hands one settings object to the option groups
 * in turn for reading or writing. GetPlotSettings looks at the active drawing anew on each call,
 * so its answer can differ after a switch of drawing or layout.
 */
#include "CFxPreferencesImpl.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "OdDbLayout.h"
#include "OdError.h"

CFxPreferencesPlotSettings* CFxPreferencesImpl::GetPlotSettings()
{
    // The group of the active drawing's current layout. Without a drawing, or with a current
    // layout that cannot be opened as a layout, the model-space group serves.
    CFxDocument* document = ACTIVE_DOCUMENT();
    CFxDatabase* database = document ? document->GetFxDatabase() : nullptr;
    if (!database)
        return &m_plotModel;
    // An OdError while the layout is opened is swallowed here, and the return at the end then
    // gives the model-space group. An object of another class makes cast give null, with the same
    // result.
    try {
        OdDbLayoutPtr layout = OdDbLayout::cast(database->currentLayoutId().openObject(OdDb::kForRead));
        if (!layout.isNull() && !layout->modelType())
            return &m_plotPaper;
    } catch (const OdError&) {
    }
    return &m_plotModel;
}

// A new group needs a line here and in WriteToSettings: missing here, its saved values would not
// come back; missing there, its changes would not be saved.
void CFxPreferencesImpl::ReadFromSettings(const CFxSettingsImpl* settings)
{
    m_display.ReadFromSettings(settings);
    m_drafting.ReadFromSettings(settings);
    m_openSave.ReadFromSettings(settings);
    m_output.ReadFromSettings(settings);
    m_plotModel.ReadFromSettings(settings);
    m_plotPaper.ReadFromSettings(settings);
    m_selection.ReadFromSettings(settings);
    m_system.ReadFromSettings(settings);
    m_user.ReadFromSettings(settings);
    m_enterpoint.ReadFromSettings(settings);
    m_matrixToolbar.ReadFromSettings(settings);
    m_hatch.ReadFromSettings(settings);
    m_packAndGo.ReadFromSettings(settings);
}

void CFxPreferencesImpl::WriteToSettings(CFxSettingsImpl* settings) const
{
    m_display.WriteToSettings(settings);
    m_drafting.WriteToSettings(settings);
    m_openSave.WriteToSettings(settings);
    m_output.WriteToSettings(settings);
    m_plotModel.WriteToSettings(settings);
    m_plotPaper.WriteToSettings(settings);
    m_selection.WriteToSettings(settings);
    m_system.WriteToSettings(settings);
    m_user.WriteToSettings(settings);
    m_enterpoint.WriteToSettings(settings);
    m_matrixToolbar.WriteToSettings(settings);
    m_hatch.WriteToSettings(settings);
    m_packAndGo.WriteToSettings(settings);
}
