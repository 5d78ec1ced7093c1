// The OpenGL view's module: its one exported function makes the view (CFxGLView loads it).
#include "CFxGLView.h"
#include "CFxOverallWindowGL.h"

extern "C" __attribute__((visibility("default"))) QWidget* vexil_glview_create(QWidget* parent, CFxDocument* document)
{
  return CFxOverallWindowGL::CreateOverallWindowGL(parent, document);
}
