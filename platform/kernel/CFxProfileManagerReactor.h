#pragma once
// Listener of the profile manager. Saving and loading hand over the profile's settings store,
// into which the listener writes or from which it reads its own data. Names are profile names;
// the fixed profile is saved under an empty name.
#include "CFxString.h"

class CFxSettings;

class CFxProfileManagerReactor
{
public:
    virtual ~CFxProfileManagerReactor() = default;
    virtual void profileDeactivated(const CFxString&) {}
    virtual void profileActivated(const CFxString&) {}
    virtual void profileResetStarting(const CFxString&) {}
    virtual void profileResetFinished(const CFxString&) {}
    virtual void profileSaving(const CFxString&, CFxSettings*) {}
    virtual void profileLoading(const CFxString&, CFxSettings*) {}
    virtual void profileSaved(const CFxString&) {}
    virtual void profileLoaded(const CFxString&) {}
    virtual void inactiveProfileResetStarting(const CFxString&) {}
    virtual void inactiveProfileResetFinished(const CFxString&) {}
    virtual void inactiveProfileSaving(const CFxString&, CFxSettings*) {}
    virtual void inactiveProfileLoading(const CFxString&, CFxSettings*) {}
    virtual void inactiveProfileSaved(const CFxString&) {}
    virtual void inactiveProfileLoaded(const CFxString&) {}
};
