#pragma once
// CFxHitTestInfoImpl: what the input point manager found out about the last event it handled.
// For now that is one answer: whether a tracker took the last key, so that keyboard input is to
// be skipped by whoever would otherwise handle it (the command line).
class CFxHitTestInfoImpl
{
public:
  bool GetSkipKeyboardInput() const { return m_skipKeyboardInput; }
  void SetSkipKeyboardInput(bool skip) { m_skipKeyboardInput = skip; }

private:
  bool m_skipKeyboardInput = false;
};
