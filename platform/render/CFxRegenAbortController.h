#pragma once
// CFxRegenAbortController: lets the user break off a regeneration. The scene asks ShouldAbort
// between entities; after the first kStride entities, then every kStride entities at most once
// per interval, the controller asks
// its test (the program gives the main tracker's: did the user press a key or a mouse button,
// or move the cursor, since the regeneration began). Once the test said yes the controller
// stays aborted. Without a test nothing is ever broken off.
#include <QElapsedTimer>
#include <functional>

class CFxRegenAbortController
{
public:
  using Test = std::function<bool()>;
  static constexpr int kStride = 64;  // entities between two looks at the clock

  explicit CFxRegenAbortController(Test test, int intervalMs = 50);
  // Between two entities: true when the regeneration is to stop here.
  bool ShouldAbort();
  bool IsAborted() const { return m_aborted; }
  // How often the test was asked.
  int GetPollCount() const { return m_polls; }

private:
  Test m_test;
  QElapsedTimer m_clock;
  int m_intervalMs;
  int m_count = 0;
  int m_polls = 0;
  bool m_aborted = false;
};
