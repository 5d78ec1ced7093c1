#pragma once
// CFxDialogFolders: the folder a file dialog of a given kind starts in, and the folder of the
// file the user last chose there. The folders are remembered in the application-level
// variables LASTOPENFOLDER and its siblings (saved with the profile); save dialogs also
// remember, for this run only, the folder of the last save.
#include "CFxString.h"

class CFxSystemServices;
class CFxFileData;
class CFxRegistryVariables;

class CFxDialogFolders
{
public:
  // Dialog kinds.
  enum Kind { kOpen = 0, kAttach = 1, kInsert = 2, kShape = 3, kScript = 4, kLisp = 5, kSave = 6 };

  explicit CFxDialogFolders(CFxSystemServices& services) : m_services(services) {}

  // Leaves folder untouched for an unknown kind, and for kSave without file data.
  void GetDialogFolder(int kind, CFxString& folder, const CFxFileData* fileData);
  // Remembers the folder of the chosen path; an empty path clears the kind's variable. A
  // value the variable refuses raises the engine's error.
  void SetDialogFolder(int kind, const CFxString& chosenPath);

  CFxString RememberedSaveFolder() const { return m_saveFolder; }

private:
  CFxRegistryVariables* Variables();

  CFxSystemServices& m_services;
  CFxString m_saveFolder;
};
