#include "CFxLISPModule.h"

#include "LoadExtensionLibrary.h"

#include <QLibrary>

CFxLISPModule::CFxLISPModule() = default;

CFxLISPModule::~CFxLISPModule()
{
    delete m_library;
}

bool CFxLISPModule::Load(bool silent)
{
    if (!m_library)
        m_library = LoadExtensionLibrary(QString::fromLatin1(kLibraryName), silent);
    return m_library != nullptr;
}

void CFxLISPModule::FreeLibrary()
{
    if (m_library && m_library->isLoaded())
        m_library->unload();
}

bool CFxLISPModule::IsLoaded() const
{
    return m_library && m_library->isLoaded();
}
