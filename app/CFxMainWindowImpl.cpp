#include "CFxMainWindowImpl.h"

#include "CFxApplication.h"
#include "CFxCustomEventType.h"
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
    const CFxString drawing = switches.GetDrawing();
    if (drawing.isEmpty())
        return;
    m_receivedDrawings.append(drawing.toQString());
    QCoreApplication::postEvent(this, new CFxOpenFromInstanceEvent(drawing.toQString()));
    handled = true;
    Q_EMIT needToShow();
}

bool CFxMainWindowImpl::event(QEvent* e)
{
    switch (int(e->type())) {
    case EVENT_STARTUP_DOCUMENT:
        if (CFxApplication* app = GetFxApplication())
            OpenStartupDocument(app->GetStartupSwitches().GetDrawing());
        return true;
    case EVENT_OPEN_FROM_INSTANCE:
        if (!OpenDocumentLeast(static_cast<CFxOpenFromInstanceEvent*>(e)->Path()))
            OpenStartupDocument(CFxString());
        return true;
    case EVENT_RUN_POSTED_COMMAND:
        if (CFxApplication* app = GetFxApplication())
            app->RunPostedCommand();
        return true;
    default:
        return QMainWindow::event(e);
    }
}
