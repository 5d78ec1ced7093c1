#pragma once
// CFxGLView: the OpenGL view of a document (CFxOverallWindowGL), made by the module
// "vexil_glview.so" beside this library, which is loaded the first time such a view is made:
// Qt's OpenGL libraries are not mapped in processes that never show one.
class CFxDocument;
class QString;
class QWidget;

// The name of the module's one exported function, QWidget* (QWidget* parent, CFxDocument*).
#define VX_GLVIEW_CREATE "vexil_glview_create"

namespace CFxGLView {

// A new OpenGL view of DOCUMENT in PARENT; null when the module cannot be loaded (the reason is
// then in Reason()).
QWidget* Create(QWidget* parent, CFxDocument* document);

// Why the module could not be loaded; empty while it could or was not tried.
QString Reason();

} // namespace CFxGLView
