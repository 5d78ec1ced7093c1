#include "CFxViewFactory.h"

#include "CFxDisplayDeviceImpl.h"
#include "CFxOverallWindow.h"
#include "CFxOverallWindowGL.h"
#include "CFxView.h"
#include "CFxViewCanvas.h"

#include <QWidget>

QWidget* CFxViewFactory::Create(QWidget* parent, CFxDocument* document, int renderEngine)
{
    QWidget* view = nullptr;
    if (renderEngine == 2 || renderEngine == 5)
        view = CFxOverallWindowGL::CreateOverallWindowGL(parent, document);
    else
        view = CFxOverallWindow::CreateOverallWindow(parent, document, renderEngine == 3);
    if (view)
        view->setObjectName(QStringLiteral("view"));
    return view;
}

OdGsView* CFxViewFactory::ActiveView(QWidget* view)
{
    auto* widget = dynamic_cast<CFxViewWidget*>(view);
    CFxDisplayDeviceImpl* device = widget ? widget->Canvas().Device() : nullptr;
    return device ? device->GetActiveView() : nullptr;
}
