#pragma once
// CFxIncrementalTimerManager: named timers that add up the time of expensive steps. Timing is
// off until enable(true); while it is off nothing is recorded. A timer can be started and
// paused many times; its total and the number of runs accumulate under its label.
#include "CFxString.h"

#include <vector>

class QIODevice;

class CFxIncrementalTimerManager
{
public:
  struct Entry
  {
    CFxString label;
    double totalMs = 0.0;  // completed runs
    int runs = 0;          // completed runs
    bool running = false;
  };

  static void enable(bool on);
  static bool isEnabled();

  // Start or resume the timer of a label; nested starts of a running timer are counted and
  // only the outermost start and pause measure. Does nothing while timing is off.
  static void start(const CFxString& label);
  // Pause the timer of a label, adding the time since its start. A pause without a matching
  // start does nothing.
  static void pause(const CFxString& label);

  // The timers in the order they were first started.
  static std::vector<Entry> entries();
  // Forgets every timer.
  static void clear();

  // One line per timer whose label begins with prefix (all timers for an empty prefix):
  // "<label>: <milliseconds> ms (<runs> runs)".
  static CFxString report(const CFxString& prefix = CFxString());
  // Writes the report to the device, or to the standard error stream when none is given.
  static void dump(const CFxString& prefix = CFxString(), QIODevice* device = nullptr);
};
