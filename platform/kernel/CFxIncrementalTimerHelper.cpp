/*
 * Ties timers of the manager to the lifetime of helper objects. The first class remembers in
 * m_running whether it started its timer, and pauses only then; the other two make a single start
 * or pause in their constructor and keep no state.
 */
#include "CFxIncrementalTimerHelper.h"
#include "CFxErrorStream.h"

#include "CFxIncrementalTimerManager.h"

#include <cstdio>

namespace {

void traceLine(const CFxString& label)
{
  // Searches a copy of the manager's entries; a label without a timer writes nothing.
  for (const auto& e : CFxIncrementalTimerManager::entries()) {
    if (e.label == label) {
      CFxErrorStream::WriteLine(QStringLiteral("%1: %2 ms (%3 runs)").arg(e.label.toQString()).arg(e.totalMs, 0, 'f', 3).arg(e.runs));
      return;
    }
  }
}

} // namespace

CFxIncrementalTimerHelper::CFxIncrementalTimerHelper(const CFxString& label, bool start, bool pauseOnExit,
                                                     bool trace)
  : m_label(label), m_pauseOnExit(pauseOnExit), m_trace(trace)
{
  if (start)
    this->start();
}

CFxIncrementalTimerHelper::~CFxIncrementalTimerHelper()
{
  if (m_pauseOnExit)
    pause();
}

void CFxIncrementalTimerHelper::start()
{
  // m_running stays false while timing is off, so a later pause() cannot take away a start that
  // someone else made on the same label.
  if (m_running || !CFxIncrementalTimerManager::isEnabled())
    return;
  CFxIncrementalTimerManager::start(m_label);
  m_running = true;
}

void CFxIncrementalTimerHelper::pause()
{
  if (!m_running)
    return;
  m_running = false;
  CFxIncrementalTimerManager::pause(m_label);
  if (m_trace)
    traceLine(m_label);
}

CFxIncrementalTimerStartHelper::CFxIncrementalTimerStartHelper(const CFxString& label, bool start, bool trace)
{
  (void)trace;
  if (start)
    CFxIncrementalTimerManager::start(label);
}

CFxIncrementalTimerPauseHelper::CFxIncrementalTimerPauseHelper(const CFxString& label, bool pause, bool trace)
{
  if (!pause)
    return;
  CFxIncrementalTimerManager::pause(label);
  if (trace)
    traceLine(label);
}
