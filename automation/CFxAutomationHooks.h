#pragma once
// The hooks the automation module publishes for the running application object: register it,
// revoke it, and give its dispatch interface. Null while no automation module is present.
struct IDispatch;

struct CFxAutomationHooks
{
  static inline void (*createApplicationObject)() = nullptr;
  static inline void (*releaseApplicationObject)() = nullptr;
  static inline IDispatch* (*getApplicationDispatch)() = nullptr;
};
