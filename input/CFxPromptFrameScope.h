#pragma once
// CFxPromptFrameScope: opens a prompt frame and closes it on every way out of the prompt.
#include "CFxUserIOImpl.h"

class CFxPromptFrameScope
{
public:
  explicit CFxPromptFrameScope(CFxUserIOImpl& engine) : m_engine(engine) { m_engine.PushPromptFrame(); }
  ~CFxPromptFrameScope() { m_engine.PopPromptFrame(); }
  CFxPromptFrameScope(const CFxPromptFrameScope&) = delete;
  CFxPromptFrameScope& operator=(const CFxPromptFrameScope&) = delete;
  CFxUserIOContext& Frame() { return *m_engine.GetCurrentFrame(); }

private:
  CFxUserIOImpl& m_engine;
};
