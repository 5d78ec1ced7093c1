/*
 * Keeps two plain profile pointers, which the test assigns directly or, for the current one,
 * through SetCurrentProfile, and hands them back on request. The other operations ignore their
 * arguments and return 0 or null, if anything.
 */
#pragma once
#include "CFxProfileManager.h"

// A profile manager that only knows its current profile and, when a test gives one, its fixed profile.
class VxFakeProfileManager : public CFxProfileManager
{
public:
  int GetProfileNames(std::vector<CFxString>&) const override { return 0; }
  int ExportProfile(const CFxString&, const CFxString&) override { return 0; }
  int ImportProfile(const CFxString&, const CFxString&, const CFxString&, bool) override { return 0; }
  int DeleteProfile(const CFxString&) override { return 0; }
  int ResetProfile(const CFxString&) override { return 0; }
  int SetCurrentProfileByName(const CFxString&) override { return 0; }
  CFxProfile* GetCurrentProfile() const override { return current; }
  CFxProfile* GetFixedProfile() const override { return fixed; }
  // Null even for the name of the current or fixed profile, because no lookup takes place.
  CFxProfile* FindProfile(const CFxString&) const override { return nullptr; }
  int CopyProfile(const CFxString&, const CFxString&, const CFxString&) override { return 0; }
  int RenameProfile(const CFxString&, const CFxString&, const CFxString&) override { return 0; }
  int SaveProfile(const CFxString&) override { return 0; }
  void AddReactor(CFxProfileManagerReactor*) override {}
  void RemoveReactor(CFxProfileManagerReactor*) override {}
  // Null is accepted and leaves no current profile. No reactor hears of the change, as AddReactor
  // keeps none.
  int SetCurrentProfile(CFxProfile* profile) override
  {
    current = profile;
    return 0;
  }
  void Init() override {}
  void SaveAll() override {}

  // Neither pointer is owned; the test must keep the profiles alive while they are set here.
  CFxProfile* current = nullptr;
  CFxProfile* fixed = nullptr;
};
