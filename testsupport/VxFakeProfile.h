#pragma once
#include "CFxProfile.h"

// A profile of the test's making: name, file locations, option groups and recent files as given.
class VxFakeProfile : public CFxProfile
{
public:
  CFxString GetName() const override { return name; }
  CFxString GetDescription() const override { return CFxString(); }
  CFxSettings* GetSettings() override { return nullptr; }
  CFxProfileStorage* GetStorage(bool) override { return nullptr; }
  CFxSystemFiles* GetSystemFiles() override { return files; }
  CFxRecentFiles* GetRecentFiles() override { return recent; }
  CFxString GetAliasCommand(const CFxString& text) const override { return text; }
  void LoadAliases() override {}
  CFxPreferences* GetPreferences() override { return preferences; }

  CFxString name;
  CFxSystemFiles* files = nullptr;
  CFxPreferences* preferences = nullptr;
  CFxRecentFiles* recent = nullptr;
};
