/*
 * Decides what happens when the pooled heap reports an error: default handling, a plain failed
 * allocation, or a crash report followed by the end of the process. Handler picks the installed
 * crash manager; Handle measures the remaining address space and carries out what Decide, free of
 * side effects, has chosen. Two process-wide atomic flags record that memory ran out and that a
 * report was begun.
 */
#include "CFxOutOfMemory.h"

#include "CFxAlloc.h"
#include "CFxCrashManager.h"
#include "CFxCrashManagerImpl.h"

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

std::atomic<bool> g_outOfMemory{false};
std::atomic<bool> g_reportStarted{false};

// The user address space of a 64-bit Linux process.
constexpr std::uint64_t kUserAddressSpace = 0x7FFFFFFFF000ull;

} // namespace

void SetOutOfMemoryState(bool state)
{
  if (state)
    g_outOfMemory = true;
}

bool IsOutOfMemoryState() { return g_outOfMemory.load(); }

CFxOutOfMemory::Action CFxOutOfMemory::Decide(int errorCode, bool statusKnown, std::uint64_t availableAddressSpace,
                                              bool reportStarted)
{
  if (errorCode != CFxPooledHeap::kOutOfMemory)
    return Action::DefaultHandling;
  if (statusKnown && availableAddressSpace > kAddressSpaceThreshold)
    return Action::FailAllocation;
  if (reportStarted)
    return Action::FailAllocation;
  return Action::ReportAndEnd;
}

bool CFxOutOfMemory::QueryAvailableAddressSpace(std::uint64_t& available)
{
  // Read without allocating: memory is what is short.
  const int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  char text[128];
  const ssize_t n = read(fd, text, sizeof(text) - 1);
  close(fd);
  if (n <= 0)
    return false;
  // The first field of statm is the total program size in pages: 5000 pages of 4096 bytes make
  // 20480000 bytes mapped.
  std::uint64_t pages = 0;
  ssize_t i = 0;
  for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i)
    pages = pages * 10 + std::uint64_t(text[i] - '0');
  if (i == 0)
    return false;
  const long pageSize = sysconf(_SC_PAGESIZE);
  const std::uint64_t mapped = pages * std::uint64_t(pageSize > 0 ? pageSize : 4096);
  rlimit limit {};
  std::uint64_t total = kUserAddressSpace;
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && std::uint64_t(limit.rlim_cur) < total)
    total = std::uint64_t(limit.rlim_cur);
  // Both are unsigned, so a plain subtraction would wrap to a huge value once mapped exceeds the
  // limit.
  available = mapped < total ? total - mapped : 0;
  return true;
}

bool CFxOutOfMemory::Handle(const CFxPooledHeap::ErrorRecord& record, CFxCrashManager* crashManager)
{
  std::uint64_t available = 0;
  const bool known = record.code == CFxPooledHeap::kOutOfMemory && QueryAvailableAddressSpace(available);
  switch (Decide(record.code, known, available, g_reportStarted.load())) {
  case Action::DefaultHandling:
    return CFxPooledHeap::DefaultErrorHandler(record);
  case Action::FailAllocation:
    return false;
  case Action::ReportAndEnd:
    break;
  }
  SetOutOfMemoryState(true);
  if (!crashManager)
    return CFxPooledHeap::DefaultErrorHandler(record);
  // Set before the report starts, so that an allocation failing while it is written just fails
  // instead of starting another report.
  g_reportStarted = true;
  crashManager->ReportException(kStatusNoMemory, nullptr);
  fxShrinkAllPools();
  // _Exit runs no atexit handlers or static destructors, which might need memory again.
  std::_Exit(int(kStatusNoMemory));
}

bool CFxOutOfMemory::Handler(const CFxPooledHeap::ErrorRecord& record)
{
  CFxCrashManagerImpl& manager = CFxCrashManagerImpl::instance();
  return Handle(record, manager.IsInstalled() ? &manager : nullptr);
}
