#include "CFxEditorReactorImpl.h"

#include <algorithm>
#include "CFxUserIOImpl.h"
#include "CFxUserIOSite.h"

#include "CFxAPI.h"
#include "CFxCommandContext.h"
#include "CFxCommandToken.h"
#include "CFxExpressionParser.h"

#include "CFxDatabase.h"
#include "CFxDisplayDeviceImpl.h"
#include "CFxDocument.h"
#include "CFxDocumentInputImpl.h"
#include "CFxDocumentIterator.h"
#include "CFxDocumentManager.h"
#include "CFxInferencePointManager.h"
#include "CFxMainFrame.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxPropertiesPalette.h"
#include "CFxSystemFiles.h"
#include "CFxUI.h"
#include "CFxPickfirstRule.h"
#include "CFxSelectionSet.h"
#include "CFxSystemServices.h"
#include "CFxUtils.h"
#include "LoadTranslations.h"
#include "OdEdCommand.h"
#include "OdError.h"
#include "OdString.h"

#include <QCoreApplication>
#include <QWidget>

namespace {
CFxPropertiesPalette* Palette()
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  return frame ? frame->GetPropertiesPalette() : nullptr;
}

// Every variable change of a running script passes here: the name is compared in place.
bool named(const OdString& name, QLatin1String variable)
{
  // Most names differ in length (LASTPROMPT changes with every line shown): no comparing then.
  return name.getLength() == variable.size() && name.qstr().compare(variable, Qt::CaseInsensitive) == 0;
}

// Calls the function with every open document.
template <typename Function>
void forEachDocument(Function&& function)
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
  if (!documents)
    return;
  CFxDocumentIteratorPtr it = documents->NewIterator();
  if (it.isNull()) {
    // A manager that lists no documents still has its active one.
    if (CFxDocument* active = documents->GetActiveDocument())
      function(active);
    return;
  }
  for (; !it->Done(); it->Next())
    if (CFxDocument* document = it->GetDocument())
      function(document);
}

// A prompt of the drawing that waits for a point shows the cursor's point as the new ortho
// setting gives it at once (the rubber band turns level or upright without a mouse move).
void followOrtho(OdDbDatabase* changed)
{
  forEachDocument([changed](CFxDocument* document) {
    auto* io = dynamic_cast<CFxUserIOImpl*>(document->GetInputPointManager());
    CFxUserIOSite* site = io ? io->Site() : nullptr;
    QWidget* view = site ? site->ViewWidget() : nullptr;
    if (!view || !io->IsPending() || (changed && site->Database() != changed))
      return;
    // The cursor's last place over the view, as the prompt's loop was told it.
    const QPoint pixel = io->GetHitTestInfo().GetScreenPoint();
    OdGePoint3d cursor;
    try {
      if (!view->rect().contains(pixel) || !site->PixelToWorld(pixel, cursor))
        return;
    } catch (const OdError&) {
      return;  // the view cannot map it now: the next move will
    }
    io->UpdateTrackers(io->InputPoint(cursor, site->Database()));
  });
}
}  // namespace

const QStringList& CFxEditorReactorImpl::VariablesHeard()
{
  static const QStringList names{ QStringLiteral("PICKADD"), QStringLiteral("LOCKUI"), QStringLiteral("OSMODE"),
                                  QStringLiteral("ORTHOMODE"),
                                  QStringLiteral("LWDISPSCALE"), QStringLiteral("LWDEFAULT"),
                                  QStringLiteral("LANGUAGE"), QStringLiteral("CURSORSIZE") };
  return names;
}

void CFxEditorReactorImpl::sysVarChanged(OdDbDatabase* db, const OdString& name)
{
  if (named(name, QLatin1String("PICKADD"))) {
    if (CFxPropertiesPalette* palette = Palette())
      palette->UpdatePickAddButton();
    return;
  }
  if (named(name, QLatin1String("LOCKUI"))) {
    CFxSystemServices* services = GetFxSystemServices();
    if (CFxUI* ui = services ? services->GetUI() : nullptr)
      ui->ApplyToolbarLocks();
    return;
  }
  if (named(name, QLatin1String("OSMODE"))) {
    // The running snaps change at once in every prompt that waits (F3, the drafting options),
    // except while an object-snap override has its own.
    forEachDocument([](CFxDocument* document) {
      if (auto* io = dynamic_cast<CFxUserIOImpl*>(document->GetInputPointManager()); io && !io->HasActiveModifier())
        io->SetCurrentOSMODE(io->Site()->OsnapMode());
    });
    return;
  }
  if (named(name, QLatin1String("ORTHOMODE"))) {
    followOrtho(db);
    return;
  }
  if (named(name, QLatin1String("LWDISPSCALE")) || named(name, QLatin1String("LWDEFAULT"))) {
    // Every drawing shows its lineweights at the new scale, or the new default, at once.
    forEachDocument([](CFxDocument* document) {
      if (CFxDisplayDeviceImpl* device = document->GetFxDisplayDevice())
        device->InvalidateAllViewports();
    });
    return;
  }
  if (named(name, QLatin1String("CURSORSIZE"))) {
    // The crosshair takes its new size at once, where the cursor is.
    forEachDocument([](CFxDocument* document) {
      if (auto* io = dynamic_cast<CFxUserIOImpl*>(document->GetInputPointManager()))
        io->Site()->UpdateOverlay();
    });
    return;
  }
  if (!named(name, QLatin1String("LANGUAGE")))
    return;
  // The language switches only during start-up: once the main window exists its texts stay.
  // The customisation is written back, and the next start reads the new language's own
  // customisation file (an empty menu file location takes the language's default).
  CFxSystemServices* services = GetFxSystemServices();
  CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  if (frame && frame->GetMainWindow()) {
    if (CFxUI* ui = services->GetUI())
      ui->SaveAll();
    CFxProfileManager* profiles = services->GetProfileManager();
    if (CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr)
      if (CFxSystemFiles* files = profile->GetSystemFiles())
        files->SetMenuFile(CFxString());
    return;
  }
  ++m_translationLoads;
  LoadTranslations(CFxUtils::GetAppVariableInt("LANGUAGE", 0));
}

CFxDocument* CFxEditorReactorImpl::DocumentOf(OdEdCommandContext* context)
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
  if (!documents)
    return nullptr;
  if (context) {
    // Mostly the active document's: it is asked first, without walking the documents.
    if (CFxDocument* active = documents->GetActiveDocument(); active && active->GetCommandContext() == context)
      return active;
    CFxDocumentIteratorPtr it = documents->NewIterator();
    for (; !it.isNull() && !it->Done(); it->Next())
      if (CFxDocument* document = it->GetDocument(); document && document->GetCommandContext() == context)
        return document;
  }
  return documents->GetActiveDocument();
}

void CFxEditorReactorImpl::commandWillStart(OdEdCommand* command, OdEdCommandContext* context)
{
  CFxDocument* document = DocumentOf(context);
  if (!document || !command)
    return;
  Running& entry = RunningOf(document);
  ++entry.commands;
  const Running running = entry; // what follows may start or end other commands
  const OdInt32 flags = command->flags();
  // A command inside another one of the document is part of that one's undo step.
  const bool nested = running.commands > 1 && running.lisp == 0;
  if (CFxDatabase* db = document->GetFxDatabase(); db && CFxPickfirstRule::OpensUndoGroup(flags, nested))
    db->BeginUndoGroup(CFxString(command->localName().qstr()));
  if (command->globalName().qstr().contains(QStringView(u"_MAINSELECT")))
    return;  // the selection at idle keeps the set it fills
  // Input sent with changes of the selection prohibited (a view change by the mouse) leaves
  // the set as it is.
  if (const CFxCommandContext* context = CFxCommandContext::Of(document))
    if (const CFxCommandToken* token = context->GetTopCommand())
      if (const CFxExpressionParser* parser = token->GetParser(); parser && parser->IsSelectionSetModificationProhibited())
        return;
  if (!CFxPickfirstRule::ClearsPickfirst(running.commands, running.lisp > 0, flags & OdEdCommand::kUsePickset))
    return;
  if (CFxDocumentInputImpl* input = CFxDocumentInputImpl::Of(document))
    if (CFxSelectionSet* pickfirst = input->Site().PickfirstSet(); pickfirst && !pickfirst->IsEmpty()) {
      pickfirst->Clear();
      pickfirst->OnSelectionEnded();
      input->Site().UpdateOverlay();
      if (CFxPropertiesPalette* palette = Palette())
        palette->Refresh();
    }
}

void CFxEditorReactorImpl::modelessOperationWillStart(const OdString& contextStr)
{
  // A value set from the palette ("PROPERTY_VALUE") or from a tool bar's control
  // ("LAYER_VALUE", "COLOR_VALUE" ...) is one undo step.
  if (!contextStr.qstr().endsWith(QLatin1String("_VALUE")))
    return;
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
  CFxDocument* document = documents ? documents->GetActiveDocument() : nullptr;
  if (CFxDatabase* db = document ? document->GetFxDatabase() : nullptr)
    db->BeginUndoGroup(CFxString(QCoreApplication::translate("CFxEditorReactorImpl", "Properties")));
}

CFxEditorReactorImpl::Running& CFxEditorReactorImpl::RunningOf(CFxDocument* document)
{
  for (auto& entry : m_running)
    if (entry.first == document)
      return entry.second;
  return m_running.emplace_back(document, Running()).second;
}

void CFxEditorReactorImpl::Leave(OdEdCommandContext* context, int Running::*count)
{
  CFxDocument* document = DocumentOf(context);
  const auto it = std::find_if(m_running.begin(), m_running.end(),
                               [document](const auto& entry) { return entry.first == document; });
  if (it == m_running.end())
    return;
  --(it->second.*count);
  if (it->second.commands <= 0 && it->second.lisp <= 0)
    m_running.erase(it);
}

void CFxEditorReactorImpl::commandEnded(OdEdCommand*, OdEdCommandContext* context) { Leave(context, &Running::commands); }
void CFxEditorReactorImpl::commandCancelled(OdEdCommand*, OdEdCommandContext* context)
{
  Leave(context, &Running::commands);
}
void CFxEditorReactorImpl::commandFailed(OdEdCommand*, OdEdCommandContext* context)
{
  Leave(context, &Running::commands);
  // The command's own reason follows from command processing.
  if (CFxSystemServices* services = GetFxSystemServices())
    services->PrintLine(CFxString(CFxUtils::getBaseString(CFxUtils::kCommandFailedText)));
}

void CFxEditorReactorImpl::beginSave(OdDbDatabase* db, const OdString& intendedName)
{
  // Inference points are never saved (the service object gives no manager today).
  if (CFxSystemServices* services = GetFxSystemServices())
    if (CFxInferencePointManager* inference = services->GetInferencePointManager())
      inference->RemoveInferencePoints(db);
  if (CFxAPI* api = FXAPI())
    api->NotifyApplications(4, intendedName.c_str());
}

void CFxEditorReactorImpl::saveComplete(OdDbDatabase*, const OdString& actualName)
{
  if (CFxAPI* api = FXAPI())
    api->NotifyApplications(5, actualName.c_str());
}

void CFxEditorReactorImpl::beginAttach(OdDbDatabase* toDb, const OdString& fileName, OdDbDatabase*)
{
  if (m_attachCount++ == 0)
    m_attaching = toDb;
  if (CFxAPI* api = FXAPI())
    api->NotifyApplications(15, fileName.c_str());
}

void CFxEditorReactorImpl::abortAttach(OdDbDatabase*)
{
  if (m_attachCount > 0 && --m_attachCount == 0)
    m_attaching = nullptr;
}

void CFxEditorReactorImpl::endAttach(OdDbDatabase*)
{
  if (m_attachCount > 0 && --m_attachCount == 0)
    m_attaching = nullptr;
  if (CFxAPI* api = FXAPI())
    api->NotifyApplications(16, u"");
}

void CFxEditorReactorImpl::lispWillStart(OdEdCommandContext* context, const OdString&)
{
  if (CFxDocument* document = DocumentOf(context)) {
    ++RunningOf(document).lisp;
    if (CFxAPI* api = document->GetKVTWrapper())
      api->ResetUndoGroupOnLispStart();
  }
}

void CFxEditorReactorImpl::lispEnded(OdEdCommandContext* context)
{
  if (CFxDocument* document = DocumentOf(context))
    if (CFxAPI* api = document->GetKVTWrapper())
      api->ResetUndoGroupOnLispEnd();
  Leave(context, &Running::lisp);
}

void CFxEditorReactorImpl::lispCancelled(OdEdCommandContext* context)
{
  lispEnded(context);
}
