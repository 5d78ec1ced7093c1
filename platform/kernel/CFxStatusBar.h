#pragma once
// CFxStatusBar: the main window's status bar as the rest of the system sees it: a message
// label, a second label and a progress display. The main window's status bar implements it;
// CFxMainFrame::GetStatusBar hands it out.
#include "CFxString.h"

class OdGePoint3d;

class CFxStatusBar
{
public:
  virtual ~CFxStatusBar() = default;

  // Shows the progress display (0..100, reset) in place of the second label and the text in
  // the message label.
  virtual void BeginProgress(const CFxString& text) = 0;
  // Sets the progress display to the value truncated to an integer; values outside 0..100
  // leave it unchanged.
  virtual void SetProgress(double value) = 0;
  // Hides the progress display and shows the second label again; both labels become blank.
  virtual void EndProgress() = 0;
  // The text of the message label (message true) or of the second label (message false).
  virtual CFxString GetMessageText(bool message) const = 0;
  virtual void SetMessageText(const CFxString& text, bool message) = 0;
  // Shows a point of the active drawing (the cursor's) in the second label, in the drawing's
  // units. With relative true and a base point given, and COORDS 2, the point's offset from the
  // base is shown instead. Nothing happens without an active drawing.
  virtual void SetCoordinates(const OdGePoint3d& point, bool relative, const OdGePoint3d* base)
  {
    (void)point, (void)relative, (void)base;
  }
};
