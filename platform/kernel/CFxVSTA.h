#pragma once
// The VSTA macro integration as the rest of the program sees it: the integration object, its
// set-up and its hook-up. They drive an external macro component; where the component cannot
// be made (as on this platform, which has no component registry) the program runs without
// macros: IsAvailable is false and every operation that would reach the component does
// nothing and reports that nothing was done.
#include <cstdint>
#include <vector>

#include "CFxString.h"

class OdRxObject;

// Hands the statements of a macro being recorded to the component.
class IEmitter
{
public:
  virtual ~IEmitter() = default;
  virtual void Emit(const std::vector<CFxString>& statements) = 0;
};

class CFxVSTASetup
{
public:
  virtual ~CFxVSTASetup() = default;
  // Each is true only when the component did what was asked.
  virtual bool SetContext(const CFxString* hostId) = 0;
  virtual bool SetupHost(bool force) = 0;
  virtual bool BuildShortcutPaths() = 0;
  virtual bool CreateShortcuts() = 0;
  virtual bool CleanShortcuts() = 0;
};

class CFxVSTAHookup
{
public:
  virtual ~CFxVSTAHookup() = default;
  // Loads the macro environment for the application object; true once it is loaded.
  virtual bool Load(OdRxObject* application, const CFxString& hostId) = 0;
  virtual void Unload() = 0;
  // The names of the existing macros; an HRESULT, S_OK (0) with names and count untouched
  // when there is no component.
  virtual std::int32_t GetMacros(std::vector<CFxString>* names, int* count) = 0;
  virtual void ExecuteMacro(const CFxString& name) = 0;
  virtual void EditMacro(const CFxString& name) = 0;
  // Asks the user first; nothing happens without a component.
  virtual void DeleteMacro(const CFxString& name) = 0;
  // The emitter of a new recording (hand it back to StopMacroRecording), null when nothing is
  // recorded.
  virtual IEmitter* StartMacroRecording(const CFxString& name) = 0;
  // Ends the recording; the emitter is destroyed.
  virtual void StopMacroRecording(IEmitter* emitter) = 0;
  // An HRESULT; the name is untouched without a component.
  virtual std::int32_t GenerateNewMacroName(CFxString* name) = 0;
  virtual void SetRecordState(int state) = 0;
  virtual int GetRecordState() = 0;
};

class CFxVSTA
{
public:
  virtual ~CFxVSTA() = default;
  // Whether the macro environment has been loaded.
  virtual bool IsLoaded() = 0;
  virtual CFxVSTASetup* GetSetup() = 0;
  virtual CFxVSTAHookup* GetHookup() = 0;
  // Whether the component exists: menus, tool bars and add-ons offer macros only then.
  virtual bool IsAvailable() = 0;
  // Whether the component is installed on the system.
  virtual bool IsInstalled() = 0;
};
