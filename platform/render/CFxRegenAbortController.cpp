#include "CFxRegenAbortController.h"

CFxRegenAbortController::CFxRegenAbortController(Test test, int intervalMs)
    : m_test(std::move(test)), m_intervalMs(intervalMs)
{
}

bool CFxRegenAbortController::ShouldAbort()
{
  if (m_aborted)
    return true;
  if (!m_test || ++m_count < kStride)
    return false;
  m_count = 0;
  // The first look comes after the first stride, however quick the work is (input that waits
  // from the start is not left until an interval has passed); then at most once per interval.
  if (m_clock.isValid() && m_clock.elapsed() < m_intervalMs)
    return false;
  m_clock.start();
  ++m_polls;
  m_aborted = m_test();
  return m_aborted;
}
