/*
 * Wires a chain from a system services object through a profile manager, a profile and its
 * preferences down to the public display member, and installs those services globally. Code that
 * looks up the current profile's display options therefore reads what the test sets on that
 * member. The destructor puts the earlier services pointer back, so nested instances must end in
 * reverse order of creation.
 */
#pragma once
// The display options of a current profile of the test's: every option of the display group at
// its default, set as the test likes, handed out through the test's service object (the
// profile's other option groups are absent) while this lives.
#include "CFxPreferences.h"
#include "CFxPreferencesDisplay.h"
#include "CFxSystemServicesFake.h"
#include "VxFakeProfile.h"
#include "VxFakeProfileManager.h"

// Key is pasted into the names, so a row Foo yields m_Foo, GetFoo and SetFoo. Written and Acts are
// ignored: setting an option only changes the member.
#define VX_FAKE_DISPLAY_OPTION(Key, Type, Default, Written, Acts) \
  FX_PREF_GET_##Type m_##Key = FX_PREF_GET_##Type(Default); \
  FX_PREF_GET_##Type Get##Key() const override { return m_##Key; } \
  void Set##Key(const FX_PREF_GET_##Type& value) override { m_##Key = value; }

class VxFakeDisplayOptions
{
public:
  class Display : public CFxPreferencesDisplay
  {
  public:
    FX_PREFS_DISPLAY(VX_FAKE_DISPLAY_OPTION)
  };

  // The earlier services pointer is saved before anything is replaced, and the new one is
  // installed last, once the chain behind it is complete.
  VxFakeDisplayOptions() : m_before(GetFxSystemServices())
  {
    profile.preferences = &preferences;
    profiles.current = &profile;
    services.profiles = &profiles;
    SetFxSystemServices(&services);
  }
  ~VxFakeDisplayOptions() { SetFxSystemServices(m_before); }
  // A copy would point into the original's members and restore the services pointer a second time.
  VxFakeDisplayOptions(const VxFakeDisplayOptions&) = delete;
  VxFakeDisplayOptions& operator=(const VxFakeDisplayOptions&) = delete;

  Display display;

private:
  class Preferences : public CFxPreferences
  {
  public:
    explicit Preferences(Display* display) : m_display(display) {}
    CFxPreferencesDisplay* GetDisplay() override { return m_display; }
    CFxPreferencesDrafting* GetDrafting() override { return nullptr; }
    CFxPreferencesOpenSave* GetOpenSave() override { return nullptr; }
    CFxPreferencesOutput* GetOutput() override { return nullptr; }
    CFxPreferencesPlotSettings* GetPlotSettings() override { return nullptr; }
    CFxPreferencesSelection* GetSelection() override { return nullptr; }
    CFxPreferencesSystem* GetSystem() override { return nullptr; }
    CFxPreferencesUser* GetUser() override { return nullptr; }
    CFxPreferencesEnterpoint* GetEnterpoint() override { return nullptr; }
    CFxPreferencesMatrixToolbar* GetMatrixToolbar() override { return nullptr; }
    CFxPreferencesHatch* GetHatch() override { return nullptr; }
    CFxPreferencesPackAndGo* GetPackAndGo() override { return nullptr; }

  private:
    Display* m_display;
  };

  CFxSystemServices* m_before;
  // Keeps only the address of display, which is declared earlier and so is built before this and
  // destroyed after it.
  Preferences preferences{ &display };
  VxFakeProfile profile;
  VxFakeProfileManager profiles;
  CFxSystemServicesFake services;
};
