/*
 * Walks from the system services through the profile manager to the current profile and its parts,
 * testing for null at each step. Nothing is cached, so a call after a profile switch gets the new
 * profile's objects.
 */
#include "CFxCurrentProfile.h"

#include "CFxPreferences.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxSystemServices.h"

namespace CFxCurrentProfile {
CFxProfile* Profile()
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
  return profiles ? profiles->GetCurrentProfile() : nullptr;
}

CFxPreferences* Preferences()
{
  CFxProfile* profile = Profile();
  return profile ? profile->GetPreferences() : nullptr;
}

CFxPreferencesDisplay* Display()
{
  CFxPreferences* preferences = Preferences();
  return preferences ? preferences->GetDisplay() : nullptr;
}

CFxSettings* Settings()
{
  CFxProfile* profile = Profile();
  return profile ? profile->GetSettings() : nullptr;
}
}  // namespace CFxCurrentProfile
