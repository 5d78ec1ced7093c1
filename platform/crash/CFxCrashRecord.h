#pragma once
// CFxCrashRecord: what is known of one crash at the moment it happens: the signal and its
// details, or the exception code of a reported condition, the thread and its return addresses.
// Plain data, filled inside a signal handler without allocating.
#include <cstdint>

struct CFxCrashRecord
{
  static constexpr int kMaxFrames = 64;
  int signal = 0;                   // 0 for a report asked for with an exception code
  int signalCode = 0;               // si_code: how the signal came (a fault, sent by a process...)
  std::uintptr_t faultAddress = 0;  // the address the fault was about, for memory faults
  int senderPid = 0;                // for a signal sent by a process
  unsigned int exceptionCode = 0;   // for a reported condition (out of memory)
  long threadId = 0;                // the thread the crash happened on
  bool mainThread = true;           // that thread is the one that installed the reporter
  int frameCount = 0;
  void* frames[kMaxFrames] = {};
};
