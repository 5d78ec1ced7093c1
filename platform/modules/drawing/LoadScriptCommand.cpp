/*
 * Asks for a script path, makes sure that the document has a script engine and that the path is an
 * existing file, then hands the file to that engine. Each refusal prints its own message and then
 * throws an OdError, so the steps further down can count on what was checked.
 */
#include "LoadScriptCommand.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "CFxDocument.h"
#include "CFxScriptEngine.h"
#include "CommandDocument.h"
#include "DialogFolder.h"
#include "OdEdUserIO.h"
#include "OdError.h"

namespace {
QString tr(const char* text)
{
  return QCoreApplication::translate("LoadScriptCommand", text);
}
} // namespace

void LoadScriptCommand::run(OdEdCommandContext* context)
{
  const QString path = userIO(context)->getFilePath(OdString(tr("Script file:")), 0, OdString(tr("Run Script")),
                                                    OdString(u"scr"),
                                                    OdString(DialogFolder::start(context, DialogFolder::kScript)),
                                                    OdString(tr("Script (*.scr)|*.scr"))).qstr();
  CFxDocument* document = CommandDocument::of(context);
  CFxScriptEngine* scripts = document ? document->GetScriptEngine() : nullptr;
  if (!scripts) {
    message(context, tr("Scripts cannot run here."));
    throw OdError(eNotApplicable);
  }
  if (!QFileInfo(path).isFile()) {
    message(context, tr("Cannot find the script file %1.").arg(path));
    throw OdError(eFileNotFound);
  }
  // Kept before the run, so the folder is remembered even when the engine then refuses the file.
  DialogFolder::remember(DialogFolder::kScript, path);
  // The engine's own reason is shown when it gives one; the general text stands in for an empty
  // LastError.
  if (!scripts->RunScript(CFxString(path))) {
    const QString why = scripts->LastError();
    message(context, why.isEmpty() ? tr("Cannot read the script file %1.").arg(path) : why);
    throw OdError(eFileAccessErr);
  }
}
