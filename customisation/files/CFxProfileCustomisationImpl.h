#pragma once
// CFxProfileCustomisationImpl: the customisation manager's side of profiles: window layouts in
// a profile's settings, hiding the panels, re-realising, and carrying a user's changed group
// and workspace files onto the new version's defaults (profile migration).
#include "CFxProfileCustomisation.h"

class CFxUIImpl;

class CFxProfileCustomisationImpl : public CFxProfileCustomisation
{
public:
  explicit CFxProfileCustomisationImpl(CFxUIImpl& manager) : m_manager(manager) {}

  void ReadWindowLayouts(const CFxSettings* settings, const QString& menuFile) override;
  void WriteWindowLayouts(CFxSettings* settings, const QString& menuFile) override;
  void SetPanelsHidden(bool hidden) override;
  void ApplyCustomization(bool reload) override;
  bool MigrateFile(const QString& userFile, const QString& pristineFile, const QString& runningFile,
                   const QString& patchFile, bool workspace, QString& error) override;

  // A group file: the user's file and its pristine copy give the override document, which is
  // applied to the running file and then deleted. Each of the three files must read whole; a
  // running file is first given its own pristine copy when it has none.
  static bool MigrateGroupFile(const QString& userFile, const QString& pristineFile, const QString& runningFile,
                               const QString& patchFile, QString& error);
  static bool MigrateWorkspaceFile(const QString& userFile, const QString& pristineFile, const QString& runningFile,
                                   const QString& patchFile, QString& error);

private:
  CFxUIImpl& m_manager;
};
