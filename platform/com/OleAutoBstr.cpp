/*
 * Makes and frees length-prefixed texts, each in one malloc block: the length in bytes, the
 * characters, then a terminating zero. Callers hold a pointer to the first character, and the
 * length and free functions step back from it to the prefix. A process-wide atomic count rises
 * with each text made and falls with each one freed.
 */
#include "OleAuto.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {
std::atomic<std::int64_t> g_liveStrings{ 0 };

// The length prefix (in bytes, as the format has it) stands right before the characters.
std::uint32_t* prefixOf(BSTR text)
{
  return reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(text) - sizeof(std::uint32_t));
}
} // namespace

BSTR SysAllocStringLen(const OLECHAR* source, std::uint32_t length)
{
  if (length > kBstrMaxLength)
    return nullptr;
  const std::size_t bytes = sizeof(std::uint32_t) + (std::size_t(length) + 1) * sizeof(OLECHAR);
  char* block = static_cast<char*>(std::malloc(bytes));
  if (!block)
    return nullptr;
  *reinterpret_cast<std::uint32_t*>(block) = length * std::uint32_t(sizeof(OLECHAR));
  BSTR text = reinterpret_cast<BSTR>(block + sizeof(std::uint32_t));
  if (source)
    std::memcpy(text, source, length * sizeof(OLECHAR));
  else
    std::memset(text, 0, length * sizeof(OLECHAR));
  text[length] = 0;
  ++g_liveStrings;
  return text;
}

BSTR SysAllocString(const OLECHAR* source)
{
  if (!source)
    return nullptr;
  std::uint32_t length = 0;
  // The scan stops one past kBstrMaxLength, so an overlong text reaches SysAllocStringLen with a
  // length it refuses.
  while (source[length] && length <= kBstrMaxLength)
    ++length;
  return SysAllocStringLen(source, length);
}

void SysFreeString(BSTR text)
{
  if (!text)
    return;
  --g_liveStrings;
  std::free(prefixOf(text));
}

std::uint32_t SysStringLen(const BSTR text)
{
  return text ? *prefixOf(text) / std::uint32_t(sizeof(OLECHAR)) : 0;
}

std::int64_t SysLiveStringCount()
{
  return g_liveStrings.load();
}
