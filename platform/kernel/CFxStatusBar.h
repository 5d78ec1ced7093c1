#pragma once
// CFxStatusBar: the main window's status bar as the rest of the system sees it: a message
// label on the left, the coordinate label on the right and a progress display. The main
// window's status bar implements it; CFxMainFrame::GetStatusBar hands it out. The order of the
// operations is fixed: callers built against it reach them by position.
#include "CFxString.h"

class OdGePoint3d;
class QWidget;

class CFxStatusBar
{
public:
  virtual ~CFxStatusBar() = default;

  // Shows the progress display (0..100, reset) in place of the coordinate label and the text
  // in the message label.
  virtual void BeginProgress(const CFxString& text) = 0;
  // Hides the progress display and shows the coordinate label again; both labels become blank.
  virtual void EndProgress() = 0;
  // Sets the progress display to the value truncated to an integer; values outside 0..100
  // leave it unchanged.
  virtual void SetProgress(double value) = 0;
  // The text of the message label (left true) or of the coordinate label (left false).
  virtual CFxString GetText(bool left) const = 0;
  // Left: the message label shows the text; an empty text shows the mode macro, or the
  // in-place edit that is running. Right: the coordinate label shows it, growing to fit.
  virtual void SetText(const CFxString& text, bool left) = 0;
  // The same two, by the names the module loader's message uses (left: the message label).
  CFxString GetMessageText(bool left) const { return GetText(left); }
  void SetMessageText(const CFxString& text, bool left) { SetText(text, left); }
  // The help text of what the pointer is over (left: the message label); an empty text lets the
  // label fall back to its standing text.
  void ShowMessage(const CFxString& text, bool left) { SetText(text, left); }
  // Shows a point of the active drawing (the cursor's) in the coordinate label, in the
  // drawing's units. With relative true, a base point given and COORDS 2, the point's offset
  // from the base (cursor minus base) is shown instead. Nothing without an active drawing.
  virtual void SetCoordinates(const OdGePoint3d& point, bool relative, const OdGePoint3d* base)
  {
    (void)point, (void)relative, (void)base;
  }
  // The status bar's widget.
  virtual QWidget* GetWidget() { return nullptr; }
};
