#pragma once
// CFxRepaint: paints a widget at once (output and progress that must show while a long
// operation holds the event loop), unless a paint of the widget's window is under way: a
// synchronous paint would then nest inside it, which the window's backing store cannot do
// (a view that regenerates while it paints reports progress, for instance). The widget is then
// only scheduled for the next paint.
class QWidget;

class CFxRepaint
{
public:
  // True when the widget was painted now, false when it was only scheduled.
  static bool Now(QWidget* widget);
  // Whether the widget's window is being painted (a widget of it, or the window itself).
  static bool IsWindowPainting(const QWidget* widget);
};
