/*
 * Makes a document's drawing view and gives the rest of the program access to its camera,
 * coordinates and wheel settings through a plain QWidget pointer. Each accessor casts that pointer
 * to CFxViewWidget and goes through its canvas, so null or a widget of another class yields null,
 * false or no effect.
 */
#include "CFxViewFactory.h"

#include "CFxDisplayDeviceImpl.h"
#include "CFxOverallWindow.h"
#include "CFxGLView.h"
#include "CFxView.h"
#include "CFxVariables.h"
#include "CFxViewCanvas.h"
#include "OdGePoint3d.h"

#include <QPointF>
#include <QString>
#include <QtGlobal>
#include <QWidget>
#include <algorithm>

QWidget* CFxViewFactory::Create(QWidget* parent, CFxDocument* document, int renderEngine)
{
    QWidget* view = nullptr;
    if (renderEngine == 2 || renderEngine == 5) {
        view = CFxGLView::Create(parent, document);
        // Without the OpenGL view's module the drawing is shown in the plain view.
        if (!view)
            qWarning("The OpenGL view could not be loaded (%s); the plain view is used.",
                     qUtf8Printable(CFxGLView::Reason()));
    }
    if (!view)
        view = CFxOverallWindow::CreateOverallWindow(parent, document, renderEngine == 3);
    // Both kinds of view get the same object name, so a lookup by name does not depend on the
    // engine.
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

bool CFxViewFactory::WorldPoint(QWidget* view, const QPointF& pixel, OdGePoint3d& point)
{
    auto* widget = dynamic_cast<CFxViewWidget*>(view);
    CFxDisplayDeviceImpl* device = widget ? widget->Canvas().Device() : nullptr;
    if (!device)
        return false;
    const QPointF world = device->GetActiveView()->DeviceToWorld().map(pixel);
    // The view's mapping is two-dimensional, so the point is placed at z = 0.
    point = OdGePoint3d(world.x(), world.y(), 0.0);
    return true;
}

double CFxViewFactory::WheelFactor(int zoomFactor)
{
    // A notch forward multiplies the drawing's size by 1 / (1 - f), a notch back by 1 - f,
    // with f = ZOOMFACTOR / 300: 1.25 and 0.8 for the default 60.
    const int percent = std::clamp(zoomFactor, 3, 100);
    return 1.0 / (1.0 - percent / 300.0);
}

void CFxViewFactory::FollowWheelVariables(QWidget* view)
{
    auto* widget = dynamic_cast<CFxViewWidget*>(view);
    if (!widget)
        return;
    // The variables are read only at this moment; after either changes, this has to be called
    // again.
    widget->Canvas().SetWheelFactor(WheelFactor(CFxVariables::GetInt(u"ZOOMFACTOR", 60)));
    widget->Canvas().SetWheelReversed(CFxVariables::GetInt(u"ZOOMWHEEL", 0) == 1);
}
