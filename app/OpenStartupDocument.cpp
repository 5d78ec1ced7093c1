#include "OpenStartupDocument.h"

#include "CFxApplication.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxFileData.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxMainFrame.h"
#include "CFxProfileManager.h"
#include "CFxStartupDrawingRead.h"
#include "CFxTextShapes.h"
#include "CFxSystemServices.h"
#include "GetLastNewFileTemplatePath.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <functional>

namespace {
CFxDocumentManager* documentManager()
{
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetDocumentManager() : nullptr;
}

// What the program does while it waits for the drawing read at start-up: paints the windows
// shown, and loads the drawing font, which the view's first texts would otherwise wait for.
void useTheWaitForTheDrawing()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            window->repaint();
}
// A start-up script runs as the first drawing starts. What its commands paint (REDRAW, ZOOM, the
// trackers of the add-ons it loads) reaches the screen only once the window system has shown
// the main window, and that would come after the script's end: the window's first show is
// awaited (a second at most) and painted before the drawing opens. A window started hidden or
// minimised is not waited for.
void showTheWindowBeforeTheScript()
{
    CFxApplication* app = GetFxApplication();
    if (!app || app->GetStartupSwitches().GetScript().isEmpty())
        return;
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    QWidget* main = frame ? frame->GetMainWindow() : nullptr;
    if (!main || !main->isVisible() || main->isMinimized())
        return;
    const QDeadlineTimer deadline(1000);
    const auto flags = QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers;
    QCoreApplication::processEvents(flags);
    while (!(main->windowHandle() && main->windowHandle()->isExposed()) && !deadline.hasExpired())
    {
        QThread::msleep(10);
        QCoreApplication::processEvents(flags);
    }
    useTheWaitForTheDrawing();
}
} // namespace

CFxString StartupNewDrawingTemplate()
{
    // AUTONEW from the host services, the last new-file template from the current profile.
    CFxSystemServices* services = GetFxSystemServices();
    if (!services)
        return CFxString();
    auto* host = dynamic_cast<CFxHostAppServicesImpl*>(services->GetHostAppServices());
    if (!host || !host->getAUTONEW())
        return CFxString();
    CFxString folder;
    CFxString file;
    CFxProfileManager* profiles = services->GetProfileManager();
    GetLastNewFileTemplatePath(profiles ? profiles->GetCurrentProfile() : nullptr, folder, file);
    return file.isEmpty() ? CFxString() : folder + file;
}

void OpenStartupDocument(const CFxString& path)
{
    CFxDocumentManager* documents = documentManager();
    if (!documents)
        return;
    {
        // The drawing of the command line may have been read while the program started: this
        // open takes it, or it is dropped here. While the worker still reads it, the window
        // shown meanwhile is painted: first now, then once more when the open waits for the
        // drawing (the document's window and the tool bars that follow a document are made by
        // then), so that the end of the open paints only the drawing. The user's input and the
        // sockets (instance hand-offs, automation) wait for the open.
        const bool reading = !path.isEmpty() && CFxStartupDrawingRead::IsReading();
        showTheWindowBeforeTheScript();
        if (reading)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
        CFxStartupDrawingRead::TakeScope readAtStart(reading ? std::function<void()>(useTheWaitForTheDrawing)
                                                             : std::function<void()>());
        if (!path.isEmpty()
            && documents->OpenDocument(path, nullptr, CFxDocumentRequest::InteractiveOpen(), OdString()))
            return;
    }
    documents->NewDocument(StartupNewDrawingTemplate(), 0, OdString(), CFxString());
}

bool OpenDrawing(const CFxString& path, int openOptions)
{
    CFxDocumentManager* documents = documentManager();
    CFxDocumentRequest request = CFxDocumentRequest::InteractiveOpen();
    request.extra = openOptions;
    return documents && !path.isEmpty() && documents->OpenDocument(path, nullptr, request, OdString()) != nullptr;
}

void ReportCurrentDrawing()
{
    CFxSystemServices* services = GetFxSystemServices();
    CFxDocument* document = ACTIVE_DOCUMENT();
    CFxDatabase* database = document ? document->GetFxDatabase() : nullptr;
    if (!services || !database || !database->GetFileData())
        return;
    services->PrintLine(CFxString(QCoreApplication::translate("CFxMainWindowImpl", "Current drawing: %1")
                                      .arg(database->GetFileData()->GetPath().toQString())),
                        document);
}

bool OpenDrawingFromInstance(const CFxString& name)
{
    CFxSystemServices* services = GetFxSystemServices();
    CFxDocumentManager* documents = documentManager();
    if (!services || !documents || name.isEmpty())
        return false;
    // A later start names its drawing by its absolute path: that file or none. A file of the
    // same name found elsewhere (in this instance's folder, on the support path) is another
    // drawing. A bare name (from an older sender) is looked up as before.
    const QString named = name.toQString();
    const CFxString found = QFileInfo(named).isAbsolute() ? (QFileInfo(named).isFile() ? name : CFxString())
                                                          : services->FindSupportFile(name, false, nullptr, 0);
    if (found.isEmpty()) {
        services->MessageBox(
            CFxString(QCoreApplication::translate("CFxStartupSwitches", "Cannot find drawing %1.").arg(name.toQString())),
            CFxString(QCoreApplication::translate("CFxStartupSwitches", "Error")), 0);
        return false;
    }
    return OpenDrawing(found);
}
