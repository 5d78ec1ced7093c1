#include "CFxApplication.h"
#include "CFxProfileLoadReport.h"
#include "CFxErrorStream.h"

#include "CFxAutomationHooks.h"

#include "CFxCommandToken.h"
#include "CFxCustomEventType.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxExpressionParser.h"
#include "OdEdCommandStack.h"
#include "CFxMainWindowImpl.h"
#include "CFxPreferencesDisplayImpl.h"
#include "CFxEditor.h"
#include "CFxEventFilter.h"
#include "OdError.h"

#include <QTranslator>

#include <algorithm>
#include <clocale>
#include <cstdio>

namespace {
CFxApplication* g_application = nullptr;
}

CFxApplication* GetFxApplication()
{
    return g_application;
}

void SetFxApplication(CFxApplication* app)
{
    g_application = app;
}

CFxApplication::CFxApplication(int& argc, char** argv)
    : CFxSingleApplication(QString::fromLatin1(kInstanceId), argc, argv)
    , m_switches(argc, argv, QStringList())
{
    std::setlocale(LC_NUMERIC, "POSIX");
    QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath());
    // One filter sees every event of the application and hands it to the waiting prompt.
    GetEventFilter();
}

CFxApplication::~CFxApplication()
{
    // Command strings that never found a drawing are not dropped without a word.
    while (!m_earlyCommands.IsEmpty())
        ReportCommandNotRun(QCoreApplication::translate(
                                "CFxApplication", "Command from another program not run, no drawing was opened: %1")
                                .arg(m_earlyCommands.TakeFirst().toQString()));
    m_postedCommands.Clear();
    m_currentPostedCommand = OdResBufPtr();
    if (g_application == this)
        g_application = nullptr;
}

CFxMainFrame* CFxApplication::GetMainFrame() const
{
    return m_mainWindow;
}

void CFxApplication::SetMainWindow(CFxMainWindowImpl* window)
{
    m_mainWindow = window;
    // The display options act on the window's document windows, status bar and command window.
    SetDisplayOptionsTarget(window ? window->GetDisplayOptionsTarget() : nullptr);
    // Chains posted while no window could receive the event run once one exists.
    if (window && !m_postedCommands.IsEmpty())
        QCoreApplication::postEvent(window, new QEvent(QEvent::Type(EVENT_RUN_POSTED_COMMAND)));
}

CFxEventFilter& CFxApplication::GetEventFilter()
{
    return CFxEventFilter::Instance();
}

void CFxApplication::SetTranslators(const QList<QTranslator*>& translators)
{
    for (QTranslator* t : std::as_const(m_translators)) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    m_translators = translators;
    for (QTranslator* t : std::as_const(m_translators))
        QCoreApplication::installTranslator(t);
}

void CFxApplication::RunPostedCommand()
{
    m_currentPostedCommand = OdResBufPtr();
    const OdResBufPtr chain = TakePostedCommand();
    if (!chain.isNull())
        m_services.SendCommand(nullptr, chain);
    // Command processing takes the next chain when a command ends; until it exists, the
    // next chain gets its own event.
    if (!m_postedCommands.IsEmpty() && m_mainWindow)
        QCoreApplication::postEvent(m_mainWindow, new QEvent(QEvent::Type(EVENT_RUN_POSTED_COMMAND)));
}

void CFxApplication::InitializeServices(CFxExtendedApiModule* extendedApi, CFxMFCUIImpl* mfcBridge,
                                        CFxLISPModule* lisp)
{
    m_services.Initialize(extendedApi, mfcBridge, lisp);
}

void CFxApplication::UninitializeServices()
{
    m_services.Uninitialize();
}

namespace {
// The program's editor, which the service start-up installed as the engine's editor.
CFxEditor* programEditor()
{
    OdEditor* editor = odedEditor();
    OdEditorImplPtr impl = OdEditorImpl::cast(editor);
    if (impl.isNull())
        throw OdError_NotThatKindOfClass(editor ? editor->isA() : nullptr, OdEditorImpl::desc());
    return dynamic_cast<CFxEditor*>(impl.get());
}
} // namespace

void CFxApplication::MainWindowCreated(QWidget* window)
{
    m_services.OnMainWindowCreated();
    if (CFxEditor* editor = programEditor())
        editor->fire_mainFrameCreated(window);
}

void CFxApplication::MainWindowDestroyed(QWidget* window)
{
    if (CFxEditor* editor = programEditor())
        editor->fire_mainFrameDestroyed(window);
    m_services.OnMainWindowDestroyed();
}

void CFxApplication::StartupComplete()
{
    m_services.OnStartupComplete();
}

void CFxApplication::ShutdownStarting()
{
    m_services.OnShutdownStarting();
}

bool CFxApplication::notify(QObject* receiver, QEvent* event)
{
    return HoldingActiveDocument([&] { return CFxSingleApplication::notify(receiver, event); });
}

bool CFxApplication::commandStringReceived(const QByteArray& data)
{
    if (data.isEmpty())
        return false;
    // The text ends at its first NUL; it is 8-bit text in the system's code page.
    const qsizetype nul = data.indexOf('\0');
    const QByteArray bytes = nul >= 0 ? data.left(nul) : data;
    const CFxString text = CFxString::from_ansi_str(bytes);
    // Before the first drawing is ready no document could run it: it waits for that drawing,
    // unless its command runs without one (QUIT answers a start-up message that way).
    if (!m_firstDrawingStarted && !ActiveDrawingTakesCommands() && !RunsWithoutDocument(text)) {
        if (m_earlyCommands.Hold(text))
            return true;
        ReportCommandNotRun(QCoreApplication::translate("CFxApplication",
                                                        "Command from another program refused: %1 commands already "
                                                        "wait for the first drawing: %2")
                                .arg(CFxEarlyCommandStrings::kMaxCount)
                                .arg(text.toQString()));
        return false;
    }
    RunEarlyCommands();
    // Once the last drawing was closed, a command that needs one cannot run; the sender hears
    // that it was not handled and the user reads why.
    if (m_firstDrawingStarted && !ActiveDrawingTakesCommands() && !RunsWithoutDocument(text)) {
        ReportCommandNotRun(QCoreApplication::translate(
                                "CFxApplication", "Command from another program not run, no drawing is open: %1")
                                .arg(text.toQString()));
        return false;
    }
    m_services.SendCommandString(text, nullptr);
    return true;
}

bool CFxApplication::ActiveDrawingTakesCommands()
{
    CFxDocumentManager* documents = m_services.GetDocumentManager();
    CFxDocument* document = documents ? documents->GetActiveDocument() : nullptr;
    return document && document->GetFxDatabase();
}

bool CFxApplication::RunsWithoutDocument(const CFxString& text)
{
    // The flag of the commands that may run while no document exists.
    constexpr unsigned kNoDocumentNeeded = 0x40000000u;
    const QString all = text.toQString();
    // Cancels and Enters before the command name decide nothing; every pass uses at least one
    // character, so the loop ends.
    for (qsizetype pos = 0; pos < all.size();) {
        int used = 0;
        const QString token =
            CFxExpressionParser::ExtractToken(QStringView(all).mid(pos), false, false, false, false, false, &used)
                .toQString()
                .trimmed();
        pos += std::max(used, 1);
        if (token.isEmpty() || token.compare(QLatin1String("^C"), Qt::CaseInsensitive) == 0
            || token == QLatin1String(";"))
            continue;
        CFxCommandToken command{CFxString(token)};
        if (command.IsLISP())
            return false;
        const OdEdCommand* found = command.Resolve();
        return found && (unsigned(found->flags()) & kNoDocumentNeeded) != 0;
    }
    return false;
}

void CFxApplication::ReportCommandNotRun(const QString& message)
{
    // The command line writes it to the log as well; without a main window only the log is left.
    if (m_mainWindow)
        m_services.PrintLine(CFxString(message), nullptr);
    else
        CFxErrorStream::WriteLine(message);
}

void CFxApplication::RunEarlyCommands()
{
    // One at a time: a string that arrives while one of them waits at a prompt comes after
    // the rest of them.
    while (!m_earlyCommands.IsEmpty())
        m_services.SendCommandString(m_earlyCommands.TakeFirst(), nullptr);
}

void CFxApplication::FirstDrawingStarted()
{
    m_firstDrawingStarted = true;
    // What start-up replaced or could not read (profiles, customisation), held until a drawing
    // shows it.
    CFxProfileLoadReport::PrintPending();
    RunEarlyCommands();
    // Clients on the session bus find the program only now, beside its first drawing.
    if (CFxAutomationHooks::startupFinished)
        CFxAutomationHooks::startupFinished();
}
