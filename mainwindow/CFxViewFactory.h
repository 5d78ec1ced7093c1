#pragma once
// CFxViewFactory: the drawing view of a document window, chosen by RENDERENGINE: the OpenGL
// view for 2 and 5 (the render library's module, loaded at the first; the plain view when it
// cannot be loaded), the plain view otherwise (with the render library's third argument true
// only for 3).
class CFxDocument;
class OdGePoint3d;
class OdGsView;
class QPointF;
class QWidget;

class CFxViewFactory
{
public:
    static QWidget* Create(QWidget* parent, CFxDocument* document, int renderEngine);
    // The camera of the view made by Create, once a drawing's display device is bound to it;
    // null before.
    static OdGsView* ActiveView(QWidget* view);
    // The world point under a pixel of the view; false before a drawing is bound to it.
    static bool WorldPoint(QWidget* view, const QPointF& pixel, OdGePoint3d& point);
    // The zoom of one wheel notch for ZOOMFACTOR (3 to 100; values outside are taken as the
    // nearest end): a notch enlarges by 1 / (1 - ZOOMFACTOR / 300), 1.25 for the default 60.
    static double WheelFactor(int zoomFactor);
    // Gives the view the wheel's zoom per notch from ZOOMFACTOR and its direction from
    // ZOOMWHEEL (1: turning away from the user zooms out).
    static void FollowWheelVariables(QWidget* view);
};
