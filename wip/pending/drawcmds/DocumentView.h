#pragma once
// DocumentView: the view (camera) in which the document of a command shows its drawing, when
// the document has a window with the render library's view; the view commands move it.
class CFxDisplayDeviceImpl;
class CFxView;
class CFxViewCanvas;
class OdEdCommandContext;

class DocumentView
{
public:
  // The canvas of the document's view widget; null when it shows no drawing.
  static CFxViewCanvas* canvasOf(OdEdCommandContext* context);
  // Its camera; null likewise.
  static CFxView* cameraOf(OdEdCommandContext* context);
  // Paints the view again from its picture (REDRAW), or after turning every entity into
  // graphics again (REGEN). False when the document shows no drawing.
  static bool redraw(OdEdCommandContext* context, bool regenerate);
};
