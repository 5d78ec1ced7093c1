/*
 * Starts the engine and registers the classes once for the whole test run, then gives each test
 * its own profile, service object and document manager around one shared host object. Tear-down
 * runs in the reverse order of set-up, because documents need the services and the host needs the
 * engine.
 */
#include "DocumentsTestEnvironment.h"

#include "CFxDatabaseImpl.h"
#include "CFxUndoControllerImpl.h"
#include "EngineTestServices.h"
#include "OdRxInit.h"
#include "OdStaticRxObject.h"
#include "RegisterDocumentImplClass.h"

#include <memory>

namespace {

// Held by pointer so that it is created after odInitialize and destroyed before odUninitialize,
// which a plain static object would not be.
std::unique_ptr<OdStaticRxObject<CFxHostAppServicesImpl>> g_host;

class DocumentsEnvironment : public ::testing::Environment
{
public:
  void SetUp() override
  {
    // Static, because the engine is given its address and runs on after SetUp returns.
    static OdStaticRxObject<EngineTestServices> services;
    odInitialize(&services);
    CFxDatabaseImpl::rxInit();
    CFxUndoControllerImpl::rxInit();
    RegisterDocumentImplClass();
    g_host = std::make_unique<OdStaticRxObject<CFxHostAppServicesImpl>>();
  }
  void TearDown() override
  {
    g_host.reset();
    UnregisterDocumentImplClass();
    CFxUndoControllerImpl::rxUninit();
    CFxDatabaseImpl::rxUninit();
    odUninitialize();
  }
};

// The test framework takes ownership and deletes the environment itself.
const auto* g_env = ::testing::AddGlobalTestEnvironment(new DocumentsEnvironment);

} // namespace

void DocumentsTest::SetUp()
{
  m_profile.name = CFxString(QStringLiteral("test"));
  m_profile.files = &m_files;
  m_profile.preferences = &m_preferences;
  m_profiles.current = &m_profile;
  m_services.profiles = &m_profiles;
  m_services.hostServices = g_host.get();
  m_services.documents = &m_manager;
  // The host outlives each test, so values left by an earlier one are reset.
  host().setAUDITCTL(0);
  host().setPSTYLEPOLICY(0);
  SetFxSystemServices(&m_services);
  m_manager.AddReactor(&m_reactor);
}

void DocumentsTest::TearDown()
{
  // Closed while the reactor and the services are still registered, so closing is recorded too.
  m_manager.CloseAllDocuments();
  m_manager.RemoveReactor(&m_reactor);
  SetFxSystemServices(nullptr);
}

CFxHostAppServicesImpl& DocumentsTest::host() { return *g_host; }

CFxDocument* DocumentsTest::NewDrawing()
{
  return m_manager.NewDocument(CFxString(), 0, OdString(), CFxString());
}
