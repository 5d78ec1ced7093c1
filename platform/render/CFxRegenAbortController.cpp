#include "CFxRegenAbortController.h"

CFxRegenAbortController::CFxRegenAbortController(Test test, int intervalMs)
    : m_test(std::move(test)), m_intervalMs(intervalMs)
{
  m_clock.start();
}

bool CFxRegenAbortController::ShouldAbort()
{
  if (m_aborted)
    return true;
  if (!m_test || ++m_count < kStride)
    return false;
  m_count = 0;
  if (m_clock.elapsed() < m_intervalMs)
    return false;
  m_clock.restart();
  ++m_polls;
  m_aborted = m_test();
  return m_aborted;
}
