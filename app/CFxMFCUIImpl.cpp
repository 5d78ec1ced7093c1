/*
 * Forwards user-interface calls to a bridge object that lives in an optional shared library. Load
 * obtains the library handle; each forwarded call then asks GetApp for the bridge anew instead of
 * keeping a pointer, so none is left dangling after Unload. Without a bridge the calls do nothing
 * or answer false or 0.
 */
#include "CFxMFCUIImpl.h"

#include "LoadExtensionLibrary.h"

#include <QLibrary>

CFxMFCUIImpl::CFxMFCUIImpl() = default;

CFxMFCUIImpl::~CFxMFCUIImpl()
{
    // Frees only the handle: deleting a QLibrary does not unload the library.
    delete m_library;
}

bool CFxMFCUIImpl::Load(bool silent)
{
    if (!m_library)
        m_library = LoadExtensionLibrary(QString::fromLatin1(kLibraryName), silent);
    return m_library != nullptr;
}

bool CFxMFCUIImpl::IsLoaded() const
{
    return m_library && m_library->isLoaded();
}

CFxMFCBridge* CFxMFCUIImpl::GetApp()
{
    // QLibrary::resolve loads the library by itself when it is not loaded, so without this check a
    // mere query could bring it in.
    if (!IsLoaded())
        return nullptr;
    using Entry = CFxMFCBridge* (*)();
    auto entry = reinterpret_cast<Entry>(m_library->resolve(kEntryName));
    return entry ? entry() : nullptr;
}

void CFxMFCUIImpl::Unload()
{
    if (!IsLoaded())
        return;
    GetApp();
    m_library->unload();
}

bool CFxMFCUIImpl::IsActive()
{
    CFxMFCBridge* bridge = GetApp();
    return bridge ? bridge->IsActive() : false;
}

void CFxMFCUIImpl::Initialize()
{
    if (CFxMFCBridge* bridge = GetApp())
        bridge->Initialize();
}

void CFxMFCUIImpl::Uninitialize()
{
    if (CFxMFCBridge* bridge = GetApp())
        bridge->Uninitialize();
}

long long CFxMFCUIImpl::Forward1(long long value)
{
    CFxMFCBridge* bridge = GetApp();
    return bridge ? bridge->Forward1(value) : 0;
}

long long CFxMFCUIImpl::Forward2(long long value)
{
    CFxMFCBridge* bridge = GetApp();
    return bridge ? bridge->Forward2(value) : 0;
}

long long CFxMFCUIImpl::Forward3(long long value)
{
    CFxMFCBridge* bridge = GetApp();
    return bridge ? bridge->Forward3(value) : 0;
}

long long CFxMFCUIImpl::Forward4(long long value)
{
    CFxMFCBridge* bridge = GetApp();
    return bridge ? bridge->Forward4(value) : 0;
}
