#pragma once
// CFxHitTestInfo: what the input point manager found out about the last event it handled, as
// trackers see it: whether a tracker took the last key (keyboard input is then skipped) and
// whether the view's cursor is hidden (a tracker that draws a cursor of its own hides it).
class CFxHitTestInfo
{
public:
  virtual ~CFxHitTestInfo() = default;
  virtual bool GetSkipKeyboardInput() const = 0;
  virtual bool IsCursorDisabled() const = 0;
};
