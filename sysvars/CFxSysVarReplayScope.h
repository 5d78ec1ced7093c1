#pragma once
// CFxSysVarReplayScope: marks the replay of an undo record. A value coming back from an undo
// record was the variable's value when the record was written, so the set operation takes it
// even where the setter's check refuses it now (a value loaded from a profile that the check
// would refuse, for instance). Everything else of the set operation stays: the equality test,
// the notifications and the record for the opposite direction.
class CFxSysVarReplayScope
{
public:
  CFxSysVarReplayScope() { ++depth(); }
  ~CFxSysVarReplayScope() { --depth(); }
  CFxSysVarReplayScope(const CFxSysVarReplayScope&) = delete;
  CFxSysVarReplayScope& operator=(const CFxSysVarReplayScope&) = delete;

  // True inside a scope, and while the active drawing replays its undo records.
  static bool active() { return depth() > 0 || activeDrawingReplays(); }

private:
  static bool activeDrawingReplays();
  static int& depth()
  {
    static thread_local int d = 0;
    return d;
  }
};
