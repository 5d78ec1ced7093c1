#pragma once

class QLibrary;

// Holder of the LISP engine library. Least body until command processing provides the engine
// bridge: it loads and frees the library and nothing else.
class CFxLISPModule
{
public:
    static constexpr const char* kLibraryName = "vexil_lisp";

    CFxLISPModule();
    virtual ~CFxLISPModule();
    bool Load(bool silent = true);
    void FreeLibrary();
    bool IsLoaded() const;

private:
    QLibrary* m_library = nullptr;
};
