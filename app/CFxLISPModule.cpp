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
    m_loadTried = true;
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
    // The library is loaded when the first engine is wanted (the first document's, once the
    // main window shows), not by the start-up; a library that could not be loaded is not
    // looked for again at every document.
    if (!m_library && !m_loadTried)
        Load(true);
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
