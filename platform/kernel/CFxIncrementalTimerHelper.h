#pragma once
// Scoped helpers around CFxIncrementalTimerManager.
#include "CFxString.h"

// Times the scope it lives in. start: begin timing now; pauseOnExit: pause the timer when the
// helper is destroyed; trace: write the timer's line to the standard error stream when it is
// paused by the helper. Records only while the manager is enabled at construction.
class CFxIncrementalTimerHelper
{
public:
  explicit CFxIncrementalTimerHelper(const CFxString& label, bool start = true, bool pauseOnExit = true,
                                     bool trace = false);
  ~CFxIncrementalTimerHelper();
  CFxIncrementalTimerHelper(const CFxIncrementalTimerHelper&) = delete;
  CFxIncrementalTimerHelper& operator=(const CFxIncrementalTimerHelper&) = delete;

  // Starts the timer when the helper has not started it yet.
  void start();
  // Pauses the timer when the helper started it.
  void pause();

private:
  CFxString m_label;
  bool m_pauseOnExit;
  bool m_trace;
  bool m_running = false;
};

// Starts (start = true) the timer of a label and leaves it running past the scope.
class CFxIncrementalTimerStartHelper
{
public:
  CFxIncrementalTimerStartHelper(const CFxString& label, bool start = true, bool trace = false);
};

// Pauses (pause = true) the timer of a label that an earlier start left running.
class CFxIncrementalTimerPauseHelper
{
public:
  CFxIncrementalTimerPauseHelper(const CFxString& label, bool pause = true, bool trace = false);
};
