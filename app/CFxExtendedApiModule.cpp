/*
 * Loads an optional library on demand and passes start and stop calls to the object its entry
 * function returns. GetInterface resolves that entry anew on each call, so the class keeps no
 * interface pointer that an unload would leave dangling.
 */
#include "CFxExtendedApiModule.h"

#include "LoadExtensionLibrary.h"

#include <QLibrary>

CFxExtendedApiModule::CFxExtendedApiModule() = default;

CFxExtendedApiModule::~CFxExtendedApiModule()
{
    // Deleting a QLibrary does not unload the library; only FreeLibrary does that here.
    delete m_library;
}

bool CFxExtendedApiModule::Load(bool silent)
{
    if (!m_library)
        m_library = LoadExtensionLibrary(QString::fromLatin1(kLibraryName), silent);
    return m_library != nullptr;
}

bool CFxExtendedApiModule::IsLoaded() const
{
    return m_library && m_library->isLoaded();
}

CFxExtendedApi* CFxExtendedApiModule::GetInterface()
{
    if (!IsLoaded())
        return nullptr;
    using Entry = CFxExtendedApi* (*)();
    auto entry = reinterpret_cast<Entry>(m_library->resolve(kEntryName));
    return entry ? entry() : nullptr;
}

void CFxExtendedApiModule::Initialize()
{
    if (CFxExtendedApi* api = GetInterface()) {
        api->Initialize();
        // Bit 0 is set only once the library's own Initialize has returned.
        m_state |= 1u;
    }
}

void CFxExtendedApiModule::Uninitialize()
{
    if (CFxExtendedApi* api = GetInterface()) {
        api->Uninitialize();
        m_state &= ~1u;
    }
}

void CFxExtendedApiModule::FreeLibrary()
{
    if (m_library && m_library->isLoaded())
        m_library->unload();
}
