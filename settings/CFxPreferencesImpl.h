#pragma once
// The thirteen option groups of a profile, read and written in member order.
#include "CFxPreferences.h"
#include "CFxPreferencesDisplayImpl.h"
#include "CFxPreferencesGroupImpl.h"

class CFxSettingsImpl;

class CFxPreferencesImpl : public CFxPreferences
{
public:
    CFxPreferencesDisplayImpl* GetDisplay() override { return &m_display; }
    CFxPreferencesDrafting* GetDrafting() override { return &m_drafting; }
    CFxPreferencesOpenSave* GetOpenSave() override { return &m_openSave; }
    CFxPreferencesOutput* GetOutput() override { return &m_output; }
    // The plot settings of the active drawing's current layout: the model-space group for the
    // model tab (and when no drawing is active), else the paper-space group.
    CFxPreferencesPlotSettings* GetPlotSettings() override;
    CFxPreferencesSelection* GetSelection() override { return &m_selection; }
    CFxPreferencesSystemImpl* GetSystem() override { return &m_system; }
    CFxPreferencesUser* GetUser() override { return &m_user; }
    CFxPreferencesEnterpoint* GetEnterpoint() override { return &m_enterpoint; }
    CFxPreferencesMatrixToolbar* GetMatrixToolbar() override { return &m_matrixToolbar; }
    CFxPreferencesHatch* GetHatch() override { return &m_hatch; }
    CFxPreferencesPackAndGo* GetPackAndGo() override { return &m_packAndGo; }
    CFxPreferencesPlotSettings* GetModelSpacePlotSettings() { return &m_plotModel; }
    CFxPreferencesPlotSettings* GetPaperSpacePlotSettings() { return &m_plotPaper; }

    void ReadFromSettings(const CFxSettingsImpl* settings);
    void WriteToSettings(CFxSettingsImpl* settings) const;

private:
    CFxPreferencesDisplayImpl m_display;
    CFxPreferencesDraftingImpl m_drafting;
    CFxPreferencesOpenSaveImpl m_openSave;
    CFxPreferencesOutputImpl m_output;
    CFxModelSpacePreferencesPlotSettingsImpl m_plotModel;
    CFxPaperSpacePreferencesPlotSettingsImpl m_plotPaper;
    CFxPreferencesSelectionImpl m_selection;
    CFxPreferencesSystemImpl m_system;
    CFxPreferencesUserImpl m_user;
    CFxPreferencesEnterpointImpl m_enterpoint;
    CFxPreferencesMatrixToolbarImpl m_matrixToolbar;
    CFxPreferencesHatchImpl m_hatch;
    CFxPreferencesPackAndGoImpl m_packAndGo;
};
