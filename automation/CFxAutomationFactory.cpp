#include "CFxAutomationFactory.h"

#include "CFxAcadApplication.h"
#include "CFxAcadLayerStateManager.h"
#include "CFxAcadSecurityParams.h"
#include "CFxDBusServer.h"

#include <QCoreApplication>

#include <memory>

CFxAutomationFactory::CFxAutomationFactory(CFxDBusServer* server)
    : CFxAutomationObject(server, QString::fromLatin1(kInterface), QStringLiteral("Factory"), false)
{
  SetFixedPath(QString::fromLatin1(CFxDBusServer::kRootPath));
  On("CreateInstance", [this](CFxAutomationCall& call) {
    const QString name = call.in.value(0).toString();
    if (name == QLatin1String("Application")) {
      auto application = std::make_unique<CFxAcadApplication>(Server(), false);
      const QVariant path = CFxAcadApplication::PathOf(application.get());
      Server()->HoldForClient(call.sender, std::move(application));
      call.out << path;
      return;
    }
    std::unique_ptr<CFxAutomationObject> made;
    if (name == QLatin1String("SecurityParams"))
      made = std::make_unique<CFxAcadSecurityParams>(Server());
    else if (name == QLatin1String("LayerStateManager"))
      made = std::make_unique<CFxAcadLayerStateManager>(Server());
    if (made) {
      const QVariant path = CFxAcadApplication::PathOf(made.get());
      Server()->HoldForClient(call.sender, std::move(made));
      call.out << path;
      return;
    }
    CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs,
                              QCoreApplication::translate("CFxAutomationFactory",
                                                          "%1 is not a class (Application, SecurityParams, LayerStateManager).")
                                  .arg(name));
  });
  On("LockServer", [this](CFxAutomationCall& call) {
    if (!Server()->LockForClient(call.sender, call.in.value(0).toBool()))
      CFxAutomationError::Throw(CFxAutomationError::kFailed,
                                QCoreApplication::translate("CFxAutomationFactory", "This client holds no lock to let go."));
  });
}
