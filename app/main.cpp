// The program's entry: brings the application up in one fixed order, runs the event loop and
// takes everything down again in the reverse order.
#include "CFxAcSignCoreBlacklist.h"
#include "CFxAllocImpl.h"
#include "CFxAppDataManager.h"
#include "CFxAutoUpdateManager.h"
#include "CFxApplication.h"
#include "CFxAutomationHooks.h"
#include "CFxAutomationModule.h"
#include "CFxCommandItem.h"
#include "CFxCommandStringEntry.h"
#include "CFxCOMModule.h"
#include "CFxCustomEventType.h"
#include "CFxExtendedApiModule.h"
#include "CFxCommandLanguages.h"
#include "CFxLISPModule.h"
#include "CFxMFCUIImpl.h"
#include "CFxMessageBox.h"
#include "CFxArgumentLine.h"
#include "CFxMainWindowImpl.h"
#include "CFxPowerNotifications.h"
#include "CFxCrashManager.h"
#include "CFxDriverBlacklist.h"
#include "CFxCrashTimeSave.h"
#include "CFxEndSignals.h"
#include "CFxProfileLoadReport.h"
#include "CFxErrorStream.h"
#include "CFxPreferences.h"
#include "CFxPreferencesSystem.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxUI.h"
#include "CFxUIImpl.h"
#include "CFxIncrementalTimerHelper.h"
#include "CFxIncrementalTimerManager.h"
#include "CFxResources.h"
#include "CFxStartupChecks.h"
#include "CFxUtils.h"
#include "FxKernel.h"
#include "CFxApplicationCrash.h"
#include "CFxFontPreload.h"
#include "CFxGuiPreload.h"
#include "CFxDeferredIcon.h"
#include "CFxDeferredIcon.h"
#include "CFxModulePreload.h"
#include "CFxSettingsPrefetch.h"
#include "CFxStartupModules.h"
#include "LoadTranslations.h"
#include "ShowSplashScreen.h"
#include "SplitCommandLine.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <QThread>
#include <QResource>
#include <QSplashScreen>

#include <memory>
#include <optional>

namespace {

// An option of the current profile's system group; false while there is no current profile.
bool systemOption(CFxSystemServicesImpl& services, bool (CFxPreferencesSystem::*get)() const)
{
    CFxProfileManager* profiles = services.GetProfileManager();
    CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    return profile && (profile->GetPreferences()->GetSystem()->*get)();
}

// The text handed to a running instance: the arguments as one command line. The drawing argument is made absolute here, so that the running instance, whose
// current folder differs, opens the same file.
QString handOffText(const QStringList& arguments, int drawingIndex)
{
    QStringList sent = arguments;
    if (drawingIndex >= 0 && drawingIndex < sent.size() && !sent.at(drawingIndex).isEmpty()) {
        // Absolute whether or not the file is there: the running instance works in a folder of
        // its own, where a bare name could be another drawing; a missing file it reports.
        sent[drawingIndex] = QFileInfo(QDir::current(), sent.at(drawingIndex)).absoluteFilePath();
    }
    // Quoted by the rules the running instance splits the text by.
    return CFxArgumentLine::Join(sent);
}

} // namespace

int main(int argc, char** argv)
{
    // The kernel allocates through the program's pool from the first moment, and exhausted
    // memory reaches the out-of-memory end.
    CFxAllocImpl::Install();
    // Qt's messages share the error stream with the command line's output: each on a line of
    // its own.
    CFxErrorStream::InstallMessageHandler();
    // Qt takes the first thread that makes one of its objects for the main thread. The workers
    // started below make objects of Qt's (the settings prefetch's files, the preload's image
    // readers) while this thread has made none: the first to run would be taken, and its
    // thread data, freed when it ended, was still used by objects made there and deleted at
    // exit, which now and then corrupted the heap on QUIT. This thread claims it first.
    (void)QThread::currentThread();
    // Process entry: the automation-server registration switches end the process at once.
    {
        QStringList raw;
        for (int i = 0; i < argc; ++i)
            raw << QString::fromLocal8Bit(argv[i]);
        const CFxCOMModule::RegistrationSwitch reg = CFxCOMModule::FindRegistrationSwitch(raw);
        if (reg != CFxCOMModule::NoRegistration) {
            // The path the program was started by (a link's path stays a link's path), else its file.
            const QString started = raw.at(0).contains(QLatin1Char('/')) ? QFileInfo(raw.at(0)).absoluteFilePath()
                                                                        : QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
            return CFxCOMModule::RunRegistration(reg, started);
        }
    }

    int result = 0;
    // The font configuration is read beside the start-up; the main window's text waits for it.
    auto fonts = std::make_unique<CFxFontPreload>();
    fxInit();
    auto extendedApi = std::make_unique<CFxExtendedApiModule>();
    auto mfcBridge = std::make_unique<CFxMFCUIImpl>();
    auto lisp = std::make_unique<CFxLISPModule>();
    // Qt 6 has no code page for 8-bit C strings; the program converts with the locale's.
    auto startupTimer = std::make_unique<CFxIncrementalTimerHelper>("main: startup", true, true, false);

    bool envExists = false;
    const CFxString envArgs = CFxUtilsBase::getenv(CFxString("VexilArgs"), &envExists);
    if (envExists)
        SplitCommandLine(envArgs.ansi_str().constData(), argv[0], argc, argv);

    auto resources = std::make_unique<CFxResources>();
    QCoreApplication::setOrganizationName(resources->getManufacturer().toQString());
    QCoreApplication::setOrganizationDomain(resources->getUrl().toQString());
    QCoreApplication::setApplicationName(resources->getProgramName().toQString());

    // The profile files are read and parsed beside the making of the application object.
    auto settingsPrefetch = std::make_unique<CFxSettingsPrefetch>(
        QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath());
    auto app = std::make_unique<CFxApplication>(argc, argv);
    // Without a screen (the offscreen or minimal platform: a script run in batch, a service)
    // no one can answer a message box: each is closed as Escape closes it, and what the
    // services' boxes said is told in the command window, so that a script goes on.
    std::optional<CFxMessageBox::Unattended> noOneToAnswer;
    if (QGuiApplication::platformName() == QLatin1String("offscreen")
        || QGuiApplication::platformName() == QLatin1String("minimal"))
        noOneToAnswer.emplace();
    // The style's standard icons (buttons of docks and tool bars) are made when first drawn.
    if (QStyle* base = QStyleFactory::create(QApplication::style()->name()))
        QApplication::setStyle(new CFxDeferredIconStyle(base));
    SetApplicationDirPath(CFxString(QCoreApplication::applicationDirPath()));
    SetApplicationFilePath(CFxString(QCoreApplication::applicationFilePath()));

    CFxStartupSwitches& switches = app->GetStartupSwitches();
    // A start that names a script is a batch run: the running instance would open its drawing
    // and drop the script, so such a start never hands off and runs the script itself.
    if (!switches.GetDrawing().isEmpty() && switches.GetScriptName().isEmpty()) {
        QStringList arguments = QCoreApplication::arguments();
        for (int i = int(arguments.size()); i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        if (app->sendMessage(handOffText(arguments, switches.GetDrawingArgumentIndex()), 5000))
            return 0;
    }

    // The accessibility bridge of the main window's first widgets finds the session bus
    // connected (or known to be absent) by then.
    auto sessionBus = std::make_unique<CFxSessionBusPreload>();
    if (switches.IsPerfMon())
        CFxIncrementalTimerManager::enable(true);
    // The start-up's modules are mapped beside the start-up; the engine's linker loads them in
    // their turn as before, then the preload lets them go.
    auto modules = std::make_unique<CFxModulePreload>(
        CFxStartupModules::StartupFiles(QCoreApplication::applicationDirPath()));

    {
        CFxIncrementalTimerHelper t("main: application.initialize", true, true, false);
        app->initialize(false);
    }
    SetIgnoreAll(switches.IsIgnoreAssertions());

    {
        CFxIncrementalTimerHelper t("main: registerResource", true, true, false);
        SetFxApplication(app.get());
        QResource::registerResource(CFxUtils::applicationDirPath().toQString() + QDir::separator()
                                    + QStringLiteral("resource.rcc"));
    }
    LoadTranslations(0);
    // A switch given a switch for its value loses it: the user is told which, in the language
    // just loaded.
    for (const CFxString& refused : switches.GetRefusedArguments())
        CFxErrorStream::WriteLine(QCoreApplication::translate("CFxStartupSwitches", "Invalid arguments for parameter %1")
                                      .arg(refused.toQString()));

    auto splash = std::make_unique<QSplashScreen>(QPixmap());
    const bool embedding = app->IsEmbedding();
    // Without the logo nothing waits for the splash screen: finishing it waits for the main
    // window to be shown, sleeping between looks.
    const bool withSplash = !switches.IsNoLogo() && !embedding;
    if (withSplash) {
        CFxIncrementalTimerHelper t("main: doSplash", true, true, false);
        ShowSplashScreen(splash.get());
    }
    QApplication::setWindowIcon(CFxDeferredIcon::FromFile(QStringLiteral(":/icon/program.ico")));
    if (!embedding) {
        CFxIncrementalTimerHelper t("main: splash.showMessage", true, true, false);
        splash->showMessage(QString(), Qt::AlignLeft | Qt::AlignBottom, Qt::black);
    }
    // The application-data manager repaints the splash screen once the profile's locations are complete.
    if (!embedding && CFxAppDataManager::instance())
        CFxAppDataManager::instance()->SetSplashScreen(splash.get());

    CFxSystemServicesImpl& services = app->GetSystemServices();
    // The other dialogs are closed so too, as Cancel closes them, and what they asked is told.
    CFxMessageBox::Unattended::WatchDialogs([&services](const QString& title, const QString& asked) {
        services.TellUnanswered(title, asked);
    });
    // The automation server on the session bus; started for clients ("h", "embedding") it
    // serves no default application object and ends once its last client has gone.
    CFxAutomationModule::Install(switches.IsHidden() || embedding);
    CFxAutomationHooks::sendCommandString = [](CFxDocument* document, const QString& text) {
        const CFxSystemServices::CFxExpressionParserData options;
        CFxCommandStringEntry::SendCommandString(false, document, &options, { CFxCommandItem(1000, CFxString(text)) });
    };
    {
        CFxIncrementalTimerHelper t("main: InitializeDWGDirect", true, true, false);
        app->InitializeServices(extendedApi.get(), mfcBridge.get(), lisp.get());
    }
    settingsPrefetch.reset();
    // Qt's image format plugins and font database are made ready beside the rest of the
    // start-up, before the main window's first icons and texts: after the services, whose
    // modules the dynamic loader loads one library at a time.
    const auto guiPreload = std::make_unique<CFxGuiPreload>();
    // The customisation files are parsed beside the making of the main window, which loads them.
    if (!services.IsExiting())
        services.GetUIImpl()->PrefetchStartupMenu();
    UseCustomAssert(true);

    {
        CFxIncrementalTimerHelper t("main: fxMFCUIImpl, fxExtendedApiImpl", true, true, false);
        if (systemOption(app->GetSystemServices(), &CFxPreferencesSystem::GetLoadMFCUI))
            mfcBridge->Load();
        extendedApi->Load();
        // The LISP engine library is loaded with the first document's engine.
        // Macros and LISP expressions sent as command strings reach their languages.
        CFxCommandLanguages::Install();
    }
    modules->Release();

    std::unique_ptr<CFxMainWindowImpl> mainWindow;
    // Kept to the end of the shutdown: a second signal meanwhile waits in its pipe.
    auto endSignals = std::make_unique<CFxEndSignals>();
    const bool earlyEnd = services.IsExiting();
    if (!earlyEnd) {
        {
            CFxIncrementalTimerHelper t("main: pMainWindow", true, true, false);
            fonts->Wait();
            mainWindow = std::make_unique<CFxMainWindowImpl>();
            app->MainWindowCreated(mainWindow.get());
            QObject::connect(app.get(), &CFxSingleApplication::messageReceived, mainWindow.get(),
                             &CFxMainWindowImpl::handleMessage);
            app->setActivationWindow(mainWindow.get());
            QObject::connect(mainWindow.get(), &CFxMainWindowImpl::needToShow, app.get(),
                             &CFxSingleApplication::activateWindow);
        }
        {
            CFxIncrementalTimerHelper t1("main: CFxDriverBlacklist", true, true, false);
            CFxDriverBlacklist blacklist;
            CFxProfile* profile = services.GetProfileManager() ? services.GetProfileManager()->GetCurrentProfile() : nullptr;
            CFxPreferences* preferences = profile ? profile->GetPreferences() : nullptr;
            CFxStartupChecks::CheckDriver(blacklist, services, preferences ? preferences->GetSystem() : nullptr);
        }
        {
            CFxIncrementalTimerHelper t2("main: CFxAcSignCoreBlacklist", true, true, false);
            CFxStartupChecks::CheckConflictingFiles(CFxAcSignCoreBlacklist(), services);
        }
        {
            CFxIncrementalTimerHelper t("main: fxMFCUIImpl.Initialize", true, true, false);
            mfcBridge->Initialize();
            extendedApi->Initialize();
            app->StartupComplete();
        }
        {
            CFxIncrementalTimerHelper t("main: pMainWindow->show", true, true, false);
            CFxUI* ui = services.GetUI();
            const bool geometryEmpty = !ui || ui->IsWindowGeometryEmpty();
            if (geometryEmpty) {
                if (switches.IsMinimized())
                    mainWindow->showMinimized();
                else
                    mainWindow->ShowMaximizedOnScreen();
            } else if (switches.IsHidden()) {
                mainWindow->hide();
            } else if (switches.IsMinimized()) {
                mainWindow->showMinimized();
            } else {
                mainWindow->KeepOnScreen();
                mainWindow->show();
            }
            mainWindow->SetStartupShown(true);
            if (withSplash)
                splash->finish(mainWindow.get());
        }
        if (!CFxIncrementalTimerManager::isEnabled()
            && systemOption(services, &CFxPreferencesSystem::GetUsePerformanceMonitor))
            CFxIncrementalTimerManager::enable(true);
        QObject::connect(app.get(), &QGuiApplication::lastWindowClosed, app.get(), &QCoreApplication::quit);

        if (!services.IsExiting()) {
            CFxCrashManager* crashManager = InstallCrashReporter(*resources, services);
            CFxMainFrame* frame = services.GetMainFrame();
            // The channel to later instances and other programs is held since the start (they
            // wait for it) and listens from the event loop, the window shown: Qt Network is
            // loaded then, not on the way to the window. The start-up drawing opens after it, so
            // that lines sent meanwhile wait for that drawing; both are posted now, so that the
            // drawing's turn comes right after the listening, not behind the window's first
            // paint and whatever else the window system sends meanwhile.
            // The network manager reads the user's proxy file then too (and writes it at the end).
            QMetaObject::invokeMethod(app.get(), [application = app.get(), servicesPtr = &services] {
                application->listen();
                servicesPtr->GetNetworkAccessManager();
            }, Qt::QueuedConnection);
            QCoreApplication::postEvent(frame->GetMainWindow(), new QEvent(QEvent::Type(EVENT_STARTUP_DOCUMENT)));
            // The machine's sleep and wake reach the main window from the login manager, when
            // there is a system bus (none: nothing is told).
            QMetaObject::invokeMethod(mainWindow.get(), [window = mainWindow.get()] {
                window->GetPowerNotifications()->Listen(QDBusConnection::systemBus());
            }, Qt::QueuedConnection);
            // The update check: contacts the feed the profile configures, if any.
            GetFxAutoUpdateManager()->StartAppCast(-1);
            // The drawings a signal's end saved last time are told beside the first drawing.
            const QStringList recovered = CFxEndSignals::TakeRecord();
            if (!recovered.isEmpty())
                CFxProfileLoadReport::Report(
                    QCoreApplication::translate("CFxSystemServicesImpl",
                                                "The last run was ended by the desktop with unsaved changes, which "
                                                "were saved in:\n%1")
                        .arg(QDir::toNativeSeparators(recovered.join(QLatin1Char('\n')))));
            // Logout (SIGTERM), a closed terminal (SIGHUP) and Ctrl+C (SIGINT) end the program as
            // QUIT does, asking nothing: each drawing with unsaved changes goes to its recovery
            // file, as at a crash, and the log says where; the profile, the customisation and the
            // drawings' locks are then dealt with by the end below.
            endSignals->Install([&services](int signal) {
                if (services.IsExiting())
                    return;
                const QString why = QCoreApplication::translate("CFxSystemServicesImpl", "Ending at %1")
                                        .arg(CFxEndSignals::SignalName(signal));
                const CFxCrashTimeSave::Outcome outcome = CFxCrashTimeSave(services, true).SaveChanged(why);
                if (!CFxEndSignals::Record(outcome.saved))
                    CFxErrorStream::WriteLine(QCoreApplication::translate("CFxSystemServicesImpl",
                                                                          "%1: the list of recovery files could not be "
                                                                          "kept for the next start.")
                                                  .arg(why));
                services.Exit(0);
            });
            result = QApplication::exec();
            if (crashManager)
                crashManager->Uninstall();
        }
        app->ShutdownStarting();
        extendedApi->Uninitialize();
        mfcBridge->Uninitialize();
        app->MainWindowDestroyed(mainWindow.get());
        mainWindow.reset();
    }
    UseCustomAssert(false);
    app->UninitializeServices();
    // Without the event loop the program ends with the code its end was asked with (0 after a
    // module failure, a failure code when the services could not start).
    if (earlyEnd)
        result = services.GetExitCode();
    // The preloading threads use Qt's font database and plugins: they end before the
    // application object goes (after an early end they may still be at work).
    guiPreload->Wait();
    fonts->Wait();

    CFxAppDataManager::destroyInstance();
    endSignals.reset();
    splash.reset();
    sessionBus.reset();
    app.reset();
    resources.reset();
    startupTimer.reset();
    if (CFxIncrementalTimerManager::isEnabled())
        CFxIncrementalTimerManager::dump(CFxString("main: "));

    extendedApi->FreeLibrary();
    mfcBridge->Unload();
    CFxCommandLanguages::Uninstall();
    lisp->Unload();
    fxUninit();
    extendedApi.reset();
    mfcBridge.reset();
    lisp.reset();
    return result;
}
