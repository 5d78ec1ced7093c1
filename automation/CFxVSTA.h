#pragma once
// CFxVSTA: the VSTA macro integration. No VSTA component exists on this platform: the
// integration object is made and deleted, and it loads nothing.
class CFxVSTA
{
public:
  bool IsComponentLoaded() const { return false; }
};

// Creates the integration singleton once; a second call does nothing.
void CreateFxVSTA();
// Deletes it; nothing happens when there is none.
void DeleteFxVSTA();
// The singleton, created first when needed.
CFxVSTA* GetFxVSTA();
// Whether the singleton exists (without creating it).
bool HasFxVSTA();
