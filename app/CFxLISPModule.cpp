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
    if (!m_library)
        return false;
    m_create = reinterpret_cast<CFxLISPCreateEngineFunc>(m_library->resolve(VX_LISP_CREATE_ENGINE));
    m_delete = reinterpret_cast<CFxLISPDeleteEngineFunc>(m_library->resolve(VX_LISP_DELETE_ENGINE));
    return true;
}

void CFxLISPModule::Unload()
{
    // The handle and the functions go with the library, so that nothing calls into code
    // that is no longer mapped.
    m_create = nullptr;
    m_delete = nullptr;
    if (m_library) {
        if (m_library->isLoaded())
            m_library->unload();
        delete m_library;
        m_library = nullptr;
    }
}

CFxLISPEngine* CFxLISPModule::CreateEngine()
{
    return m_create ? m_create() : nullptr;
}

void CFxLISPModule::DeleteEngine(CFxLISPEngine* engine)
{
    if (engine && m_delete)
        m_delete(engine);
}

bool CFxLISPModule::IsLoaded() const
{
    return m_library && m_library->isLoaded();
}
