/*
 * Combines the state of the document's command context, its script engine and Qt's modal widget
 * into one bit mask, keeping nothing between calls.
 */
#include "ComputeCMDACTIVE.h"

#include "CFxCommandContext.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxScriptEngine.h"

#include <QApplication>

namespace {
constexpr short kCommandRuns = 1;
constexpr short kTransparent = 2;
constexpr short kScript = 4;
constexpr short kModalDialog = 8;
constexpr short kLISP = 32;
} // namespace

short ComputeCMDACTIVE(const OdDbDatabase* database)
{
  CFxDocument* document = DOCUMENT_OF_DATABASE(database);
  if (!document)
    return 0;
  short value = 0;
  const CFxCommandContext* context = CFxCommandContext::Of(document);
  if (context && context->IsBusy()) {
    // The bits add up: a transparent command inside a command run by a script gives 1 + 2 + 4 = 7,
    // and an open modal dialog makes it 15.
    value |= kCommandRuns;
    if (context->HasTransparentCommand())
      value |= kTransparent;
    if (const CFxScriptEngine* script = document->GetScriptEngine(); script && script->IsRunning())
      value |= kScript;
    if (context->HasLISPCommand())
      value |= kLISP;
  }
  // A program without widgets (the converter, tests) has no dialogs.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) && QApplication::activeModalWidget())
    value |= kModalDialog;
  return value;
}
