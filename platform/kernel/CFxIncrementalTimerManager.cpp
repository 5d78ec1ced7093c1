/*
 * Keeps one process-wide list of timers, found by label through a hash of positions and guarded by
 * a mutex. start() and pause() move a timer's nesting depth up and down, and time is added when
 * the depth returns to 0. entries() copies the list under the lock; report() formats that copy and
 * dump() writes it out.
 */
#include "CFxIncrementalTimerManager.h"
#include "CFxErrorStream.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <cstdio>

namespace {

struct Timer
{
  CFxString label;
  double totalMs = 0.0;
  int runs = 0;
  int depth = 0; // nested starts of a running timer
  QElapsedTimer clock;
};

struct State
{
  QMutex mutex;
  std::atomic<bool> enabled{false};
  std::vector<Timer> timers;            // in first-start order
  // Positions stay valid because timers are only appended, or cleared together with this index.
  QHash<QString, size_t> index;         // label -> position in timers
};

State& state()
{
  static State s;
  return s;
}

} // namespace

void CFxIncrementalTimerManager::enable(bool on) { state().enabled = on; }
bool CFxIncrementalTimerManager::isEnabled() { return state().enabled; }

void CFxIncrementalTimerManager::start(const CFxString& label)
{
  State& s = state();
  if (!s.enabled)
    return;
  QMutexLocker lock(&s.mutex);
  auto it = s.index.constFind(label.toQString());
  size_t i;
  if (it == s.index.constEnd()) {
    i = s.timers.size();
    s.timers.push_back(Timer{label, 0.0, 0, 0, {}});
    s.index.insert(label.toQString(), i);
  } else {
    i = *it;
  }
  Timer& t = s.timers[i];
  if (t.depth++ == 0)
    t.clock.start();
}

void CFxIncrementalTimerManager::pause(const CFxString& label)
{
  State& s = state();
  QMutexLocker lock(&s.mutex);
  auto it = s.index.constFind(label.toQString());
  // No check of enabled here: a timer started before timing was turned off can still be paused and
  // counted.
  if (it == s.index.constEnd())
    return;
  Timer& t = s.timers[*it];
  if (t.depth == 0)
    return;
  // Two starts and two pauses take the depth through 1, 2, 1, 0 and count as one run; 2,500,000 ns
  // on the clock add 2.5 ms.
  if (--t.depth == 0) {
    t.totalMs += double(t.clock.nsecsElapsed()) / 1.0e6;
    ++t.runs;
  }
}

std::vector<CFxIncrementalTimerManager::Entry> CFxIncrementalTimerManager::entries()
{
  State& s = state();
  QMutexLocker lock(&s.mutex);
  std::vector<Entry> out;
  out.reserve(s.timers.size());
  for (const Timer& t : s.timers)
    out.push_back(Entry{t.label, t.totalMs, t.runs, t.depth > 0});
  return out;
}

void CFxIncrementalTimerManager::clear()
{
  State& s = state();
  QMutexLocker lock(&s.mutex);
  s.timers.clear();
  s.index.clear();
}

CFxString CFxIncrementalTimerManager::report(const CFxString& prefix)
{
  QString text;
  // The mutex is not held here, as entries() locks it itself and it is not recursive.
  for (const Entry& e : entries()) {
    if (!e.label.startsWith(prefix))
      continue;
    text += QStringLiteral("%1: %2 ms (%3 runs)\n")
                .arg(e.label.toQString())
                .arg(e.totalMs, 0, 'f', 3)
                .arg(e.runs);
  }
  return CFxString(text);
}

void CFxIncrementalTimerManager::dump(const CFxString& prefix, QIODevice* device)
{
  const QByteArray bytes = report(prefix).toUtf8();
  if (device) {
    device->write(bytes);
    return;
  }
  CFxErrorStream::EndLine();
  CFxErrorStream::Write(bytes);
}
