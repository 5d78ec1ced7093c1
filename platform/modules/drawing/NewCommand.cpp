/*
 * Finds the template for a new drawing and has the document manager make the document from it. The
 * profile supplies a default, the user may be asked to confirm or replace it, and an empty string
 * means "no template" all the way through to NewDocument. The static helpers keep no state: each
 * looks the profile up again, so a changed profile counts at the next call.
 */
#include "NewCommand.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "CFxCommandContext.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxExpressionParser.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServices.h"
#include "GetLastNewFileTemplatePath.h"
#include "OdEdCommandContext.h"
#include "OdEdUserIO.h"
#include "OdDbHostAppServices.h"
#include "OdError.h"

namespace {
QString tr(const char* text)
{
  return QCoreApplication::translate("NewCommand", text);
}
} // namespace

// Folder and file are joined as they come, so a folder must bring its own trailing separator. A
// folder without a file name counts as no template.
CFxString NewCommand::defaultTemplate()
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
  CFxString folder, file;
  GetLastNewFileTemplatePath(profiles ? profiles->GetCurrentProfile() : nullptr, folder, file);
  return file.isEmpty() ? CFxString() : folder + file;
}

CFxString NewCommand::templateDialogStart()
{
  const CFxString def = defaultTemplate();
  if (!def.isEmpty())
    return def;
  CFxSystemServices* services = GetFxSystemServices();
  CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
  CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
  CFxSystemFiles* files = profile ? profile->GetSystemFiles() : nullptr;
  // Forward slashes are used while the path is tested and built; the return below turns them back
  // into the platform's own.
  const QString folder = files ? QDir::fromNativeSeparators(files->GetTemplateDwgPath().toQString()) : QString();
  if (folder.isEmpty() || !QFileInfo(folder).isDir())
    return CFxString(QStringLiteral("."));
  // The trailing separator marks the result as a folder, not a file to preselect: on Windows,
  // C:\Templates gives C:\Templates\.
  return CFxString(QDir::toNativeSeparators(QDir(folder).absolutePath() + QLatin1Char('/')));
}

// True only when three things hold: no default, file dialogs switched on, and no parser in the
// chain with input left. Missing services or a missing host count as "ask".
bool NewCommand::wouldAskTheDialogForNothing(const CFxString& def)
{
  if (!def.isEmpty())
    return false;
  CFxSystemServices* services = GetFxSystemServices();
  OdDbHostAppServices* host = services ? services->GetHostAppServices() : nullptr;
  if (!host || !host->getFILEDIA())
    return false;
  // An answer that waits for the question (the next item of a script, a macro or a typed line)
  // still answers it.
  CFxDocumentManager* documents = services->GetDocumentManager();
  CFxCommandContext* context = CFxCommandContext::Of(documents ? documents->GetActiveDocument() : nullptr);
  // Parsers are nested, so the whole chain is walked: an inner one may be used up while an outer
  // one still holds the answer. With no active context the loop is skipped and nothing counts as
  // waiting.
  for (CFxExpressionParser* p = context ? context->GetParameterParser() : nullptr; p; p = p->GetNextParser())
    if (!p->IsEmpty())
      return false;
  return true;
}

CFxString NewCommand::askTemplate(OdEdUserIO* io)
{
  const CFxString def = defaultTemplate();
  // Without an input object the default is taken unasked; in the other case def is empty, so the
  // result is "no template".
  if (!io || wouldAskTheDialogForNothing(def))
    return def;
  // The question starts where the sheet command's does: at the default template, else in the
  // profile's template folder, whose name Enter then takes as "none", as it takes ".".
  const QString shown = templateDialogStart().toQString();
  const QString answer = io->getFilePath(OdString(tr("Template file name <%1>:").arg(shown)), 0,
                                         OdString(tr("Select Template")), OdString(u"dwt"), OdString(shown),
                                         OdString(tr("Drawing template (*.dwt)|*.dwt|DXF drawing (*.dxf)|*.dxf")))
                           .qstr();
  // The start folder is a place, not a template, so getting it back means none. With a default,
  // shown is that default and the same answer is a real choice, hence the test on def.
  if (answer == QLatin1String(".") || (def.isEmpty() && answer == shown))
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
