#pragma once

class QLibrary;

// The interface object of the extended programming interface library.
class CFxExtendedApi
{
public:
    virtual ~CFxExtendedApi() = default;
    virtual void Initialize() = 0;
    virtual void Uninitialize() = 0;
};

// Holder of the optional extended programming interface library. Every operation does
// nothing (and answers false, null or 0) while the library is absent.
class CFxExtendedApiModule
{
public:
    // File base name of the library in the program's folder and its exported entry function,
    // which takes no arguments and answers the library's CFxExtendedApi object.
    static constexpr const char* kLibraryName = "vexil_extapi";
    static constexpr const char* kEntryName = "vexilGetExtendedApi";

    CFxExtendedApiModule();
    virtual ~CFxExtendedApiModule();

    bool Load(bool silent = true);
    CFxExtendedApi* GetInterface();
    void Initialize();
    void Uninitialize();
    void FreeLibrary();

    bool IsLoaded() const;
    unsigned State() const { return m_state; }

private:
    QLibrary* m_library = nullptr;
    unsigned m_state = 0;
};
