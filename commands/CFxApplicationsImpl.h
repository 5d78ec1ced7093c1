#pragma once
// CFxApplicationsImpl: the application list of the current profile and its loader. It stores
// the list under "/Applications" of the profile's settings and reads it back when a profile
// becomes current, adds the extension modules named in "startup.rx", loads the start-up suite
// (extension modules once the program has started; LISP files and add-on libraries into each
// document when it starts; everything into every open document when the profile changes),
// loads and unloads single files on request, and unloads a document's files when it goes.
#include "CFxApplications.h"
#include "CFxDocumentManagerReactor.h"
#include "CFxProfileManagerReactor.h"

#include <functional>
#include <memory>
#include <vector>

class CFxAppInfoImpl;
class CFxSettings;
class OdDbDatabase;

class CFxApplicationsImpl : public CFxApplications,
                            public CFxProfileManagerReactor,
                            public CFxDocumentManagerReactor
{
public:
  static constexpr const char* kGroup = "/Applications";

  CFxApplicationsImpl();
  ~CFxApplicationsImpl() override;

  // CFxApplications
  void GetStartupApplications(std::vector<CFxAppInfo*>& records) override;
  void GetModuleApplications(std::vector<CFxAppInfo*>& records) override;
  CFxAppInfo* LoadApplication(CFxDocument* document, const CFxString& file) override;
  bool UnloadApplication(CFxDocument* document, const CFxString& file) override;
  CFxAppInfo* FindApplication(const CFxString& fileOrModuleName) override;
  CFxAppInfo* AddApplication(const CFxString& file) override;
  void RemoveApplication(CFxAppInfo* record) override;
  int GetCount() const override { return int(m_records.size()); }
  CFxAppInfo* GetAt(int index) const override;
  void RemoveApplications(int reasonMask) override;
  CFxString GetFileFilter() const override;
  CFxString GetDefaultExtension() const override;
  CFxString GetFileDescription(const CFxString& path) const override;
  void LoadStartupApplications() override;
  void UnloadAllApplications() override;
  bool IsLoadingEnabled() const { return m_loadingEnabled; }

  // Profile events.
  void CurrentProfileWillChange(const CFxString& name);
  void CurrentProfileChanged(const CFxString& name);
  void CurrentProfileWillReload(const CFxString& name);
  void CurrentProfileReloaded(const CFxString& name);
  void CurrentProfileSaving(const CFxString& name, CFxSettings* settings);
  void CurrentProfileLoading(const CFxString& name, CFxSettings* settings);
  // The profile manager's events of the current profile, by the reactor's names.
  void profileDeactivated(const CFxString& name) override { CurrentProfileWillChange(name); }
  void profileActivated(const CFxString& name) override { CurrentProfileChanged(name); }
  void profileResetStarting(const CFxString& name) override { CurrentProfileWillReload(name); }
  void profileResetFinished(const CFxString& name) override { CurrentProfileReloaded(name); }
  void profileSaving(const CFxString& name, CFxSettings* settings) override { CurrentProfileSaving(name, settings); }
  void profileLoading(const CFxString& name, CFxSettings* settings) override { CurrentProfileLoading(name, settings); }

  // Document events.
  void DocumentToBeDestroyed(CFxDocument* document) override;
  void DocumentDestroyed(CFxDocument* document, const CFxString& fileName) override;

  // Loads or unloads, for the document (or none), every record whose type shares a bit with
  // the type mask and whose reasons share a bit with the reason mask; unloading walks the list
  // from its end. Nothing happens while loading is disabled.
  void LoadApplications(CFxDocument* document, int typeMask, int reasonMask);
  void UnloadApplications(CFxDocument* document, int typeMask, int reasonMask);
  void WriteApplications(CFxSettings* settings, const CFxString& group) const;
  void ReadApplications(CFxSettings* settings, const CFxString& group);
  // Adds the extension modules listed in the support file "startup.rx".
  void ReadStartupModules(OdDbDatabase* database);
  // Loads the ".mnl" LISP file beside each loaded customisation file.
  void LoadMenuLispFiles(CFxDocument* document);
  // Completes a document's start: its start-up LISP files and add-on libraries, the extension
  // modules with reason LOAD, the drawing's LSPALOAD file, the start-up script (with the first
  // document only) and the ".mnl" files.
  void LoadDocumentStartupFiles(CFxDocument* document);
  // Where the start-up script of the program's command line is kept (asked for when the first
  // document starts, so that it is resolved then); it is emptied once it was sent.
  void SetStartupScript(std::function<CFxString*()> script) { m_startupScript = std::move(script); }

  // The LISP text that loads a file: the path is written as a LISP string, its backslashes
  // and double quotes escaped.
  static CFxString LoadExpression(const CFxString& path);

private:
  std::vector<std::unique_ptr<CFxAppInfoImpl>> m_records;
  bool m_loadingEnabled = false;
  std::function<CFxString*()> m_startupScript;
};
