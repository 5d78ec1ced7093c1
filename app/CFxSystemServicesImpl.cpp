#include "CFxSystemServicesImpl.h"
#include "CFxSupportFileHooks.h"
#include "CFxHelpFiles.h"
#include "CFxResources.h"
#include "CFxFileData.h"
#include "CFxActiveDatabaseProvider.h"
#include "CFxErrorStream.h"
#include "CFxGeometryDrag.h"

#include "CFxActionRecorderImpl.h"

#include "CFxCrashTimeSave.h"
#include "CFxUserInterfaceLock.h"
#include "CFxSystemServicesMembers.h"

#include "CFxAutomationHooks.h"
#include "CFxCommandContext.h"
#include "CFxCommandParser.h"
#include "CFxCommandStringEntry.h"
#include "CFxExpressionParser.h"
#include "CFxInputQueue.h"
#include "CFxPromptInput.h"
#include "CFxWhiteSpaceScope.h"
#include "CFxDatabaseImpl.h"
#include "CFxFileBuf.h"
#include "CFxPropertyBase.h"
#include "CFxLayoutControl.h"
#include "ole/CFxOleServer.h"
#include "CFxDlgPassword.h"
#include "CFxPlPreviewEngine.h"
#include "CFxPlotMain.h"
#include "CFxPlotSettingsBase.h"
#include "CFxRuntimeClassTable.h"
#include "CFxSetVarValidator.h"
#include "CFxUndoControllerImpl.h"
#include "vsta/CFxVSTAImpl.h"
#include "CommandInputHistory.h"
#include "CFxTokenSelection.h"
#include "CFxVEXILQTGateImpl.h"
#include "CFxUserImageTracker.h"
#include "CFxAddOnCommands.h"
#include "CFxMainSelectCommand.h"
#include "CFxMouseHookCommand.h"
#include "CFxBagFilerImpl.h"
#include "CFxBitmapDeviceImpl.h"
#include "CFxGeometryClipperImpl.h"
#include "OdRxRasterServices.h"
#include "DrawingLibraryExtensions.h"
#include "FxKernel.h"
#include "FxRender.h"
#include "CFxNetworkModule.h"
#include "OdDbLayout.h"
#include "OdDbLayoutPaperPE.h"
#include "OdDbRasterImage.h"
#include "OdDbViewTableRecord.h"
#include "OdDbViewport.h"
#include "OdDbViewportTableRecord.h"
#include "OdEdCommandStack.h"
#include "OdGsInit.h"
#include "OdGsView.h"
#include "CFxPreferences.h"
#include "CFxPreferencesSystem.h"
#include "OdRxDictionary.h"
#include "OdRxClass.h"
#include "OdRxDynamicLinker.h"
#include "OdRxObjectImpl.h"
#include "OdWinNTCrypt.h"
#include "PdfKeyExtension.h"
#include "RegisterDocumentImplClass.h"
#include "CFxDocumentInput.h"
#include "CKVTWrapper.h"
#include "CFxDocumentInputImpl.h"
#include "SysVarRegistration.h"
#include "dlg_initialize.h"

#include <QLocale>

#include "CFxApplication.h"
#include "CFxStartupDrawingRead.h"
#include "CFxExtendedApiModule.h"
#include "CFxDocumentWindowManager.h"
#include "CFxMainFrame.h"
#include "CFxMainWindowImpl.h"
#include "CFxProductVersion.h"
#include "CFxCustomEventType.h"

#include "OdError.h"
#include "OdResBuf.h"
#include "OdString.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include "CFxMessageBox.h"
#include "CFxFileDialog.h"
#include "CFxSupportFileRules.h"
#include "CFxEscapePoll.h"
#include "CFxMessageBoxMapping.h"
#include "WinMessageBox.h"
#include "OdRxInit.h"
#include "CFxDocument.h"
#include "CFxScriptEngine.h"
#include "CFxDocumentManager.h"
#include "CFxEditorSaveEvents.h"
#include "CFxProfile.h"
#include "CFxProfileLoadReport.h"
#include "CFxProfileManager.h"
#include "CFxSystemFiles.h"
#include "CFxSystemFilesImpl.h"

#include <QDesktopServices>
#include <QInputDialog>
#include <QPointer>
#include <QUrl>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <cstdarg>
#include <cstdio>

namespace {

const char16_t* const kLanguage = u"LANGUAGE";

// Whether a parser or one chained behind it still holds input.
bool HoldsInput(const CFxExpressionParser* parser)
{
    for (; parser; parser = parser->GetNextParser())
        if (!parser->IsEmpty())
            return true;
    return false;
}

// A prompt of the document met a pause: what was queued behind it waits until the user has
// answered that prompt, then comes back with the options of the parser it was taken from.
void HoldAfterPause(CFxDocument* document, CFxExpressionParser* parser, CFxInputQueue& queue)
{
    while (parser && parser->IsEmpty())
        parser = parser->GetNextParser();
    if (!parser) {
        queue.Hold([] {});
        return;
    }
    const OdResBufPtr rest = parser->GetBuffer();
    parser->ClearBuffer();
    CFxCommandStringEntry::Options options;
    options.m_bSuppressSystemOutput = parser->IsSystemOutputSuppressed();
    options.m_bSuppressCommandOutput = parser->IsCommandOutputSuppressed();
    options.m_bSuppressCommandNames = parser->IsCommandNamesSuppressed();
    options.m_bIgnoreLISP = parser->IsLISPIgnored();
    options.m_bDisableHistory = parser->IsHistoryDisabled();
    options.m_bIgnoreDoubleQuotes = parser->IsDoubleQuotesIgnored();
    options.m_bUserInput = parser->IsUserInput();
    options.m_bUCS = parser->IsUCS();
    options.m_bIgnoreWhiteSpace = parser->IsWhiteSpaceIgnored();
    options.m_bLispResultWanted = parser->IsLispResultWanted();
    const bool commandInput = parser->IsMacroSymbolsIgnored();
    queue.Hold([document, rest, options, commandInput] {
        CFxCommandContext* context = CFxCommandContext::Of(document);
        CFxExpressionParser* head = context ? context->GetParameterParser() : nullptr;
        if (!head)
            return;
        // The rest of a menu macro is read as a menu macro still: its ";" are Enter.
        CFxExpressionParser* next = CFxCommandStringEntry::MakeParser(commandInput, document, rest);
        CFxCommandStringEntry::ApplyOptions(*next, commandInput, &options);
        head->SetNextParser(next);
    });
}

// The big fonts and the code pages of their text.
struct BigFont
{
    const char16_t* file;
    OdCodePageId codePage;
};
constexpr BigFont kBigFonts[] = {
    { u"kanji-j1.shx", CP_ANSI_932 }, { u"kanji-j2.shx", CP_ANSI_932 },
    { u"chineset.shx", CP_ANSI_950 }, { u"fssim.shx", CP_ANSI_936 },
    { u"kshp.shx", CP_ANSI_949 },     { u"big_font.shx", CP_ANSI_950 },
    { u"japanese.shx", CP_ANSI_932 }, { u"visiojp.shx", CP_ANSI_932 },
};

// Run-time classes defined by their own libraries, registered through their own functions.
struct OwnClass
{
    const char16_t* name;
    void (*init)();
    void (*uninit)();
};
const OwnClass kOwnClasses[] = {
    { u"CFxDatabase", &CFxDatabase::rxInit, &CFxDatabase::rxUninit },
    { u"CFxDatabaseImpl", &CFxDatabaseImpl::rxInit, &CFxDatabaseImpl::rxUninit },
    { u"CFxEditorReactor", &CFxEditorReactor::rxInit, &CFxEditorReactor::rxUninit },
    { u"CFxEditor", &CFxEditor::rxInit, &CFxEditor::rxUninit },
    { u"CFxFileBuf", &CFxFileBuf::rxInit, &CFxFileBuf::rxUninit },
    { u"CFxPropertyBase", &CFxPropertyBase::rxInit, &CFxPropertyBase::rxUninit },
    { u"CFxUndoControllerImpl", &CFxUndoControllerImpl::rxInit, &CFxUndoControllerImpl::rxUninit },
    { u"CFxAbstractViewPE", &CFxAbstractViewPE::rxInit, &CFxAbstractViewPE::rxUninit },
    { u"CFxAbstractViewportPE", &CFxAbstractViewportPE::rxInit, &CFxAbstractViewportPE::rxUninit },
    { u"CFxAbstractViewportTableRecordPE", &CFxAbstractViewportTableRecordPE::rxInit,
      &CFxAbstractViewportTableRecordPE::rxUninit },
    { u"CFxAbstractViewTableRecordPE", &CFxAbstractViewTableRecordPE::rxInit,
      &CFxAbstractViewTableRecordPE::rxUninit },
    { u"CFxDocumentImpl", &RegisterDocumentImplClass, &UnregisterDocumentImplClass },
    { u"CFxBagFiler", &CFxBagFiler::rxInit, &CFxBagFiler::rxUninit },
    { u"CFxBagFilerImpl", &CFxBagFilerImpl::rxInit, &CFxBagFilerImpl::rxUninit },
    { u"CFxVectorizeDevice", &CFxVectorizeDevice::rxInit, &CFxVectorizeDevice::rxUninit },
    { u"CFxBitmapDeviceImpl", &CFxBitmapDeviceImpl::rxInit, &CFxBitmapDeviceImpl::rxUninit },
    { u"CFxGeometryClipper", &CFxGeometryClipper::rxInit, &CFxGeometryClipper::rxUninit },
    { u"CFxGeometryClipperImpl", &CFxGeometryClipperImpl::rxInit, &CFxGeometryClipperImpl::rxUninit },
};

const OwnClass* ownClass(const OdString& name)
{
    for (const OwnClass& c : kOwnClasses)
        if (name == OdString(c.name))
            return &c;
    return nullptr;
}

// The engine's current editor as the editor class every editor derives from.
OdEditorImplPtr currentEditorImpl()
{
    OdEditor* editor = odedEditor();
    OdEditorImplPtr impl = OdEditorImpl::cast(editor);
    if (impl.isNull())
        throw OdError_NotThatKindOfClass(editor ? editor->isA() : nullptr, OdEditorImpl::desc());
    return impl;
}

// Takes the view extensions off the engine's view, viewport and view-record classes, in the
// order the start-up removes them; whatever was installed there goes.
void RemoveViewExtensions()
{
    OdGsView::desc()->delX(OdAbstractViewPE::desc());
    OdDbViewport::desc()->delX(OdAbstractViewPE::desc());
    OdDbViewportTableRecord::desc()->delX(OdAbstractViewPE::desc());
    OdDbViewTableRecord::desc()->delX(OdAbstractViewPE::desc());
    OdDbViewport::desc()->delX(OdDbAbstractViewportData::desc());
    OdDbViewportTableRecord::desc()->delX(OdDbAbstractViewportData::desc());
    OdDbViewTableRecord::desc()->delX(OdDbAbstractViewportData::desc());
}

} // namespace

CFxSystemServicesImpl::CFxSystemServicesImpl()
    : m_members(std::make_unique<CFxSystemServicesMembers>())
{
    // The layout controls keep print configurations when the export library stores plot
    // settings with the layouts.
    CFxLayoutControl::SetFeaturePrintConfigurations(CFxPlotSettingsBase::defaultStorageType() == 4,
                                                    &CFxLayout_layoutSettings);
}

CFxSystemServicesImpl::~CFxSystemServicesImpl()
{
    // Services still running (an Initialize without its Uninitialize) are taken down first.
    if (m_initCount > 0) {
        m_initCount = 1;
        Uninitialize();
    }
    m_members->previousEditor.release();
    m_members->editor.release();
    if (GetFxSystemServices() == this)
        SetFxSystemServices(nullptr);
}

void CFxSystemServicesImpl::Initialize(CFxExtendedApiModule* extendedApi, CFxMFCUIImpl* mfcBridge,
                                       CFxLISPModule* lisp)
{
    m_extendedApi = extendedApi;
    m_mfcBridge = mfcBridge;
    m_lisp = lisp;
    if (m_initCount > 0) {
        ++m_initCount;
        return;
    }
    m_startupError.clear();
    try {
        SetFxSystemServices(this);
        Done(kStepRegistered);
        odInitialize(&m_members->odaSystemServices);
        Done(kStepEngine);
        odgsInitialize();
        Done(kStepGraphics);
        fxRenderInit();
        Done(kStepRender);
        InitServices();
        RegisterPdfKeyClasses();
        Done(kStepPdfClasses);
        InstallPdfKeyExtension();
        Done(kStepPdfExtension);
        // The engine's underlay modules stay loaded until the engine itself ends; the PDF
        // module's own commands are not offered.
        odrxDynamicLinker()->loadModule(OdString(CFxStartupModules::ModuleName(CFxStartupModules::kPdfUnderlayModule).toQString()), true);
        OdEdCommandStack* commands = odedRegCmds();
        if (commands && commands->groupNames().contains(OdString(u"PdfUnderlay")))
            commands->removeGroup(OdString(u"PdfUnderlay"));
        // The DGN underlay module of this engine takes no host services of its own.
        odrxDynamicLinker()->loadModule(OdString(CFxStartupModules::ModuleName(CFxStartupModules::kDgnUnderlayModule).toQString()), true);
    } catch (const OdError& error) {
        // A start-up cut short is not counted as running: it is reported, taken down as far as
        // it came, and the program is asked to end with a failure code.
        ReportStartupFailure(error);
        TakeDown();
        Exit(1);
        return;
    }
    ++m_initCount;
}

void CFxSystemServicesImpl::Uninitialize()
{
    if (m_initCount <= 0)
        return;
    if (--m_initCount > 0)
        return;
    TakeDown();
}

void CFxSystemServicesImpl::TakeDown()
{
    // Every step is undone once (Undo clears its mark first), so after an engine error the
    // remaining steps are still taken down by the next round.
    for (int round = 0; round < kStepCount && m_done != 0; ++round) {
        try {
            if (Undo(kStepPdfExtension))
                RestorePdfKeyExtension();
            if (Undo(kStepPdfClasses))
                UnregisterPdfKeyClasses();
            UninitServices();
            if (Undo(kStepRender))
                fxRenderUninit();
            if (Undo(kStepGraphics))
                odgsUninitialize();
            if (Undo(kStepEngine))
                odUninitialize();
        } catch (const OdError& error) {
            CFxErrorStream::WriteLine(error.description().qstr());
        }
    }
    m_members->editor.release();
    if (CFxApplication* app = GetFxApplication())
        app->SetTranslators({});
}

bool CFxSystemServicesImpl::Undo(StartStep step)
{
    if (!IsDone(step))
        return false;
    m_done &= ~(1ull << step);
    return true;
}

void CFxSystemServicesImpl::RegisterClass(const char16_t* name)
{
    const OdString className(name);
    if (const OwnClass* own = ownClass(className))
        own->init();
    else
        CFxRuntimeClassTable::Register(className);
    m_registeredClasses << className.qstr();
}

void CFxSystemServicesImpl::UnregisterClass(const char16_t* name)
{
    const OdString className(name);
    if (!m_registeredClasses.removeOne(className.qstr()))
        return;
    if (const OwnClass* own = ownClass(className))
        own->uninit();
    else
        CFxRuntimeClassTable::Unregister(className);
}

void CFxSystemServicesImpl::ReportStartupFailure(const OdError& error)
{
    m_startupError = error.description().qstr();
    const QString text = QCoreApplication::translate("CFxSystemServicesImpl",
                                                     "The application could not start its services: %1")
                             .arg(m_startupError)
        + QStringLiteral("\n")
        + QCoreApplication::translate("CFxSystemServicesImpl", "The application will close.");
    ShowStartupMessage(text);
}

void CFxSystemServicesImpl::ShowStartupMessage(const QString& text)
{
    // Before the main window exists the error stream is the only other record of it.
    CFxErrorStream::WriteLine(text);
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // The message waits for its answer, which another program of the user may give through
        // the instance channel (QUIT): the channel listens from now on.
        if (CFxApplication* app = GetFxApplication())
            app->listen();
        CFxMessageBox::critical(QApplication::activeWindow(), QCoreApplication::applicationName(), text);
    }
}

void CFxSystemServicesImpl::AssertHandler(const char* condition, const char* file, int line)
{
    VexilAssertFuncA(file, line, condition, nullptr, nullptr);
}

void CFxSystemServicesImpl::InitServices()
{
    CFxSystemServicesMembers& m = *m_members;

    CreateFxVSTA();
    Done(kStepVsta);
    // The root hook's exception log follows DEBUGMODE, once the host services exist.
    InstallDrawingLibraryExtensions([this]() -> OdInt32 {
        const CFxHostAppServicesImpl* host = m_members ? m_members->hostServices.get() : nullptr;
        return host ? host->getDEBUGMODE() : 0;
    });
    Done(kStepHooks);
    m.previousAssert = odSetAssertFunc(&CFxSystemServicesImpl::AssertHandler);
    Done(kStepAssert);

    m.hostServices = OdRxObjectImpl<CFxHostAppServicesImpl>::createObject();
    Done(kStepHostServices);
    QString sysVarError;
    if (!RegisterSysVars(&sysVarError))
        throw OdError(OdString(sysVarError));
    Done(kStepSysVars);

    for (const char16_t* name : { u"CFxModule", u"CFxView", u"CFxViewImpl", u"CFxVectorizeDevice", u"CFxDatabase",
                                  u"CFxDatabaseImpl", u"CFxDatabaseReactor", u"CFxDocument", u"CFxDocumentIterator",
                                  u"CFxInputPointManager", u"CFxBitmapDevice", u"CFxBitmapDeviceImpl", u"CFxInputContextReactor",
                                  u"CFxDocumentManagerReactor", u"CFxLayoutManagerReactor" })
        RegisterClass(name);

    m.overrulingBefore = OdRxOverrule::isOverruling();
    OdRxOverrule::setIsOverruling(true);
    OdRxOverrule::addOverrule(OdDbRasterImage::desc(), &m.rasterExplodeOverrule, false);
    Done(kStepOverrule);
    // The drawing of the command line is read on a worker thread from here on, while the
    // modules, the profile and the main window are made; the start-up document takes it.
    if (CFxApplication* app = GetFxApplication())
        CFxStartupDrawingRead::Start(m.hostServices.get(), app->GetStartupSwitches().GetDrawingName().toQString());

    for (const char16_t* name : { u"CFxEditorReactor", u"CFxEditor", u"CFxFileBuf", u"CFxUndoControllerImpl",
                                  u"CFxGeometryClipper", u"CFxGeometryClipperImpl", u"CFxAppInfo", u"CFxPropertyBase" })
        RegisterClass(name);

    // The program's editor takes the engine's place, with the engine editor's reactors.
    m.editor = CFxEditor::createObject();
    m.previousEditor = currentEditorImpl();
    Done(kStepEditor);
    m.editor->CopyFrom(m.previousEditor.get());
    odrxSysRegistry()->putAt(ODED_EDITOR_KEY, m.editor.get());
    odrxSysRegistry()->putAt(ODRX_EVENT_KEY, m.editor.get());
    SetFxEditorSaveEvents(m.editor.get());

    OdDbLayout::desc()->addX(OdDbLayoutPaperPE::desc(), &m.layoutPaper);
    Done(kStepLayoutPaper);
    for (const char16_t* name : { u"CFxGsViewGate", u"CFxAbstractViewPE", u"CFxAbstractViewportPE",
                                  u"CFxAbstractViewportTableRecordPE", u"CFxAbstractViewTableRecordPE" })
        RegisterClass(name);
    Done(kStepViewExtensions);
    RemoveViewExtensions();
    OdGsView::desc()->addX(OdAbstractViewPE::desc(), &m.viewPE);
    OdDbViewport::desc()->addX(OdAbstractViewPE::desc(), &m.viewportPE);
    OdDbViewportTableRecord::desc()->addX(OdAbstractViewPE::desc(), &m.viewportRecordPE);
    OdDbViewTableRecord::desc()->addX(OdAbstractViewPE::desc(), &m.viewRecordPE);
    OdDbViewport::desc()->addX(OdDbAbstractViewportData::desc(), &m.viewportPE);
    OdDbViewportTableRecord::desc()->addX(OdDbAbstractViewportData::desc(), &m.viewportRecordPE);
    OdDbViewTableRecord::desc()->addX(OdDbAbstractViewportData::desc(), &m.viewRecordPE);

    for (const char16_t* name : { u"CFxBagFiler", u"CFxBagFilerImpl", u"CFxSubentPath", u"CFxSubentRxPath",
                                  u"CFxDocumentImpl", u"CFxDraggingPreview" })
        RegisterClass(name);
    // Qt 6 has no HTTP client class of the old kind: no client is made (GetHttp stays null).

    m.network.reset();
    m_modules = CFxStartupModules();
    Done(kStepModules);
    m_modules.Load(CFxStartupModules::kBaseCommands);

    m.profileManager.AddReactor(&m.builtInApplications);
    Done(kStepProfileReactor);
    // The file-location defaults (with the profiles, next) hold a file in the temporary
    // folder; the add-on interface searches past the cache.
    CFxSupportFileHooks::holdTempFile = [](const QString& folder) {
        if (auto* services = dynamic_cast<CFxSystemServicesImpl*>(GetFxSystemServices()))
            services->HoldTempFile(CFxString(folder));
    };
    CFxSupportFileHooks::setFindFileCacheEnabled = [](bool enabled) {
        if (auto* services = dynamic_cast<CFxSystemServicesImpl*>(GetFxSystemServices()))
            services->SetFindFileCacheEnabled(enabled);
    };
    CFxSupportFileHooks::isFindFileCacheEnabled = [] {
        auto* services = dynamic_cast<CFxSystemServicesImpl*>(GetFxSystemServices());
        return services && services->IsFindFileCacheEnabled();
    };
    if (CFxApplication* app = GetFxApplication()) {
        m.profileManager.SetStartupProfileName(app->GetStartupSwitches().GetProfileName().toQString());
        // The first document that starts runs the start-up script of the command line.
        m.builtInApplications.SetStartupScript([app]() { return &app->GetStartupSwitches().GetScript(); });
    }
    // The file-location defaults store print settings as the export library keeps them.
    CFxSystemFilesImpl::SetPlotSettingsStorageType(CFxPlotSettingsBase::defaultStorageType());
    m.profileManager.Init();
    Done(kStepProfiles);

    // The network manager is made when first asked for (GetNetworkAccessManager): Qt Network is
    // the network module's and is not loaded on the way to the window.
    Done(kStepNetwork);
    // Support files named by a web address are fetched through the network manager.
    m_supportFiles.SetDownloader([this](const QString& url, const QString& localFile) {
        const auto download = GetNetworkAccessManager()
            ? CFxNetworkModule::Get<int (*)(const QString&, const QString&)>(CFxNetworkModule::kProgram, "network.download") : nullptr;
        return download ? download(url, localFile) : -1;
    });

    m_modules.Load(CFxStartupModules::kConstraints);
    // Of the variables it hears only those it acts on: a running script changes LASTPROMPT with
    // every line it shows.
    currentEditorImpl()->addReactor(&m.editorReactor, CFxEditorReactorImpl::VariablesHeard());
    // A reference being attached finds its files beside the drawing receiving it too.
    m_supportFiles.SetAttachingDatabase([this] {
        CFxEditorReactorImpl* reactor = GetEditorReactor();
        return static_cast<OdRxObject*>(reactor ? reactor->GetAttachingDatabase() : nullptr);
    });
    // Commands that start and end reach it through the command stack.
    if (OdEdCommandStack* commands = odedRegCmds())
        commands->addReactor(&m.editorReactor);
    Done(kStepEditorReactor);
    m.documentManager.AddReactor(&m.documentManagerReactor);
    // The drawing of the active document is "the active drawing" for what records into it
    // without a document (the undo of the program's variables, the editing time, the frozen
    // layer that cannot become current).
    SetFxActiveDatabaseProvider(&m.documentManager);
    // The commands-base library edits notes through the input engine of the command's document.
    static CFxVEXILQTGateImpl gate;
    CFxVEXILQTGate::SetGate(&gate);
    // Documents ask their commands' questions through the interactive input engine; the input
    // queued in the document's command parser (the rest of a typed line, a script) answers first.
    // Every document records user actions for action macros through its own recorder.
    CFxActionRecorder::SetMaker([](CFxDocument* document) -> std::unique_ptr<CFxActionRecorder> {
        return std::make_unique<CFxActionRecorderImpl>(document);
    });
    // The pictures add-ons place are drawn by the input's image trackers.
    CFxUserImageTracker::InstallMaker();
    CFxDocumentInput::SetMaker([](CFxDocument* document) {
        std::unique_ptr<CFxDocumentInput> input = CFxDocumentInputImpl::Create(document);
        if (CFxInputQueue* queue = static_cast<CFxDocumentInputImpl*>(input.get())->Site().InputQueue())
            queue->SetSource([document, queue](QString& answer) {
                CFxCommandContext* context = CFxCommandContext::Of(document);
                bool cancel = false;
                // A prompt that takes blanks (a file name, a text) takes the rest of the line.
                CFxExpressionParser* parser = context ? context->GetParameterParser() : nullptr;
                CFxWhiteSpaceScope whiteSpace(parser, queue->IsWhiteSpaceIgnored());
                // The answer is shown as the parser that gave it asks: a line the user typed at a
                // prompt of a command that a click started is chained behind the click's own
                // parser, and is the user's input (echoed by the command line, not again as a
                // script's answer); what a LISP expression typed there queues is the program's,
                // echoed with its prompt.
                CFxPromptInput::Origin origin;
                // While a pause holds a program's input, only the user answers: a program that
                // feeds the command is not asked for more.
                if (queue->IsHolding() && !HoldsInput(parser))
                    return false;
                bool pause = false;
                do {
                    if (!CFxPromptInput::NextText(context, answer, cancel, &origin))
                        return false;
                    pause = !cancel && answer == QLatin1String("\\") && !queue->IsHolding();
                    // A script has nobody to wait for: a pause in it gives no value.
                } while (pause && document->GetScriptEngine() && document->GetScriptEngine()->IsRunning());
                if (pause) {
                    HoldAfterPause(document, parser, *queue);
                    return false;
                }
                if (origin.known) {
                    queue->SetUserInput(origin.userInput);
                    queue->SetSystemOutputSuppressed(origin.systemOutputSuppressed);
                }
                queue->SetAfterTypedLine(origin.afterUserInput);
                if (cancel)
                    answer = QString(CFxInputQueue::kCancel);
                return true;
            });
        return input;
    });
    // Prompts answered from queued input alone (a drawing without the input engine) select
    // with the same modes as the input engine's selection prompt.
    CFxTokenSelection::Install();
    // Every document gets its add-on programming interface object.
    CKVTWrapper::Install();
    Done(kStepDocumentReactor);
    // New and open run "_.DOCINIT" in the new document through the command parser.
    m.documentManager.SetCommandRunner([](CFxDocument* document, const OdResBufPtr& chain) {
        return CFxCommandStringEntry::StartCommandParser(true, document, nullptr, chain);
    });
    // What the user sent after an interactive open ("OPEN plan.dxf ZOOM E ...") runs in the
    // drawing it opened: the input the active document's command has not taken yet moves into
    // the new document's "_.DOCINIT" and goes on there once the drawing is read. A script moves
    // on by itself (the rest of it follows the user as a script).
    // With no drawing open, the input is that of the parser running without a document (the
    // static expression parser): "OPEN plan.dxf CIRCLE 0,0 5" pasted then draws in plan.dxf.
    m.documentManager.SetPendingInputSource([](CFxDocument* active) {
        CFxCommandContext* context = CFxCommandContext::Of(active);
        CFxExpressionParser* parser = active ? (context ? context->GetParameterParser() : nullptr)
                                             : CFxExpressionParser::GetStaticExpressionParser();
        CFxScriptEngine* script = active ? active->GetScriptEngine() : nullptr;
        if (!parser || (script && script->IsRunning()))
            return OdResBufPtr();
        OdResBufPtr rest = parser->GetBuffer();
        parser->ClearBuffer();
        return rest;
    });

    // A new system language makes the language-dependent file locations take the defaults of
    // that language; the LANGUAGE notification then installs its translations.
    OdEditorImplPtr editor = currentEditorImpl();
    if (CFxProfile* profile = m.profileManager.GetCurrentProfile()) {
        if (int(QLocale::system().language()) != profile->GetPreferences()->GetSystem()->GetSavedSystemLanguage()) {
            profile->GetSystemFiles()->SetMenuFile(CFxString());
            profile->GetSystemFiles()->SetHelpFile(CFxString());
        }
    }
    editor->fire_sysVarWillChange(nullptr, OdString(kLanguage));
    editor->fire_sysVarChanged(nullptr, OdString(kLanguage));

    CFxSetVarValidator::CreateValidator();
    Done(kStepValidator);
    m_modules.Load(CFxStartupModules::kFurtherCommands);
    m_modules.Load(CFxStartupModules::kDrawingCommands);

    CFxFileDialog::Create();
    Done(kStepFileDialog);
    CFxPlotMain::init();
    Done(kStepPlot);
    CFxPlPreviewEngine::SetPreviewDialog(&m.previewDialog);
    Done(kStepPreviewDialog);
    if (CFxAutomationHooks::createApplicationObject)
        CFxAutomationHooks::createApplicationObject();
    Done(kStepAutomation);
    SetOleServer(CFxOleServer::Register());
    Done(kStepOleServer);
    m.documentManager.AddReactor(&m.ui);
    m.documentManager.AddReactor(&m.builtInApplications);
    Done(kStepDocumentReactors);

    m.objectManager = std::make_unique<CFxObjectManager>();
    Done(kStepObjectManager);
    RegisterClass(u"CFxGiXForm");
    m.geomUtils = std::make_unique<CFxGeomUtilsImpl>();
    Done(kStepGeomUtils);
    RegisterCryptService();
    Done(kStepCrypt);

    // A counted module that did not load ends the program once the start-up has run.
    if (m_modules.Failed()) {
        ShowStartupMessage(QCoreApplication::translate("CFxSystemServicesImpl",
                                                       "Failed to load modules. The application will close.")
                           + QStringLiteral("\n")
                           + QCoreApplication::translate("CFxSystemServicesImpl", "Please reinstall the application."));
        Exit(0);
    }

    for (const BigFont& font : kBigFonts)
        OdCharMapper::addBigFontWithCodepage(OdString(font.file), font.codePage);
    RegisterClass(u"CFxTextEngine");
    // It hears of no variable: none changes the grips.
    currentEditorImpl()->addReactor(&m.gripUpdateReactor, QStringList());
    // Commands that end reach it through the command stack.
    if (OdEdCommandStack* commands = odedRegCmds())
        commands->addReactor(&m.gripUpdateReactor);
    Done(kStepGripReactor);
    RegisterMouseHookCommand();
    RegisterMainSelectCommand();
    RegisterAddOnCommands();
    Done(kStepMouseHook);
    m.actionMacros.Initialize();
    Done(kStepActionMacros);
    odrxDynamicLinker()->loadModule(OdString(u"TD_Mgd.dll"), true);
    // Changed drawings are copied into SAVEFILEPATH every SAVETIME minutes.
    m.autoSave = std::make_unique<CFxAutoSave>();
}

void CFxSystemServicesImpl::UninitServices()
{
    CFxSystemServicesMembers& m = *m_members;

    m.autoSave.reset();
    // A drawing read at start-up that no document took.
    CFxStartupDrawingRead::Drop();
    CFxPlotSettingsBase_deleteGlobal();
    // The temporary drawings of geometry drags that never ended.
    CFxGeometryDrag::SweepTemporaryDrawings();
    UnregisterClass(u"CFxTextEngine");
    if (Undo(kStepActionMacros))
        m.actionMacros.Uninitialize();
    ClearCommandInputHistory();
    if (Undo(kStepMouseHook)) {
        UnregisterAddOnCommands();
        UnregisterMainSelectCommand();
        UnregisterMouseHookCommand();
    }
    if (Undo(kStepGeomUtils))
        m.geomUtils.reset();
    UnregisterClass(u"CFxGiXForm");
    if (Undo(kStepValidator))
        CFxSetVarValidator::DestroyValidator();
    if (Undo(kStepObjectManager))
        m.objectManager.reset();

    // The current system language is kept, so the next start finds it unchanged.
    if (IsDone(kStepProfiles)) {
        if (CFxProfile* profile = m.profileManager.GetCurrentProfile())
            profile->GetPreferences()->GetSystem()->SetSavedSystemLanguage(int(QLocale::system().language()));
    }
    if (Undo(kStepPlot))
        CFxPlotMain::uninit();
    if (Undo(kStepProfiles))
        m.profileManager.SaveAll();
    if (Undo(kStepProfileReactor)) {
        m.profileManager.RemoveReactor(&m.builtInApplications);
        CFxSupportFileHooks::holdTempFile = nullptr;
        CFxSupportFileHooks::setFindFileCacheEnabled = nullptr;
        CFxSupportFileHooks::isFindFileCacheEnabled = nullptr;
    }
    if (Undo(kStepDocumentReactors)) {
        m.documentManager.RemoveReactor(&m.builtInApplications);
        m.documentManager.RemoveReactor(&m.ui);
    }
    if (Undo(kStepVsta))
        DeleteFxVSTA();
    if (Undo(kStepOleServer)) {
        CFxOleServer::Revoke(m_oleServer);
        SetOleServer(nullptr);
    }
    if (Undo(kStepAutomation) && CFxAutomationHooks::releaseApplicationObject)
        CFxAutomationHooks::releaseApplicationObject();
    if (Undo(kStepEditorReactor)) {
        m_supportFiles.SetAttachingDatabase([] { return static_cast<OdRxObject*>(nullptr); });
        if (OdEdCommandStack* commands = odedRegCmds())
            commands->removeReactor(&m.editorReactor);
        if (OdEditor* editor = odedEditor())
            editor->removeReactor(&m.editorReactor);
    }
    // The engine's editor comes back with the reactors the program's editor holds.
    if (Undo(kStepEditor)) {
        if (GetFxEditorSaveEvents() == m.editor.get())
            SetFxEditorSaveEvents(nullptr);
        OdEditorImplPtr previous = m.previousEditor;
        m.editor->CopyTo(previous.get());
        m.editor->Clear();
        m.editor.release();
        odrxSysRegistry()->putAt(ODED_EDITOR_KEY, previous.get());
        odrxSysRegistry()->putAt(ODRX_EVENT_KEY, previous.get());
        m.previousEditor.release();
    }
    if (Undo(kStepDocumentReactor)) {
        CKVTWrapper::Uninstall();
        CFxDocumentInput::SetMaker(nullptr);
        CFxUserImageTracker::UninstallMaker();
        CFxActionRecorder::SetMaker(nullptr);
        CFxVEXILQTGate::SetGate(nullptr);
        if (GetFxActiveDatabaseProvider() == &m.documentManager)
            SetFxActiveDatabaseProvider(nullptr);
        m.documentManager.RemoveReactor(&m.documentManagerReactor);
    }
    if (Undo(kStepGripReactor)) {
        if (OdEdCommandStack* commands = odedRegCmds())
            commands->removeReactor(&m.gripUpdateReactor);
        if (OdEditor* editor = odedEditor())
            editor->removeReactor(&m.gripUpdateReactor);
    }
    if (Undo(kStepNetwork)) {
        m_supportFiles.SetDownloader([](const QString&, const QString&) { return -1; });
        if (m.network) {
            if (const auto save = CFxNetworkModule::Get<void (*)(CFxNetworkAccessManager*)>(CFxNetworkModule::kProgram, "network.save"))
                save(m.network.get());
        }
        m.network.reset();
    }
    m_http = nullptr;
    m.io.FreeLibraries();
    if (Undo(kStepModules))
        m_modules.UnloadAll();
    if (Undo(kStepFileDialog))
        CFxFileDialog::Destroy();
    if (Undo(kStepPreviewDialog) && CFxPlPreviewEngine::GetPreviewDialog() == &m.previewDialog)
        CFxPlPreviewEngine::SetPreviewDialog(nullptr);

    for (const char16_t* name : { u"CFxDraggingPreview", u"CFxDocumentImpl", u"CFxSubentRxPath", u"CFxSubentPath",
                                  u"CFxBagFilerImpl", u"CFxBagFiler" })
        UnregisterClass(name);
    if (Undo(kStepViewExtensions)) {
        RemoveViewExtensions();
    }
    for (const char16_t* name : { u"CFxAbstractViewTableRecordPE", u"CFxAbstractViewportTableRecordPE",
                                  u"CFxAbstractViewportPE", u"CFxAbstractViewPE", u"CFxGsViewGate" })
        UnregisterClass(name);
    if (Undo(kStepLayoutPaper))
        OdDbLayout::desc()->delX(OdDbLayoutPaperPE::desc());
    for (const char16_t* name : { u"CFxPropertyBase", u"CFxAppInfo", u"CFxGeometryClipperImpl", u"CFxGeometryClipper",
                                  u"CFxUndoControllerImpl", u"CFxFileBuf", u"CFxEditorReactor", u"CFxEditor" })
        UnregisterClass(name);
    if (Undo(kStepOverrule)) {
        OdRxOverrule::removeOverrule(OdDbRasterImage::desc(), &m.rasterExplodeOverrule);
        OdRxOverrule::setIsOverruling(m.overrulingBefore);
    }
    for (const char16_t* name : { u"CFxLayoutManagerReactor", u"CFxDocumentManagerReactor", u"CFxInputContextReactor",
                                  u"CFxBitmapDeviceImpl", u"CFxBitmapDevice", u"CFxInputPointManager", u"CFxDocumentIterator", u"CFxDocument",
                                  u"CFxDatabaseReactor", u"CFxDatabaseImpl", u"CFxDatabase", u"CFxVectorizeDevice",
                                  u"CFxViewImpl", u"CFxView", u"CFxModule" })
        UnregisterClass(name);
    if (Undo(kStepCrypt))
        UnregisterCryptService();
    // The variables leave the engine's dictionary before the object that keeps them goes.
    if (Undo(kStepSysVars))
        UnregisterSysVars();
    if (Undo(kStepHostServices))
        m.hostServices.release();
    if (Undo(kStepRegistered) && GetFxSystemServices() == this)
        SetFxSystemServices(nullptr);
    if (Undo(kStepAssert))
        odSetAssertFunc(m.previousAssert);
    if (Undo(kStepHooks))
        UninstallDrawingLibraryExtensions();
}

bool CFxSystemServicesImpl::GetPassword(const CFxString& drawingName, bool, OdString& password)
{
    // The password goes on as typed: the encryption service keys on it exactly.
    CFxMainFrame* frame = GetMainFrame();
    CFxDlgPassword dialog(drawingName.toQString(), frame ? frame->GetMainWindow() : nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    password = OdString(dialog.GetPassword());
    return true;
}

void CFxSystemServicesImpl::PrintMessage(int, const CFxString& text)
{
    PrintLine(text, nullptr);
}

CFxString CFxSystemServicesImpl::FindSupportFile(const CFxString& fileName, bool reportMissing,
                                                 OdRxObject* database, int fileKind)
{
    return m_supportFiles.FindSupportFile(fileName, reportMissing, database, fileKind);
}

bool CFxSystemServicesImpl::CanCreateFile(const CFxString& path)
{
    return CFxSupportFileRules::CheckFileAccess(path) == 0;
}

void CFxSystemServicesImpl::Print(const CFxString& text, CFxDocument* document)
{
    m_commandOutput.Print(text, document);
}

void CFxSystemServicesImpl::PrintLine(const CFxString& text, CFxDocument* document)
{
    m_commandOutput.PrintLine(text, document);
}

void CFxSystemServicesImpl::WriteToCommandWindow(const CFxString& text, CFxDocument* document)
{
    m_commandOutput.Write(text, document);
}

void CFxSystemServicesImpl::WriteLineToCommandWindow(const CFxString& text, CFxDocument* document)
{
    m_commandOutput.WriteLine(text, document);
}

CFxMainFrame* CFxSystemServicesImpl::GetMainFrame()
{
    CFxApplication* app = GetFxApplication();
    return app ? app->GetMainFrame() : nullptr;
}

int CFxSystemServicesImpl::MessageBox(const CFxString& text, const CFxString& title, unsigned type)
{
    const QString caption = title.isEmpty()
        ? QCoreApplication::translate("CFxSystemServicesImpl", "Alert") : title.toQString();
    CFxDocumentManager* documents = GetDocumentManager();
    CFxDocument* active = documents ? documents->GetActiveDocument() : nullptr;
    CFxMainFrame* frame = GetMainFrame();
    QWidget* parent = active ? active->GetDocumentWindow() : (frame ? frame->GetMainWindow() : nullptr);
    const CFxMessageBoxMapping::Layout layout = CFxMessageBoxMapping::FromType(type);
    CFxMessageBox box(layout.icon, caption, text.toQString(), QMessageBox::NoButton, parent);
    box.setStandardButtons(layout.buttons);
    if (layout.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(layout.defaultButton);
    // The drawing's cursor (a cross-hair, say) would be wrong over the box: the arrow while it
    // runs, the drawing's own cursor afterwards.
    QPointer<QWidget> view = active ? active->GetViewWidget() : nullptr;
    const QCursor saved = view ? view->cursor() : QCursor();
    if (view)
        view->setCursor(Qt::ArrowCursor);
    // With no one at a screen to answer, the box is closed as Escape closes it: what it said is
    // told in the command window, so that a script or the log shows why what it asked for failed.
    const bool unattended = CFxMessageBox::Unattended::Active();
    const int pressed = box.exec();
    documents = GetDocumentManager();
    if (view && documents && documents->GetActiveDocument())
        view->setCursor(saved);
    if (unattended)
        TellUnanswered(caption, text.toQString());
    return CFxMessageBoxMapping::ResultOf(pressed);
}

void CFxSystemServicesImpl::TellUnanswered(const QString& title, const QString& text)
{
    const QString told = title.isEmpty() ? text
        : text.isEmpty() ? title
                         : QCoreApplication::translate("CFxSystemServicesImpl", "%1: %2").arg(title, text);
    // Before the main window is there, the log alone can tell it.
    CFxMainFrame* frame = GetMainFrame();
    if (frame && frame->GetMainWindow() && frame->GetCommandWindow())
        PrintLine(CFxString(told), nullptr);
    else
        CFxErrorStream::WriteLine(told);
}

CFxDocumentManager* CFxSystemServicesImpl::GetDocumentManager() { return &m_members->documentManager; }
OdDbHostAppServices* CFxSystemServicesImpl::GetHostAppServices() { return m_members->hostServices.get(); }
OdRxSystemServices* CFxSystemServicesImpl::GetOdSystemServices() { return &m_members->odaSystemServices; }
OdRxObject* CFxSystemServicesImpl::GetReservedObject() { return nullptr; }

OdResBufPtr CFxSystemServicesImpl::SendCommand(const CFxExpressionParserData* options, const OdResBufPtr& chain)
{
    return m_commandSubmission.Send(options, chain);
}

OdResBufPtr CFxSystemServicesImpl::SendCommandV(const CFxExpressionParserData* options, ...)
{
    va_list args;
    va_start(args, options);
    OdResBufPtr chain;
    try {
        chain = CFxCommandSubmission::BuildChain(va_arg(args, int), args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
    return SendCommand(options, chain);
}

OdResBufPtr CFxSystemServicesImpl::SendCommandString(const CFxString& text, const CFxExpressionParserData* options)
{
    return m_commandSubmission.SendString(text, options);
}

OdResBufPtr CFxSystemServicesImpl::SendCommandString(bool typedInput, const CFxString& text,
                                                     const CFxExpressionParserData* options)
{
    return m_commandSubmission.SendString(typedInput, text, options);
}

void CFxSystemServicesImpl::PostCommandV(int firstType, ...)
{
    va_list args;
    va_start(args, firstType);
    OdResBufPtr chain;
    try {
        chain = CFxCommandSubmission::BuildChain(firstType, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
    PostCommand(chain);
}

OdResBufPtr CFxSystemServicesImpl::TakePostedCommand()
{
    CFxApplication* app = GetFxApplication();
    return app ? app->TakePostedCommand() : OdResBufPtr();
}

void CFxSystemServicesImpl::PostCommand(OdResBufPtr& chain)
{
    CFxApplication* app = GetFxApplication();
    CFxMainFrame* frame = GetMainFrame();
    CFxCommandSubmission::Post(chain, app ? &app->GetPostedCommands() : nullptr,
                               frame ? frame->GetMainWindow() : nullptr);
}

// The render library's devices, clippers and filers are made through their classes, which the
// service start-up registers; until then asking for one is the engine's error (254).
OdSmartPtr<CFxVectorizeDevice> CFxSystemServicesImpl::CreateBitmapDevice()
{
    // A checked cast: OdError_NotThatKindOfClass when the class makes another kind of object.
    return CFxVectorizeDevicePtr(OdRxObjectPtr(CFxBitmapDeviceImpl::createObject()));
}

OdRxObjectPtr CFxSystemServicesImpl::GetRasterServices()
{
    // The raster services are their module, loaded with its errors reported: a module that is
    // missing is the engine's "not found" error, never a null object that looks like an answer.
    OdRxDynamicLinker* linker = odrxDynamicLinker();
    if (!linker)
        throw OdError(eNotInitializedYet);
    OdRxModulePtr module = linker->loadModule(OdString(OdRxRasterServices::kModuleName), false);
    if (module.isNull())
        throw OdError(eFileNotFound, OdString(u"Module RxRasterServices not found"));
    // A checked cast: OdError_NotThatKindOfClass for a module of another kind.
    OdRxRasterServicesPtr services(OdRxObjectPtr(module.get()));
    module.release();
    // A new, empty raster (the kernel's CFxRasterImage) for the caller to fill.
    return services->newRasterImage(nullptr);
}

std::vector<CFxString>& CFxSystemServicesImpl::GetShxFontFiles(std::vector<CFxString>& result, int listKind)
{
    return m_supportFiles.GetShxFontFiles(result, listKind);
}

void CFxSystemServicesImpl::SetFindFileCacheEnabled(bool enabled) { m_supportFiles.SetFindFileCacheEnabled(enabled); }
bool CFxSystemServicesImpl::IsFindFileCacheEnabled() const { return m_supportFiles.IsFindFileCacheEnabled(); }
void CFxSystemServicesImpl::HoldTempFile(const CFxString& folder) { m_supportFiles.HoldTempFile(folder); }

CFxProfileManager* CFxSystemServicesImpl::GetProfileManager() { return &m_members->profileManager; }
CFxIO* CFxSystemServicesImpl::GetIO() { return &m_members->io; }
CFxApplications* CFxSystemServicesImpl::GetApplications() { return m_members->applications; }
CFxVSTA* CFxSystemServicesImpl::GetVSTA() { return HasFxVSTA() ? GetFxVSTA() : nullptr; }
IDispatch* CFxSystemServicesImpl::GetAutomationApplication()
{
    return CFxAutomationHooks::getApplicationDispatch ? CFxAutomationHooks::getApplicationDispatch() : nullptr;
}

int CFxSystemServicesImpl::GetFileNames(int* retVal, std::vector<CFxString>& files, void* parent,
                                        int type, const CFxString& caption,
                                        const CFxString& defaultExtension, const CFxString& filter,
                                        const CFxString& text4, int* filterIndex, CFxString* extra,
                                        int flags, OdCodePageId** codePage)
{
    return CFxFileDialog::GetFileNames(retVal, files, parent, type, caption, defaultExtension, filter,
                                       text4, filterIndex, extra, flags, codePage);
}

int CFxSystemServicesImpl::GetFileName(int* retVal, CFxString* file, void* parent, int type,
                                       const CFxString& caption, const CFxString& defaultExtension,
                                       const CFxString& filter, const CFxString& text4,
                                       int* filterIndex, CFxString* extra, int flags,
                                       OdCodePageId** codePage)
{
    if (!file)
        return -5001;
    *file = CFxString();
    return CFxFileDialog::GetFileName(retVal, file, parent, type, caption, defaultExtension, filter,
                                      text4, filterIndex, extra, flags, codePage);
}

CFxUI* CFxSystemServicesImpl::GetUI() { return &m_members->ui; }
void CFxSystemServicesImpl::OpenHelp(int)
{
    // The kernel's help command is not built: the current profile's help file opens with the
    // desktop's viewer for its kind.
    const QString help = CFxHelpFiles::Installed();
    if (!help.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(help)))
        return;
    // Without help the user is told so once in a run, not at every F1, with where the README
    // that describes the program is.
    static bool told = false;
    if (told)
        return;
    told = true;
    const QString readme = CFxHelpFiles::Readme();
    PrintLine(CFxString(readme.isEmpty()
                            ? QCoreApplication::translate("CFxSystemServicesImpl", "No help is installed.")
                            : QCoreApplication::translate("CFxSystemServicesImpl", "No help is installed; the program is described in %1.")
                                  .arg(QDir::toNativeSeparators(readme))),
              nullptr);
}

void CFxSystemServicesImpl::Exit(int exitCode)
{
    m_exitCode = exitCode;
    m_exiting = true;
    if (QCoreApplication::instance())
        QCoreApplication::exit(exitCode);
}

bool CFxSystemServicesImpl::IsExiting() { return m_exiting; }
QObject* CFxSystemServicesImpl::GetHttp() { return m_http; }
CFxNetworkAccessManager* CFxSystemServicesImpl::GetNetworkAccessManager()
{
    // Made at the first request while the services run, with the user's proxy.
    CFxSystemServicesMembers& m = *m_members;
    if (!m.network && IsDone(kStepNetwork)) {
        if (const auto make = CFxNetworkModule::Get<CFxNetworkAccessManager* (*)()>(CFxNetworkModule::kProgram, "network.manager"))
            m.network.reset(make());
        else
            qWarning("No network access: %s", qPrintable(CFxNetworkModule::Reason()));
    }
    return m.network.get();
}
OdSmartPtr<CFxGeometryClipper> CFxSystemServicesImpl::CreateGeometryClipper()
{
    // As the bitmap device: through the registered class, the cast checked.
    return CFxGeometryClipperPtr(OdRxObjectPtr(CFxGeometryClipperImpl::createObject()));
}

void CFxSystemServicesImpl::GetDialogFolder(int kind, CFxString& folder, const CFxFileData* fileData)
{
    m_dialogFolders.GetDialogFolder(kind, folder, fileData);
}

void CFxSystemServicesImpl::SetDialogFolder(int kind, const CFxString& chosenPath)
{
    m_dialogFolders.SetDialogFolder(kind, chosenPath);
}
CFxObjectManager* CFxSystemServicesImpl::GetObjectManager() { return m_members->objectManager.get(); }

OdSmartPtr<CFxBagFiler> CFxSystemServicesImpl::CreateBagFiler(OdDbDatabase* database, int version, OdResBuf* chain,
                                                              bool includesDefaultValues)
{
    // Made through the registered class: OdError eNotInitializedYet (254) outside start-up.
    CFxBagFilerImplPtr filer = CFxBagFilerImpl::createObject();
    filer->Attach(database, version, chain);
    filer->SetIncludesDefaultValues(includesDefaultValues);
    return OdSmartPtr<CFxBagFiler>(filer.get());
}

bool CFxSystemServicesImpl::UserBreak()
{
    if (m_userBreak) {
        m_userBreak = false;
        return true;
    }
    return CFxEscapePoll::Poll();
}

void CFxSystemServicesImpl::SetUserBreak(bool set) { m_userBreak = set; }
CFxInferencePointManager* CFxSystemServicesImpl::GetInferencePointManager() { return nullptr; }
OdCodePageId CFxSystemServicesImpl::GetSystemCodePage() { return m_systemCodePage; }
void CFxSystemServicesImpl::SetSystemCodePage(OdCodePageId codePage) { m_systemCodePage = codePage; }
bool CFxSystemServicesImpl::LoadOleObject(const OdDbObjectId& oleFrameId)
{
    // An id that opens nothing answers false; an object that is not an OLE frame is refused.
    OdDbObjectPtr object = oleFrameId.openObject(OdDb::kForRead);
    if (object.isNull())
        return false;
    if (object->dxfRecordName() != OdString(u"OLE2FRAME"))
        throw OdError(eNotThatKindOfClass);
    // No program here serves another program's embedded object. The engine keeps the frame as
    // it was read and writes it back so; the user is told why it does not open, and the caller
    // hears that nothing was opened.
    MessageBox(CFxString(QCoreApplication::translate("CFxSystemServicesImpl",
                                                     "Objects embedded by other programs cannot be opened on this "
                                                     "system; the drawing keeps them unchanged.")),
               CFxResources().getProgramNamePretty(), MB_OK | MB_ICONWARNING);
    return false;
}

bool CFxSystemServicesImpl::CopyToClipboard(QMimeData* mimeData, const OdDbDatabasePtr& database, int value1,
                                            int value2)
{
    // The clipboard takes the data only when the drawing is on them; otherwise the caller keeps
    // them.
    if (!m_oleServer || !mimeData || database.isNull()
        || !m_oleServer->CopyToMimeData(mimeData, database, value1, value2))
        return false;
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setMimeData(mimeData);
    else
        delete mimeData;
    return true;
}
CFxGeomUtils* CFxSystemServicesImpl::GetGeomUtils() { return m_members->geomUtils.get(); }
int CFxSystemServicesImpl::ModelerGeometryCreatorKind(const OdRxClass* serviceClass)
{
    if (!serviceClass)
        return 0;
    const OdString name = serviceClass->name();
    if (name == OdString(u"OdModelerGeometryCreatorABImpl"))
        return 1;
    if (name == OdString(u"OdSpaModelerCreatorImpl"))
        return 2;
    return 3;
}

int CFxSystemServicesImpl::GetModelerGeometryCreator()
{
    return ModelerGeometryCreatorKind(odrxGetModelerGeometryCreatorService());
}

void CFxSystemServicesImpl::SaveDocumentsOnCrash()
{
    CFxApplication* app = GetFxApplication();
    const bool batch = app && !app->GetStartupSwitches().GetScriptName().isEmpty();
    CFxCrashTimeSave(*this, CFxCrashTimeSave::NoOneToAnswer(batch)).RunOnce();
}

CFxString CFxSystemServicesImpl::GetVersionString()
{
    // Every reading is logged, so that a report or a log names the version that wrote it.
    const CFxString text = CFxProductVersion::DisplayText(CFxProductVersion::BuildVersion());
    CFxErrorStream::WriteLine(QStringLiteral("version = %1").arg(text.toQString()));
    return text;
}

bool CFxSystemServicesImpl::GetVersion(int* major, int* minor, int* build)
{
    return CFxProductVersion::Parse(CFxProductVersion::BuildVersion(), major, minor, build);
}

CFxString CFxSystemServicesImpl::DefaultSaveExtensionFor(int openFilterIndex, bool displayLegacyFormat,
                                                         const CFxString& legacyExtension)
{
    switch (openFilterIndex) {
    case 1: return CFxString(u".dxf");
    case 2: return CFxString(u".dwf");
    case 3: return CFxString(u".dwt");
    case 4: return CFxString(u".shp");
    case 5: return displayLegacyFormat ? legacyExtension : CFxString(u".dwg");
    default: return CFxString(u".dwg");
    }
}

CFxString CFxSystemServicesImpl::GetDefaultSaveExtension()
{
    // The file type last chosen in an open dialog (OPENFILTERINDEX) proposes the saved one,
    // when this build writes it: its engine writes DXF files only, which it proposes otherwise.
    const CFxHostAppServicesImpl* host = m_members ? m_members->hostServices.get() : nullptr;
    const CFxResources resources;
    const CFxString proposed = DefaultSaveExtensionFor(host ? int(host->getOPENFILTERINDEX()) : 0,
                                                       resources.displayLegacyFormat(),
                                                       resources.getLegacyFormatExtension());
    const CFxFileData::FileType type = CFxFileData::FileTypeOf(CFxString(QStringLiteral("a") + proposed.toQString()));
    return type == CFxFileData::kDxf ? proposed : CFxString(u".dxf");
}

void CFxSystemServicesImpl::SetUserInterfaceDisabled(bool disable, bool includeCommandWindow)
{
    CFxMainFrame* frame = GetMainFrame();
    CFxDocumentManager* documents = GetDocumentManager();
    CFxDocument* active = documents ? documents->GetActiveDocument() : nullptr;
    CFxUserInterfaceLock::instance().Set(disable, includeCommandWindow, frame ? frame->GetMainWindow() : nullptr,
                                         active ? active->GetDocumentWindow() : nullptr);
}
void CFxSystemServicesImpl::SetUserFlag(bool flag) { m_userFlag = flag; }
bool CFxSystemServicesImpl::GetUserFlag() { return m_userFlag; }
CFxActionMacroManager* CFxSystemServicesImpl::GetActionMacroManager() { return &m_members->actionMacros; }
CFxActionMacroManager* CFxSystemServicesImpl::GetMacroManager() { return &m_members->actionMacros; }
void CFxSystemServicesImpl::ShowPropertiesWindow(bool show)
{
    if (CFxMainFrame* frame = GetMainFrame())
        frame->ShowPropertiesWindow(show);
}

int CFxSystemServicesImpl::LoadExtendedApi()
{
    if (m_extendedApi)
        m_extendedApi->GetInterface();
    return 0;
}

CFxMFCUIImpl* CFxSystemServicesImpl::GetMFCBridge() { return m_mfcBridge; }
CFxLISPModule* CFxSystemServicesImpl::GetLISPModule() { return m_lisp; }
CFxApplications* CFxSystemServicesImpl::GetBuiltInApplications() { return &m_members->builtInApplications; }
CFxUIImpl* CFxSystemServicesImpl::GetUIImpl() { return &m_members->ui; }
OdSmartPtr<CFxEditor> CFxSystemServicesImpl::GetEditor() const { return m_members->editor; }
CFxDocumentManagerImpl* CFxSystemServicesImpl::GetDocumentManagerImpl() { return &m_members->documentManager; }
CFxApplicationsImpl* CFxSystemServicesImpl::GetBuiltInApplicationsImpl() { return &m_members->builtInApplications; }
CFxActionMacroManagerImpl* CFxSystemServicesImpl::GetActionMacroManagerImpl() { return &m_members->actionMacros; }
CFxEditorReactorImpl* CFxSystemServicesImpl::GetEditorReactor() { return &m_members->editorReactor; }

void CFxSystemServicesImpl::OnMainWindowCreated()
{
    CFxSystemServicesMembers& m = *m_members;
    dlg_initialize();
    CFxApplication* app = GetFxApplication();
    CFxMainWindowImpl* window = app ? app->GetMainWindow() : nullptr;
    // The document windows take the size and place they had when the last run ended.
    if (CFxDocumentWindowManager* windows = window ? window->GetDocumentWindowManager() : nullptr)
        windows->LoadLastDocumentSize();
    // What of the customisation does not load is told beside the profiles' own report.
    m.ui.SetReportSink([](const QString& line) { CFxProfileLoadReport::Report(line); });
    m.ui.LoadStartupMenu();
    if (window)
        m.ui.FillMenuBar(window->GetMenuBar());
    m.ui.CreateAllToolbars();
    m.ui.SwitchStartupMode(true);
    m.ui.RestoreWindowLayout();
    // Whatever follows these variables takes up their values now that the window exists.
    OdEditorImplPtr editor = currentEditorImpl();
    for (const char16_t* name : { u"DYNASNAP", u"OSMODE", u"DYNMODE" }) {
        editor->fire_sysVarWillChange(nullptr, OdString(name));
        editor->fire_sysVarChanged(nullptr, OdString(name));
    }
    editor->fire_sysVarChanged(nullptr, OdString(u"LOCKUI"));
    // What loading the profiles replaced or could not read is held until the first drawing is
    // shown (CFxApplication::FirstDrawingStarted).
}

void CFxSystemServicesImpl::OnMainWindowDestroyed()
{
    CFxSystemServicesMembers& m = *m_members;
    // The last document window's geometry is kept before the documents (and their windows) go.
    CFxApplication* app = GetFxApplication();
    CFxMainWindowImpl* window = app ? app->GetMainWindow() : nullptr;
    if (CFxDocumentWindowManager* windows = window ? window->GetDocumentWindowManager() : nullptr)
        windows->SaveLastDocumentSize();
    m.documentManager.CloseAllDocuments();
    m.ui.StoreWindowLayout();
    m.ui.SaveGroupsAndWorkspaces();
    m.ui.ReleaseGroups();
    dlg_uninitialize();
}

void CFxSystemServicesImpl::OnStartupComplete()
{
    m_members->builtInApplications.LoadStartupApplications();
}

void CFxSystemServicesImpl::OnShutdownStarting()
{
    m_members->builtInApplications.UnloadAllApplications();
}
