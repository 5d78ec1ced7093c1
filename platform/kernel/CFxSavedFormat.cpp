/*
 * Chooses the version for saving as DXF. The profile's save-as type wins when it names a DXF
 * version, then the drawing's file data, then the engine's current version, and the result is
 * clamped last.
 */
#include "CFxSavedFormat.h"

#include "CFxDatabase.h"
#include "CFxFileData.h"
#include "CFxPreferences.h"
#include "CFxPreferencesOpenSave.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxSystemServices.h"
#include "OdDbDatabase.h"

#include <algorithm>

namespace {

CFxPreferencesOpenSave* openSaveOptions()
{
  // Any missing link in this chain gives null, and DxfVersion then goes by the drawing alone.
  CFxSystemServices* services = GetFxSystemServices();
  CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
  CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
  CFxPreferences* preferences = profile ? profile->GetPreferences() : nullptr;
  return preferences ? preferences->GetOpenSave() : nullptr;
}

} // namespace

int CFxSavedFormat::DxfVersionOfSaveAsType(int type)
{
  switch (type) {
  case -5: return 11;
  case -4: return 13;
  case 1: return OdDb::vAC12;
  case 5: return 19;
  case 9: return OdDb::vAC14;
  case 13: return OdDb::vAC15;
  case 25: return OdDb::vAC18;
  case 37: return OdDb::vAC21;
  default: return 0;
  }
}

int CFxSavedFormat::DxfVersion(CFxDatabase* db)
{
  CFxFileData* data = db ? db->GetFileData() : nullptr;
  int version = data ? data->GetDwgVersion() : 0;
  // A type that maps to 0 does not override the drawing's version.
  if (CFxPreferencesOpenSave* options = openSaveOptions())
    if (const int profileVersion = DxfVersionOfSaveAsType(options->GetSaveAsType()))
      version = profileVersion;
  if (version <= 0)
    version = OdDb::kDHL_CURRENT;
  // Older versions are raised, not refused: save-as type 1 names vAC12 and yields vAC15.
  return std::clamp(version, int(OdDb::vAC15), int(OdDb::vAC24));
}
