#pragma once
// CFxAcadPreferences: the preferences of the automation model (org.vexil.Vexil.Preferences),
// the root that makes, holds and hands out the nine groups of the user's options. A group keeps
// no value and no pointer to the profile: every call looks up the current profile (its option
// groups, file locations and recent files), the application variables or the profile manager at
// the time of the call, so the same group objects follow a change of the current profile.
//
// A group's member fails with Failed and a sentence when its holder refuses: a value a variable's
// check refuses, an empty folder list read, a profile operation the profile manager turns down.
#include "CFxAutomationObject.h"

#include <memory>

class CFxAcadPreferencesGroup : public CFxAutomationObject
{
protected:
  CFxAcadPreferencesGroup(CFxDBusServer* server, const char* interfaceSuffix);
};

#define VX_PREFERENCES_GROUP(Name)                                                 \
  class CFxAcadPreferences##Name : public CFxAcadPreferencesGroup                  \
  {                                                                                \
  public:                                                                          \
    static constexpr const char* kInterface = "org.vexil.Vexil.Preferences" #Name; \
    explicit CFxAcadPreferences##Name(CFxDBusServer* server);                      \
  };
VX_PREFERENCES_GROUP(Files)
VX_PREFERENCES_GROUP(Display)
VX_PREFERENCES_GROUP(OpenSave)
VX_PREFERENCES_GROUP(Output)
VX_PREFERENCES_GROUP(System)
VX_PREFERENCES_GROUP(User)
VX_PREFERENCES_GROUP(Drafting)
VX_PREFERENCES_GROUP(Selection)
VX_PREFERENCES_GROUP(Profiles)
#undef VX_PREFERENCES_GROUP

class CFxAcadPreferences : public CFxAutomationObject
{
public:
  static constexpr const char* kInterface = "org.vexil.Vexil.Preferences";
  explicit CFxAcadPreferences(CFxDBusServer* server);
  ~CFxAcadPreferences() override;

private:
  // Makes the nine groups, in member order (the constructor's last step).
  void FinalConstruct();
  // Lets go of the groups in member order (the destructor's first step).
  void FinalRelease();

  // Made with the object, in this order, and held while it lives.
  std::unique_ptr<CFxAcadPreferencesFiles> m_files;
  std::unique_ptr<CFxAcadPreferencesDisplay> m_display;
  std::unique_ptr<CFxAcadPreferencesOpenSave> m_openSave;
  std::unique_ptr<CFxAcadPreferencesOutput> m_output;
  std::unique_ptr<CFxAcadPreferencesSystem> m_system;
  std::unique_ptr<CFxAcadPreferencesUser> m_user;
  std::unique_ptr<CFxAcadPreferencesDrafting> m_drafting;
  std::unique_ptr<CFxAcadPreferencesSelection> m_selection;
  std::unique_ptr<CFxAcadPreferencesProfiles> m_profiles;
};
