#include "CFxVSTAImpl.h"

#include <QCoreApplication>

#include "CFxSystemServices.h"
#include "WinHResult.h"
#include "WinMessageBox.h"

namespace {
CFxVSTAImpl* g_vsta = nullptr;
CFxVSTASetupImpl* g_setup = nullptr;
CFxVSTAHookupImpl* g_hookup = nullptr;

// The macro component is made through the system's component registry by its class. There is
// no such registry here: the class is never registered.
HRESULT CreateMacroComponent()
{
  return REGDB_E_CLASSNOTREG;
}

// The integration's component, when there is one. Never on this platform.
bool HasComponent()
{
  return g_vsta && g_vsta->IsAvailable();
}

void NotLoaded(const char* text)
{
  if (CFxSystemServices* services = GetFxSystemServices())
    services->MessageBox(CFxString(QCoreApplication::translate("VSTA", text)),
                         CFxString(QCoreApplication::translate("VSTA", "Load VSTA Integration")), MB_SYSTEMMODAL);
}
} // namespace

CFxVSTAImpl::CFxVSTAImpl()
{
  // A failure leaves the program without macros; it is not reported.
  m_component = CreateMacroComponent() == S_OK;
}

CFxVSTASetup* CFxVSTAImpl::GetSetup()
{
  if (!g_setup)
    NotLoaded("VSTASetup was not loaded!");
  return g_setup;
}

CFxVSTAHookup* CFxVSTAImpl::GetHookup()
{
  if (!g_hookup)
    NotLoaded("VSTAHookup was not loaded!");
  return g_hookup;
}

bool CFxVSTAImpl::IsInstalled()
{
  // The installation's class has no program id where nothing is registered.
  return false;
}

bool CFxVSTASetupImpl::SetContext(const CFxString* hostId)
{
  return hostId && HasComponent();
}

bool CFxVSTASetupImpl::SetupHost(bool) { return HasComponent(); }
bool CFxVSTASetupImpl::BuildShortcutPaths() { return HasComponent(); }
bool CFxVSTASetupImpl::CreateShortcuts() { return HasComponent(); }
bool CFxVSTASetupImpl::CleanShortcuts() { return HasComponent(); }

bool CFxVSTAHookupImpl::Load(OdRxObject*, const CFxString&)
{
  if (g_vsta && g_vsta->IsLoaded())
    return true;
  // Without a component nothing can be loaded.
  return false;
}

void CFxVSTAHookupImpl::Unload()
{
  if (g_vsta)
    g_vsta->SetLoaded(false);
}

std::int32_t CFxVSTAHookupImpl::GetMacros(std::vector<CFxString>*, int*)
{
  // No component, no macros: the caller's list and count stay as they were.
  return S_OK;
}

void CFxVSTAHookupImpl::ExecuteMacro(const CFxString&) {}
void CFxVSTAHookupImpl::EditMacro(const CFxString&) {}
// Without a component the user is not even asked.
void CFxVSTAHookupImpl::DeleteMacro(const CFxString&) {}

IEmitter* CFxVSTAHookupImpl::StartMacroRecording(const CFxString&)
{
  // Nothing records without a component, and VSTASTATE stays as it is.
  return nullptr;
}

void CFxVSTAHookupImpl::StopMacroRecording(IEmitter* emitter)
{
  delete emitter;
}

std::int32_t CFxVSTAHookupImpl::GenerateNewMacroName(CFxString*)
{
  return S_OK;
}

void CreateFxVSTA()
{
  if (!g_vsta)
    g_vsta = new CFxVSTAImpl();
  if (!g_setup)
    g_setup = new CFxVSTASetupImpl();
  if (!g_hookup)
    g_hookup = new CFxVSTAHookupImpl();
}

void DeleteFxVSTA()
{
  if (!g_vsta)
    return;
  if (g_vsta->IsLoaded() && g_hookup)
    g_hookup->Unload();
  delete g_setup;
  g_setup = nullptr;
  delete g_hookup;
  g_hookup = nullptr;
  delete g_vsta;
  g_vsta = nullptr;
}

CFxVSTA* GetFxVSTA()
{
  if (!g_vsta)
    CreateFxVSTA();
  return g_vsta;
}

bool HasFxVSTA()
{
  return g_vsta != nullptr;
}
