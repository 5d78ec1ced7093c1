#include "CFxAutomationModule.h"

#include "CFxAcadApplication.h"
#include "CFxAutomationFactory.h"
#include "CFxAutomationHooks.h"
#include "CFxDBusServer.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>

namespace {

struct ModuleState {
  bool startedForClients = false;
  std::unique_ptr<CFxDBusServer> server;
  std::unique_ptr<CFxAutomationFactory> factory;
  std::unique_ptr<CFxAcadApplication> application;
};

ModuleState& state()
{
  static ModuleState s;
  return s;
}

void createApplicationObject()
{
  ModuleState& s = state();
  QString reason;
  const QString address = CFxDBusServer::SessionBusAddress(&reason);
  auto server = std::make_unique<CFxDBusServer>();
  // The name is claimed when the start-up is done (startupFinished): a client that finds the
  // program earlier would make its drawing before the start-up's, which would then take the
  // active place from it.
  if (address.isEmpty() || !server->Start(address, &reason, false)) {
    const QString text = QCoreApplication::translate("CFxAutomationModule", "Automation is off: %1.").arg(reason);
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    return;
  }
  s.server = std::move(server);
  s.server->SetEndWhenUnused(s.startedForClients);
  s.factory = std::make_unique<CFxAutomationFactory>(s.server.get());
  if (!s.startedForClients)
    s.application = std::make_unique<CFxAcadApplication>(s.server.get(), true);
}

void startupFinished()
{
  ModuleState& s = state();
  QString reason;
  if (!s.server || !s.server->IsServing() || s.server->ClaimName(&reason))
    return;
  s.application.reset();
  s.factory.reset();
  s.server.reset();
  const QString text = QCoreApplication::translate("CFxAutomationModule", "Automation is off: %1.").arg(reason);
  std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

void releaseApplicationObject()
{
  ModuleState& s = state();
  if (s.server)
    s.server->SetEndWhenUnused(false);
  s.application.reset();
  s.factory.reset();
  s.server.reset();
}

} // namespace

void CFxAutomationModule::Install(bool startedForClients)
{
  state().startedForClients = startedForClients;
  CFxAutomationHooks::createApplicationObject = &createApplicationObject;
  CFxAutomationHooks::releaseApplicationObject = &releaseApplicationObject;
  CFxAutomationHooks::startupFinished = &startupFinished;
}

void CFxAutomationModule::Uninstall()
{
  CFxAutomationHooks::createApplicationObject = nullptr;
  CFxAutomationHooks::releaseApplicationObject = nullptr;
  CFxAutomationHooks::startupFinished = nullptr;
}

CFxDBusServer* CFxAutomationModule::Server()
{
  return state().server.get();
}
