#include "CFxAddOnCommands.h"

#include "CFxAppInfo.h"
#include "CFxApplications.h"
#include "CFxDocumentManager.h"
#include "CFxString.h"
#include "CFxSystemServices.h"
#include "OdEdCommandContext.h"
#include "OdEdCommandStack.h"
#include "OdEdUserIO.h"
#include "CFxStaticCommand.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

OdStaticRxObject<CFxAddOnLoadCommand>* g_load = nullptr;
OdStaticRxObject<CFxAddOnUnloadCommand>* g_unload = nullptr;

QString Tr(const char* text)
{
  return QCoreApplication::translate("CFxAddOnCommands", text);
}

// The library's path from the prompt's answer: as given when the file is there, else found
// along the support paths; empty when the answer is empty.
QString AskForLibrary(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  if (!io)
    return QString();
  QString answer = io->getString(OdString(Tr("Add-on library file name:")), OdEdUserIO::kInpThrowEmpty).qstr().trimmed();
  if (answer.size() >= 2 && answer.startsWith(QLatin1Char('"')) && answer.endsWith(QLatin1Char('"')))
    answer = answer.mid(1, answer.size() - 2);
  if (answer.isEmpty() || QFileInfo(answer).isAbsolute() || QFileInfo::exists(answer))
    return answer.isEmpty() ? answer : QFileInfo(answer).absoluteFilePath();
  CFxSystemServices* services = GetFxSystemServices();
  const QString found = services ? services->FindSupportFile(CFxString(answer), false, nullptr, 0).toQString() : QString();
  return found.isEmpty() ? answer : found;
}

void PrintLine(const QString& text)
{
  if (CFxSystemServices* services = GetFxSystemServices())
    services->PrintLine(CFxString(text));
}

// Asks for the library and acts on it in the active document through the loader.
template <class Act>
void WithLibrary(OdEdCommandContext* context, Act act)
{
  const QString path = AskForLibrary(context);
  CFxSystemServices* services = GetFxSystemServices();
  CFxApplications* applications = services ? services->GetApplications() : nullptr;
  CFxDocument* document = ACTIVE_DOCUMENT();
  if (!path.isEmpty() && applications && document)
    act(applications, document, path);
}

} // namespace

const OdString CFxAddOnLoadCommand::groupName() const
{
  return OdString(u"FXAPI");
}

const OdString CFxAddOnLoadCommand::globalName() const
{
  return OdString(u"ADDONLOAD");
}

void CFxAddOnLoadCommand::execute(OdEdCommandContext* context)
{
  // A failed load is reported with its reason by the loader. A file that is no library at all
  // (a drawing, a text) is refused here: the loader would pass it over without a word and keep
  // it in its list.
  WithLibrary(context, [](CFxApplications* applications, CFxDocument* document, const QString& path) {
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.compare(QLatin1String("so"), Qt::CaseInsensitive) != 0
        && suffix.compare(QLatin1String("dll"), Qt::CaseInsensitive) != 0) {
      PrintLine(Tr("Cannot load the add-on library %1: add-on libraries are \".so\" files.").arg(path));
      return;
    }
    applications->LoadApplication(document, CFxString(path));
  });
}

const OdString CFxAddOnUnloadCommand::groupName() const
{
  return OdString(u"FXAPI");
}

const OdString CFxAddOnUnloadCommand::globalName() const
{
  return OdString(u"ADDONUNLOAD");
}

void CFxAddOnUnloadCommand::execute(OdEdCommandContext* context)
{
  WithLibrary(context, [](CFxApplications* applications, CFxDocument* document, const QString& path) {
    CFxAppInfo* record = applications->FindApplication(CFxString(path));
    if (!record || record->GetState() != 2 || !applications->UnloadApplication(document, CFxString(path)))
      PrintLine(Tr("The add-on library %1 is not loaded.").arg(path));
  });
}

void RegisterAddOnCommands()
{
  CFxRegisterStaticCommand(g_load);
  CFxRegisterStaticCommand(g_unload);
}

void UnregisterAddOnCommands()
{
  CFxUnregisterStaticCommand(g_unload);
  CFxUnregisterStaticCommand(g_load);
}
