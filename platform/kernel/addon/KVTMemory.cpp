#include "KVTMemory.h"

#include "OdRxObject.h"

#include <cstring>
#include <unordered_map>

namespace {

struct Record
{
  KVTMemory::Kind kind;
  std::uint16_t pins;
};

std::unordered_map<const void*, Record>& Table()
{
  static std::unordered_map<const void*, Record> table;
  return table;
}

} // namespace

namespace KVTMemory {

void* Allocate(Kind kind, std::size_t bytes)
{
  if (bytes == 0 || bytes > kMaxBlock)
    return nullptr;
  void* block = nullptr;
  try {
    block = odrxAlloc(bytes);
    if (!block)
      return nullptr;
    std::memset(block, 0, bytes);
    Table().emplace(block, Record{kind, 0});
  } catch (...) {
    if (block)
      odrxFree(block);
    return nullptr;
  }
  return block;
}

bool Release(void* block, Kind kind)
{
  auto& table = Table();
  const auto it = table.find(block);
  if (it == table.end() || it->second.kind != kind)
    return false;
  table.erase(it);
  odrxFree(block);
  return true;
}

bool Owns(const void* block, Kind kind)
{
  const auto& table = Table();
  const auto it = table.find(block);
  return it != table.end() && it->second.kind == kind;
}

unsigned PinCount(const void* node)
{
  const auto& table = Table();
  const auto it = table.find(node);
  return it != table.end() && it->second.kind == Kind::NodeW ? it->second.pins : 0u;
}

bool Pin(const void* node, int delta)
{
  auto& table = Table();
  const auto it = table.find(node);
  if (it == table.end() || it->second.kind != Kind::NodeW)
    return false;
  const int pins = int(it->second.pins) + delta;
  if (pins < 0 || pins > 0xFFFF)
    return false;
  it->second.pins = std::uint16_t(pins);
  return true;
}

std::size_t LiveCount()
{
  return Table().size();
}

} // namespace KVTMemory
