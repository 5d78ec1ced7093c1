/*
 * Builds the translated text around the application's name and the version the system services
 * report; without those services there is no message box, so it throws eNotApplicable.
 */
#include "AboutCommand.h"

#include <QCoreApplication>

#include "CFxSystemServices.h"
#include "OdError.h"

void AboutCommand::run(OdEdCommandContext*)
{
  CFxSystemServices* services = GetFxSystemServices();
  if (!services)
    throw OdError(eNotApplicable);
  const QString name = QCoreApplication::applicationName();
  const QString text = QCoreApplication::translate("AboutCommand", "%1, version %2").arg(name, services->GetVersionString().toQString());
  services->MessageBox(CFxString(text), CFxString(QCoreApplication::translate("AboutCommand", "About %1").arg(name)), 0);
}
