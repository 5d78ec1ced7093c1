#pragma once

#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxEarlyCommandStrings.h"
#include "CFxPostedCommandQueue.h"
#include "CFxSingleApplication.h"
#include "CFxStartupSwitches.h"
#include "CFxSystemServicesImpl.h"

#include "OdResBuf.h"

#include <QList>

class CFxEventFilter;
class CFxMainFrame;
class CFxMainWindowImpl;
class CFxExtendedApiModule;
class CFxMFCUIImpl;
class CFxLISPModule;
class QTranslator;

// The one application object of the process. It holds the service object and the start-up
// switches, the installed translators and the queue of posted command chains, is where the
// main window registers itself, and runs command strings that other programs of the user send.
class CFxApplication : public CFxSingleApplication
{
    Q_OBJECT
public:
    static constexpr const char* kInstanceId = "CAD Application";

    CFxApplication(int& argc, char** argv);
    ~CFxApplication() override;

    CFxMainWindowImpl* GetMainWindow() const { return m_mainWindow; }
    CFxMainFrame* GetMainFrame() const;
    void SetMainWindow(CFxMainWindowImpl* window);
    CFxSystemServicesImpl& GetSystemServices() { return m_services; }
    CFxStartupSwitches& GetStartupSwitches() { return m_switches; }
    bool IsEmbedding() const { return m_switches.IsEmbedding(); }
    bool IsHostedMode() const { return false; }
    void* GetDocumentHost() const { return nullptr; }
    // The application-wide event filter through which events reach the prompts that wait.
    CFxEventFilter& GetEventFilter();


    // Replaces the installed translators; the previous ones are removed and deleted.
    void SetTranslators(const QList<QTranslator*>& translators);
    const QList<QTranslator*>& GetTranslators() const { return m_translators; }

    // The posted-command queue (appended by the service object's PostCommand).
    CFxPostedCommandQueue& GetPostedCommands() { return m_postedCommands; }
    // Removes and returns the first queued chain; null on an empty queue.
    OdResBufPtr TakePostedCommand() { return m_postedCommands.Take(); }
    // The chain being run from the queue.
    OdResBufPtr& CurrentPostedCommand() { return m_currentPostedCommand; }
    // Handler of event 1267: releases the current chain, takes the next one and runs it; while
    // chains remain, the next event is posted.
    void RunPostedCommand();

    virtual void InitializeServices(CFxExtendedApiModule* extendedApi, CFxMFCUIImpl* mfcBridge,
                                    CFxLISPModule* lisp);
    virtual void UninitializeServices();
    virtual void MainWindowCreated(QWidget* window);
    virtual void MainWindowDestroyed(QWidget* window);
    virtual void StartupComplete();
    virtual void ShutdownStarting();

    // The main window calls it once the start-up drawing was opened or made (or could not be):
    // command strings that other programs sent before then run now, in the order they came.
    // Qt's dispatch of every event, with the active document held while the event is handled.
    bool notify(QObject* receiver, QEvent* event) override;
    // Runs the dispatch with a reference to the document active when it starts, given back
    // on every way out, exceptions included (which pass on unchanged): a document closed from
    // inside its own event (a key, a menu entry, a bus call) lives until its handler returns.
    template <class Dispatch>
    static bool HoldingActiveDocument(Dispatch&& dispatch)
    {
        const CFxDocumentPtr held(ACTIVE_DOCUMENT());
        return dispatch();
    }

    void FirstDrawingStarted();
    bool IsFirstDrawingStarted() const { return m_firstDrawingStarted; }

protected:
    bool commandStringReceived(const QByteArray& text) override;

private:
    // Whether the active document has its drawing, so that command strings can run in it.
    bool ActiveDrawingTakesCommands();
    // Whether the command that the string starts with may run while no document exists.
    static bool RunsWithoutDocument(const CFxString& text);
    // Tells the user, on the command line, that a command string from another program did not run.
    void ReportCommandNotRun(const QString& message);
    // Runs the command strings that waited for the first drawing, oldest first.
    void RunEarlyCommands();

    CFxMainWindowImpl* m_mainWindow = nullptr;
    CFxSystemServicesImpl m_services;
    QList<QTranslator*> m_translators;
    CFxStartupSwitches m_switches;
    OdResBufPtr m_currentPostedCommand;
    CFxPostedCommandQueue m_postedCommands;
    // Command strings from other programs that came before the first drawing could take them.
    CFxEarlyCommandStrings m_earlyCommands;
    bool m_firstDrawingStarted = false;
};

// The process-wide application object; null until main registers it.
CFxApplication* GetFxApplication();
void SetFxApplication(CFxApplication* app);
