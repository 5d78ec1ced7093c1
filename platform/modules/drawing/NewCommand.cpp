#include "NewCommand.h"

#include <QCoreApplication>

#include "CFxDocumentManager.h"
#include "CFxProfileManager.h"
#include "CFxSystemServices.h"
#include "GetLastNewFileTemplatePath.h"
#include "OdEdCommandContext.h"
#include "OdEdUserIO.h"
#include "OdError.h"

namespace {
QString tr(const char* text)
{
  return QCoreApplication::translate("NewCommand", text);
}
} // namespace

CFxString NewCommand::defaultTemplate()
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
  CFxString folder, file;
  GetLastNewFileTemplatePath(profiles ? profiles->GetCurrentProfile() : nullptr, folder, file);
  return file.isEmpty() ? CFxString() : folder + file;
}

CFxString NewCommand::askTemplate(OdEdUserIO* io)
{
  const CFxString def = defaultTemplate();
  if (!io)
    return def;
  const QString shown = def.isEmpty() ? QStringLiteral(".") : def.toQString();
  const QString answer = io->getFilePath(OdString(tr("Template file name <%1>:").arg(shown)), 0,
                                         OdString(tr("Select Template")), OdString(u"dwt"), OdString(shown),
                                         OdString(tr("Drawing template (*.dwt)|*.dwt|DXF drawing (*.dxf)|*.dxf")))
                           .qstr();
  if (answer == QLatin1String("."))
    return CFxString();
  return CFxString(answer);
}

void NewCommand::run(OdEdCommandContext* context)
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* manager = services ? services->GetDocumentManager() : nullptr;
  if (!manager)
    fail(tr("There is no document manager to make a drawing."), eNotApplicable);
  const CFxString templateFile = askTemplate(context ? context->userIO() : nullptr);
  if (!manager->NewDocument(templateFile, 0, OdString(), CFxString()))
    fail(tr("No new drawing was made."), eNotApplicable);
}
