#pragma once
// The VSTA integration's three process-wide objects. The integration object asks for the macro
// component when it is made; this platform has no registry of such components, so the request
// fails, the object keeps no component and every operation answers as it does without one.
#include "CFxVSTA.h"

class CFxVSTAImpl : public CFxVSTA
{
public:
  CFxVSTAImpl();

  bool IsLoaded() override { return m_loaded; }
  CFxVSTASetup* GetSetup() override;
  CFxVSTAHookup* GetHookup() override;
  bool IsAvailable() override { return m_component; }
  bool IsInstalled() override;
  // What the menus and tool bars ask: the same as IsAvailable.
  bool IsComponentLoaded() { return IsAvailable(); }

  void SetLoaded(bool loaded) { m_loaded = loaded; }

private:
  bool m_loaded = false;
  bool m_component = false;   // never made on this platform
};

class CFxVSTASetupImpl : public CFxVSTASetup
{
public:
  bool SetContext(const CFxString* hostId) override;
  bool SetupHost(bool force) override;
  bool BuildShortcutPaths() override;
  bool CreateShortcuts() override;
  bool CleanShortcuts() override;
};

class CFxVSTAHookupImpl : public CFxVSTAHookup
{
public:
  bool Load(OdRxObject* application, const CFxString& hostId) override;
  void Unload() override;
  std::int32_t GetMacros(std::vector<CFxString>* names, int* count) override;
  void ExecuteMacro(const CFxString& name) override;
  void EditMacro(const CFxString& name) override;
  void DeleteMacro(const CFxString& name) override;
  IEmitter* StartMacroRecording(const CFxString& name) override;
  void StopMacroRecording(IEmitter* emitter) override;
  std::int32_t GenerateNewMacroName(CFxString* name) override;
  void SetRecordState(int state) override { m_recordState = state; }
  int GetRecordState() override { return m_recordState; }

private:
  int m_recordState = 0;
};

// Makes each of the three objects that does not exist yet; a second call does nothing.
void CreateFxVSTA();
// Unloads a loaded macro environment and deletes the three objects.
void DeleteFxVSTA();
// The integration object, the three made first when needed.
CFxVSTA* GetFxVSTA();
// Whether the integration object exists (without making it).
bool HasFxVSTA();
