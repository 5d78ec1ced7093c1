#pragma once
// CFxOutOfMemory: the out-of-memory end. The pooled heap reports every exhausted allocation
// to OutOfMemoryHandler. With more than 256 MiB of address space left the allocation simply
// fails and its caller copes. Near the end of the address space (or when it cannot be told)
// the process-wide out-of-memory state is set and, once per process, the installed crash
// reporter writes a report for STATUS_NO_MEMORY (its callback gives memory back and saves no
// drawing), after which the process ends with that code (23, its low byte, on this platform).
#include "CFxPooledHeap.h"

#include <cstdint>

class CFxCrashManager;

class CFxOutOfMemory
{
public:
  static constexpr unsigned int kStatusNoMemory = 0xC0000017u;
  static constexpr std::uint64_t kAddressSpaceThreshold = 0x10000000u;  // 256 MiB

  enum class Action { DefaultHandling, FailAllocation, ReportAndEnd };
  // What to do for an error of the heap: statusKnown says whether the available address
  // space could be queried, reportStarted whether a report was already begun.
  static Action Decide(int errorCode, bool statusKnown, std::uint64_t availableAddressSpace, bool reportStarted);

  // The address space the process can still take: the address-space limit (or the user
  // address space when unlimited) less what is mapped. False when it cannot be read.
  static bool QueryAvailableAddressSpace(std::uint64_t& available);

  // The heap's error handler (answers the heap's "try again").
  static bool Handler(const CFxPooledHeap::ErrorRecord& record);
  // Handler's work with the crash manager given (null: none installed).
  static bool Handle(const CFxPooledHeap::ErrorRecord& record, CFxCrashManager* crashManager);
};

// The process-wide out-of-memory state: false at start, only ever set.
void SetOutOfMemoryState(bool state);
bool IsOutOfMemoryState();
