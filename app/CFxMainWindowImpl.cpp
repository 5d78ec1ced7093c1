#include "CFxMainWindowImpl.h"

#include "CFxApplication.h"
#include "CFxCustomEventType.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxFileData.h"
#include "CFxSystemServices.h"
#include "CFxMenuBarImpl.h"
#include "CFxStartupSwitches.h"
#include "OpenStartupDocument.h"

#include <QCoreApplication>

CFxMainWindowImpl::CFxMainWindowImpl(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
    setWindowTitle(QStringLiteral("Vexil"));
    m_menuBar = new CFxMenuBarImpl(this);
    setMenuBar(m_menuBar);
    resize(1024, 768);
    if (CFxApplication* app = GetFxApplication())
        app->SetMainWindow(this);
}

CFxMainWindowImpl::~CFxMainWindowImpl()
{
    if (CFxApplication* app = GetFxApplication(); app && app->GetMainWindow() == this)
        app->SetMainWindow(nullptr);
}

QMenuBar* CFxMainWindowImpl::GetMenuBar()
{
    return m_menuBar;
}

void CFxMainWindowImpl::handleMessage(const QString& message, bool& handled)
{
    // The text is every argument of the later instance, each in double quotes and followed
    // by a blank. Only the outer white space is dropped: blanks inside a path are kept.
    QString text = message.trimmed();
    if (text.startsWith(QLatin1Char('"')))
        text.remove(0, 1);
    if (text.endsWith(QLatin1Char('"')))
        text.chop(1);
    const QStringList args = text.split(QStringLiteral("\" \""));
    int count = int(args.size());
    CFxStartupSwitches switches(count, nullptr, args);
    // The drawing is taken as it was named and the channel answered at once: looking it up,
    // reporting that it is missing and opening it wait for the event loop, so the later
    // instance never waits on a message box here.
    const CFxString drawing = switches.GetDrawingName();
    if (drawing.isEmpty())
        return;
    m_receivedDrawings.append(drawing.toQString());
    QCoreApplication::postEvent(this, new CFxOpenFromInstanceEvent(drawing.toQString()));
    handled = true;
    Q_EMIT needToShow();
}

namespace {
// Names the drawing of the active document on the command line.
void reportCurrentDrawing()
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
} // namespace

bool CFxMainWindowImpl::event(QEvent* e)
{
    switch (int(e->type())) {
    case EVENT_STARTUP_DOCUMENT:
        if (CFxApplication* app = GetFxApplication())
            OpenStartupDocument(app->GetStartupSwitches().GetDrawing());
        reportCurrentDrawing();
        return true;
    case EVENT_OPEN_FROM_INSTANCE:
        if (OpenDrawingFromInstance(CFxString(static_cast<CFxOpenFromInstanceEvent*>(e)->Path())))
            reportCurrentDrawing();
        return true;
    case EVENT_RUN_POSTED_COMMAND:
        if (CFxApplication* app = GetFxApplication())
            app->RunPostedCommand();
        return true;
    default:
        return QMainWindow::event(e);
    }
}
