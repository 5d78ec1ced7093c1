/*
 * Two commands that pass one answer each to the customisation object: a file path to load or a
 * group name to unload. Both look that object up through customisation() and report through
 * message and fail.
 */
#include "MenuLoadCommands.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "CFxSystemServices.h"
#include "CFxUI.h"
#include "OdEdUserIO.h"
#include "OdError.h"

namespace {
QString tr(const char* text)
{
  return QCoreApplication::translate("MenuLoadCommands", text);
}

// Null when there are no system services, so callers must test the result. Both use the pointer
// unguarded after their test, which relies on fail not returning.
CFxUI* customisation()
{
  CFxSystemServices* services = GetFxSystemServices();
  return services ? services->GetUI() : nullptr;
}
} // namespace

void MenuLoadCommand::run(OdEdCommandContext* context)
{
  const QString path = userIO(context)->getFilePath(
      OdString(tr("Customisation file to load:")), 0, OdString(tr("Load Customisation")), OdString(u"xml"), OdString(),
      OdString(tr("Customisation files (*.xml *.cui *.mnu *.mns *.mnp)|*.xml;*.cui;*.mnu;*.mns;*.mnp"))).qstr().trimmed();
  if (!QFileInfo(path).isFile())
    fail(tr("Cannot find the customisation file %1.").arg(path), eFileNotFound);
  CFxUI* ui = customisation();
  if (!ui)
    fail(tr("The customisation is not available."), eNotApplicable);
  QStringList report;
  const bool loaded = ui->LoadMenuGroup(CFxString(path), report);
  // The report is printed before the result is tested, so its lines are seen after a failed load
  // too.
  for (const QString& line : report)
    message(context, line);
  if (!loaded)
    fail(tr("The customisation file %1 was not loaded.").arg(path), eInvalidInput);
  message(context, tr("Customisation file loaded: %1").arg(path));
}

void MenuUnloadCommand::run(OdEdCommandContext* context)
{
  // An empty answer leaves by an exception here, before the customisation is touched.
  const QString name = userIO(context)->getString(OdString(tr("Customisation group to unload:")),
                                                  OdEdUserIO::kInpThrowEmpty).qstr().trimmed();
  CFxUI* ui = customisation();
  if (!ui)
    fail(tr("The customisation is not available."), eNotApplicable);
  if (!ui->UnloadMenuGroup(CFxString(name)))
    fail(tr("No partial customisation group is named \"%1\".").arg(name), eKeyNotFound);
  message(context, tr("Customisation group unloaded: %1").arg(name));
}
