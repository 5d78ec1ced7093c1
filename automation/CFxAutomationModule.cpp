#include "CFxAutomationModule.h"
#include "CFxErrorStream.h"

#include "CFxAcadApplication.h"
#include "CFxAutomationDispatch.h"
#include "CFxAutomationEventsReactor.h"
#include "CFxAutomationFactory.h"
#include "CFxAutomationHooks.h"
#include "CFxDBusServer.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxSystemServices.h"
#include "OdOxAutomation.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>

namespace {

struct ModuleState {
  bool startedForClients = false;
  bool nameClaimed = false;
  std::unique_ptr<CFxDBusServer> server;
  // Claims the name when the first command begins in a drawing (a start-up script's first).
  std::unique_ptr<CFxAutomationEventsReactor> firstCommand;
  std::unique_ptr<CFxAutomationFactory> factory;
  std::unique_ptr<CFxAcadApplication> application;
  // The handle of the default application object handed out (the module's reference), made at
  // the first request.
  CFxAutomationDispatch* dispatch = nullptr;
};

ModuleState& state()
{
  static ModuleState s;
  return s;
}

// The handle handed out outlives the application object, which it then no longer names.
void dropDispatch()
{
  ModuleState& s = state();
  if (!s.dispatch)
    return;
  s.dispatch->Detach();
  s.dispatch->Release();
  s.dispatch = nullptr;
}

void stopServing(const QString& reason)
{
  ModuleState& s = state();
  dropDispatch();
  if (s.firstCommand)
    s.firstCommand->Detach();
  s.application.reset();
  s.factory.reset();
  s.server.reset();
  const QString text = QCoreApplication::translate("CFxAutomationModule", "Automation is off: %1.").arg(reason);
  CFxErrorStream::WriteLine(text);
}

// The program is found on the bus from now on (once: when the name cannot be claimed, the
// server stops and the user is told).
void claimName()
{
  ModuleState& s = state();
  if (s.nameClaimed || !s.server || !s.server->IsServing())
    return;
  s.nameClaimed = true;
  QString reason;
  if (!s.server->ClaimName(&reason))
    stopServing(reason);
}

// Whether the command context is a drawing's: the start-up has made its first drawing.
bool inDrawing(OdEdCommandContext* context)
{
  CFxSystemServices* services = context ? GetFxSystemServices() : nullptr;
  CFxDocumentManager* manager = services ? services->GetDocumentManager() : nullptr;
  CFxDocument* document = manager ? manager->FindDocumentByCommandContext(context) : nullptr;
  return document && document->GetFxDatabase();
}

void createApplicationObject()
{
  ModuleState& s = state();
  QString reason;
  const QString address = CFxDBusServer::SessionBusAddress(&reason);
  auto server = std::make_unique<CFxDBusServer>();
  // The name is claimed once the start-up has its first drawing (when the first command begins
  // in it, a start-up script's, else when the start-up is done): a client that finds the program
  // earlier would make its drawing before the start-up's, which would then take the active
  // place from it.
  if (address.isEmpty() || !server->Start(address, &reason, false)) {
    const QString text = QCoreApplication::translate("CFxAutomationModule", "Automation is off: %1.").arg(reason);
    CFxErrorStream::WriteLine(text);
    return;
  }
  s.server = std::move(server);
  s.server->SetEndWhenUnused(s.startedForClients);
  // Attached before the application object's reactor, so that the name is on the bus before
  // the first command's BeginCommand is sent: a client matching by sender hears a start-up
  // script from its first command.
  s.firstCommand = std::make_unique<CFxAutomationEventsReactor>(
      [](CFxAutomationEventsReactor::Kind kind, const OdString&, OdEdCommandContext* context) {
        if (kind == CFxAutomationEventsReactor::BeginCommand && !state().nameClaimed && inDrawing(context))
          claimName();
      });
  s.firstCommand->Attach();
  s.factory = std::make_unique<CFxAutomationFactory>(s.server.get());
  if (!s.startedForClients)
    s.application = std::make_unique<CFxAcadApplication>(s.server.get(), true);
  // The engine's drawing-object library: a database object for each drawing open now and for
  // every one made from now on. Without it the drawings' objects are not handed out.
  QList<OdDbDatabase*> open;
  if (CFxSystemServices* services = GetFxSystemServices())
    if (CFxDocumentManager* manager = services->GetDocumentManager())
      for (CFxDocumentIteratorPtr it = manager->NewIterator(); !it.isNull() && !it->Done(); it->Next())
        if (CFxDocument* document = it->GetDocument(); document && document->GetFxDatabase())
          open << document->GetFxDatabase();
  if (!OdOxLoadAutomation(s.application.get(), open))
    CFxErrorStream::WriteLine(QCoreApplication::translate("CFxAutomationModule",
                                                          "The drawings' objects are not served: the engine has no editor."));
}

void startupFinished()
{
  ModuleState& s = state();
  if (s.firstCommand)
    s.firstCommand->Detach();
  claimName();
}

void releaseApplicationObject()
{
  ModuleState& s = state();
  if (s.server)
    s.server->SetEndWhenUnused(false);
  if (s.firstCommand)
    s.firstCommand->Detach();
  s.firstCommand.reset();
  s.nameClaimed = false;
  dropDispatch();
  OdOxUnloadAutomation();
  s.application.reset();
  s.factory.reset();
  s.server.reset();
}

// The default application object's handle, with a reference added for the caller; null while
// there is none (started for clients, or the bus could not be reached).
IDispatch* applicationDispatch()
{
  ModuleState& s = state();
  if (!s.application || !s.server)
    return nullptr;
  if (!s.dispatch)
    s.dispatch = new CFxAutomationDispatch(s.application.get(), s.server->Connection().baseService());
  s.dispatch->AddRef();
  return s.dispatch;
}

} // namespace

void CFxAutomationModule::Install(bool startedForClients)
{
  state().startedForClients = startedForClients;
  CFxAutomationHooks::createApplicationObject = &createApplicationObject;
  CFxAutomationHooks::releaseApplicationObject = &releaseApplicationObject;
  CFxAutomationHooks::startupFinished = &startupFinished;
  CFxAutomationHooks::getApplicationDispatch = &applicationDispatch;
}

void CFxAutomationModule::Uninstall()
{
  CFxAutomationHooks::createApplicationObject = nullptr;
  CFxAutomationHooks::releaseApplicationObject = nullptr;
  CFxAutomationHooks::startupFinished = nullptr;
  CFxAutomationHooks::getApplicationDispatch = nullptr;
}

CFxDBusServer* CFxAutomationModule::Server()
{
  return state().server.get();
}
