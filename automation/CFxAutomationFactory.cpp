#include "CFxAutomationFactory.h"

#include "CFxAcadApplication.h"
#include "CFxDBusServer.h"

#include <QCoreApplication>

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
    if (name == QLatin1String("SecurityParams") || name == QLatin1String("LayerStateManager"))
      CFxAutomationError::Throw(CFxAutomationError::kNotSupported,
                                QCoreApplication::translate("CFxAutomationFactory", "%1 objects are not served on the bus yet.")
                                    .arg(name));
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
