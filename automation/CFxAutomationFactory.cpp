/*
 * Makes automation objects by class name for clients on the bus and maps ProgIDs to those names. A
 * CreateInstance call passes its sender to Create, which builds the object, takes its path and
 * gives the object to the server to hold for that client. The reply carries only the path.
 */
#include "CFxAutomationFactory.h"

#include "CFxAcadApplication.h"
#include "CFxAcadLayerStateManager.h"
#include "CFxAcadSecurityParams.h"
#include "CFxDBusServer.h"

#include <QCoreApplication>

#include <memory>

namespace {

QString tr(const char* text)
{
  return QCoreApplication::translate("CFxAutomationFactory", text);
}

} // namespace

QVariant CFxAutomationFactory::Create(CFxDBusServer* server, const QString& name, const QString& client)
{
  if (name == QLatin1String("Application")) {
    auto application = std::make_unique<CFxAcadApplication>(server, false);
    // The path must be taken before the move, which leaves this pointer null.
    const QVariant path = CFxAcadApplication::PathOf(application.get());
    server->HoldForClient(client, std::move(application));
    return path;
  }
  std::unique_ptr<CFxAutomationObject> made;
  if (name == QLatin1String("SecurityParams"))
    made = std::make_unique<CFxAcadSecurityParams>(server);
  else if (name == QLatin1String("LayerStateManager"))
    made = std::make_unique<CFxAcadLayerStateManager>(server);
  if (made) {
    const QVariant path = CFxAcadApplication::PathOf(made.get());
    server->HoldForClient(client, std::move(made));
    return path;
  }
  // Throw does not return, so an unknown name, the empty one included, ends here without a result.
  CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs,
                            tr("%1 is not a class (Application, SecurityParams, LayerStateManager).").arg(name));
}

QString CFxAutomationFactory::ClassOfProgID(const QString& progId)
{
  // The type library's own prefixes, looked up one after the other: a class of either is found.
  const QStringList parts = progId.split(QLatin1Char('.'));
  // At least a prefix and a class name are needed, and case counts. "TMAK_AC_X.AcadApplication.1"
  // splits into three parts and gives "Application"; the third part is not looked at. "TMAK_AC_X"
  // alone gives an empty string.
  if (parts.size() < 2 || (parts[0] != QLatin1String("TMAK_AC_X") && parts[0] != QLatin1String("TMAK_DB_X")))
    return QString();
  static const struct {
    const char* progIdName;
    const char* className;
  } kClasses[] = { { "AcadApplication", "Application" },
                   { "AcadSecurityParams", "SecurityParams" },
                   { "AcadLayerStateManager", "LayerStateManager" } };
  for (const auto& c : kClasses)
    if (parts[1] == QLatin1String(c.progIdName))
      return QString::fromLatin1(c.className);
  return QString();
}

CFxAutomationFactory::CFxAutomationFactory(CFxDBusServer* server)
    : CFxAutomationObject(server, QString::fromLatin1(kInterface), QStringLiteral("Factory"), false)
{
  // The factory sits at the server's root path, so a client can reach it without first being given
  // a path.
  SetFixedPath(QString::fromLatin1(CFxDBusServer::kRootPath));
  On("CreateInstance", [this](CFxAutomationCall& call) {
    call.out << Create(Server(), call.in.value(0).toString(), call.sender);
  });
  On("LockServer", [this](CFxAutomationCall& call) {
    // The lock is kept per sender, so a client cannot let go of another's; a refusal becomes a
    // Failed error.
    if (!Server()->LockForClient(call.sender, call.in.value(0).toBool()))
      CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("This client holds no lock to let go."));
  });
}
