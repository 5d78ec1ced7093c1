#pragma once
// CFxLISPModule: the one loader of the LISP engine library for the whole run. It makes and
// gives back engine instances through the library's two exported functions.
#include "CFxLISPEngine.h"

class QLibrary;

class CFxLISPModule
{
public:
    static constexpr const char* kLibraryName = "vexil_lisp";

    CFxLISPModule();
    virtual ~CFxLISPModule();
    // Loads the library from the program's folder; true when it is loaded.
    virtual bool Load(bool silent = true);
    // Frees the library; afterwards no instance can be made or given back through it.
    virtual void Unload();
    // A new engine instance, or null when the library or its create function is missing. The
    // first call loads the library when nobody did.
    virtual CFxLISPEngine* CreateEngine();
    // Gives an instance back to the library that made it.
    virtual void DeleteEngine(CFxLISPEngine* engine);
    bool IsLoaded() const;

private:
    QLibrary* m_library = nullptr;
    bool m_loadTried = false;
    CFxLISPCreateEngineFunc m_create = nullptr;
    CFxLISPDeleteEngineFunc m_delete = nullptr;
};
