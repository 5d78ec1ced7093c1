#pragma once
// CFxHitTestInfoImpl: what the input point manager found out about the last event it handled.
// Whether a tracker took the last key, so that keyboard input is to be skipped by whoever would
// otherwise handle it (the command line), and whether the view's cursor is hidden.
#include "CFxHitTestInfo.h"

class CFxInputPointManagerImpl;

class CFxHitTestInfoImpl : public CFxHitTestInfo
{
public:
  // The input point manager whose information this is (null for one of its own).
  CFxInputPointManagerImpl* GetFxInputPointManager() const { return m_manager; }
  void SetFxInputPointManager(CFxInputPointManagerImpl* manager) { m_manager = manager; }

  bool GetSkipKeyboardInput() const override { return m_skipKeyboardInput; }
  void SetSkipKeyboardInput(bool skip) { m_skipKeyboardInput = skip; }
  // How often the cursor was hidden and not shown again (a tracker that draws its own cursor
  // hides the view's); a prompt that begins anew shows it whatever was left.
  void DisableCursor() { ++m_cursorDisableCount; }
  void EnableCursor() { if (m_cursorDisableCount > 0) --m_cursorDisableCount; }
  bool IsCursorDisabled() const override { return m_cursorDisableCount > 0; }
  void ClearCursorDisableCount() { m_cursorDisableCount = 0; }

private:
  CFxInputPointManagerImpl* m_manager = nullptr;
  bool m_skipKeyboardInput = false;
  int m_cursorDisableCount = 0;
};
