#include "CFxPreferencesImpl.h"

namespace {
std::function<bool()>& PaperLayoutQuery()
{
    static std::function<bool()> query;
    return query;
}
} // namespace

void CFxPreferencesImpl::SetPaperLayoutQuery(std::function<bool()> query) { PaperLayoutQuery() = std::move(query); }

CFxPreferencesPlotSettings* CFxPreferencesImpl::GetPlotSettings()
{
    const auto& query = PaperLayoutQuery();
    return query && query() ? static_cast<CFxPreferencesPlotSettings*>(&m_plotPaper) : &m_plotModel;
}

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
