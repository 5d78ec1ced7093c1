#pragma once
// A current profile with options of the test's own: the test's service object hands it out
// while this lives, and the profile manager it had before afterwards.
#include "CFxPreferencesImpl.h"
#include "CFxSystemServicesFake.h"
#include "VxFakeProfile.h"
#include "VxFakeProfileManager.h"

class VxFakeCurrentProfile
{
public:
  explicit VxFakeCurrentProfile(CFxSystemServicesFake& services) : m_services(services), m_before(services.profiles)
  {
    profile.preferences = &preferences;
    profiles.current = &profile;
    services.profiles = &profiles;
  }
  ~VxFakeCurrentProfile() { m_services.profiles = m_before; }
  VxFakeCurrentProfile(const VxFakeCurrentProfile&) = delete;
  VxFakeCurrentProfile& operator=(const VxFakeCurrentProfile&) = delete;

  CFxPreferencesImpl preferences;
  VxFakeProfile profile;
  VxFakeProfileManager profiles;

private:
  CFxSystemServicesFake& m_services;
  CFxProfileManager* m_before;
};
