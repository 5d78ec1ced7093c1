#pragma once

class QLibrary;

// The bridge object of the user-interface bridge library, in the order of its operations.
class CFxMFCBridge
{
public:
    virtual ~CFxMFCBridge() = default;
    virtual bool IsActive() = 0;
    virtual void Reserved() = 0;
    virtual void Initialize() = 0;
    virtual void Uninitialize() = 0;
    virtual long long Forward1(long long value) = 0;
    virtual long long Forward2(long long value) = 0;
    virtual long long Forward3(long long value) = 0;
    virtual long long Forward4(long long value) = 0;
};

// Holder of the optional user-interface bridge library, loaded only when the LoadMFCUI
// preference is on. Every operation does nothing (and answers false, null or 0) while the
// library is absent.
class CFxMFCUIImpl
{
public:
    static constexpr const char* kLibraryName = "vexil_mfcui";
    static constexpr const char* kEntryName = "vexilGetMFCBridge";

    CFxMFCUIImpl();
    virtual ~CFxMFCUIImpl();
    virtual bool Load(bool silent = true);
    virtual void Unload();
    virtual bool IsActive();
    virtual void Initialize();
    virtual void Uninitialize();
    virtual long long Forward1(long long value);
    virtual long long Forward2(long long value);
    virtual long long Forward3(long long value);
    virtual long long Forward4(long long value);
    virtual CFxMFCBridge* GetApp();

    bool IsLoaded() const;

private:
    QLibrary* m_library = nullptr;
};
