#pragma once
// CFxViewFactory: the drawing view of a document window, chosen by RENDERENGINE: the OpenGL
// view for 2 and 5, the plain view otherwise (with the render library's third argument true
// only for 3).
class CFxDocument;
class OdGsView;
class QWidget;

class CFxViewFactory
{
public:
    static QWidget* Create(QWidget* parent, CFxDocument* document, int renderEngine);
    // The camera of the view made by Create, once a drawing's display device is bound to it;
    // null before.
    static OdGsView* ActiveView(QWidget* view);
};
