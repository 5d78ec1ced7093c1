#pragma once
// CFxApplications: the loader of the applications (add-on libraries, extension modules and
// LISP files) listed in the current profile. The command subsystem implements it; the service
// object hands it out.
#include "CFxString.h"

#include <vector>

class CFxAppInfo;
class CFxDocument;

class CFxApplications
{
public:
  virtual ~CFxApplications() = default;
  // The records whose reasons hold STARTUP, in list order.
  virtual void GetStartupApplications(std::vector<CFxAppInfo*>& records) = 0;
  // The extension modules that are loaded, in list order.
  virtual void GetModuleApplications(std::vector<CFxAppInfo*>& records) = 0;
  // Loads a file for the document (a record is added, with reasons COMMAND, when the file is
  // not listed) and returns its record.
  virtual CFxAppInfo* LoadApplication(CFxDocument* document, const CFxString& file) = 0;
  // False when the file is not listed or does not unload.
  virtual bool UnloadApplication(CFxDocument* document, const CFxString& file) = 0;
  virtual CFxAppInfo* FindApplication(const CFxString& fileOrModuleName) = 0;
  virtual CFxAppInfo* AddApplication(const CFxString& file) = 0;
  virtual void RemoveApplication(CFxAppInfo* record) = 0;
  virtual int GetCount() const = 0;
  virtual CFxAppInfo* GetAt(int index) const = 0;
  // Removes every record whose reasons share a bit with the mask.
  virtual void RemoveApplications(int reasonMask) = 0;
  virtual CFxString GetFileFilter() const = 0;
  virtual CFxString GetDefaultExtension() const = 0;
  virtual CFxString GetFileDescription(const CFxString& path) const = 0;
  // Enables loading and loads every listed start-up application.
  virtual void LoadStartupApplications() = 0;
  // Unloads every listed application, last loaded first, and disables loading.
  virtual void UnloadAllApplications() = 0;
};
