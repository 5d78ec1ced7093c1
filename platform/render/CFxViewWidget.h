#pragma once
// CFxViewWidget: what both view widgets of the library (plain and OpenGL) share: the canvas that
// keeps their picture, through which a display device binds itself to the widget.
class CFxViewCanvas;
class QWidget;

class CFxViewWidget
{
public:
  virtual ~CFxViewWidget() = default;
  virtual CFxViewCanvas& Canvas() = 0;
  virtual QWidget* Widget() = 0;
};
