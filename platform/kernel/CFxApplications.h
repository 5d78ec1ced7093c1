#pragma once
// CFxApplications: the loader of the applications (add-on libraries and LISP files) listed in
// the current profile. The command subsystem implements it; the service object hands it out.
class CFxApplications
{
public:
  virtual ~CFxApplications() = default;
  // Enables loading and loads every listed start-up application.
  virtual void LoadStartupApplications() = 0;
  // Unloads every listed application, last loaded first, and disables loading.
  virtual void UnloadAllApplications() = 0;
};
