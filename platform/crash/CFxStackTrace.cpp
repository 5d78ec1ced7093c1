/*
 * Takes the raw return addresses of the calling thread, and in a separate step turns them into
 * names with the dynamic linker's tables. Capture just fills the caller's array, while Describe
 * allocates its strings and vector.
 */
#include "CFxStackTrace.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdlib>

void CFxStackTrace::WarmUp()
{
  // The first call loads the unwinder library, which allocates; later calls do not.
  void* frames[4];
  backtrace(frames, 4);
}

int CFxStackTrace::Capture(void** frames, int max)
{
  if (!frames || max <= 0)
    return 0;
  return backtrace(frames, max);
}

std::vector<CFxStackFrame> CFxStackTrace::Describe(void* const* frames, int count)
{
  std::vector<CFxStackFrame> result;
  if (!frames || count <= 0)
    return result;
  result.reserve(size_t(count));
  for (int i = 0; i < count; ++i) {
    CFxStackFrame frame;
    frame.address = reinterpret_cast<std::uintptr_t>(frames[i]);
    Dl_info info{};
    if (dladdr(frames[i], &info)) {
      if (info.dli_fname)
        frame.module = QString::fromLocal8Bit(info.dli_fname);
      // Counted from the load base, the offset stays the same when the module is loaded elsewhere
      // in another run.
      frame.moduleOffset = frame.address - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
      if (info.dli_sname) {
        int status = 0;
        // The demangler allocates its result with malloc, hence the free. It fails for plain C
        // names, which are then used as they are.
        char* demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
        frame.symbol = QString::fromLatin1(status == 0 && demangled ? demangled : info.dli_sname);
        std::free(demangled);
        frame.symbolOffset = frame.address - reinterpret_cast<std::uintptr_t>(info.dli_saddr);
      }
    }
    result.push_back(frame);
  }
  return result;
}
