#pragma once
// CFxStackTrace: the return addresses of the calling thread, taken in a way that is safe inside
// a signal handler once WarmUp has run, and their module and symbol names, looked up afterwards.
#include <QString>

#include <cstdint>
#include <vector>

struct CFxStackFrame
{
  std::uintptr_t address = 0;
  QString module;         // the shared object or program holding the address; empty when unknown
  std::uintptr_t moduleOffset = 0;
  QString symbol;         // demangled; empty when the object exports no name for it
  std::uintptr_t symbolOffset = 0;
};

class CFxStackTrace
{
public:
  // Loads what taking a trace needs (the unwinder), so that Capture allocates nothing later.
  static void WarmUp();
  // Fills frames with up to max return addresses of the calling thread; answers the count.
  static int Capture(void** frames, int max);
  // Module and symbol of each address.
  static std::vector<CFxStackFrame> Describe(void* const* frames, int count);
};
