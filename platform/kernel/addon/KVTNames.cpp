/*
 * Hands out two-word names for objects and for sets, and turns such names back into what they
 * stand for. Two separate tables do this, each with a slot vector, a list of emptied slots and a
 * map from pointer to slot index. Naming looks in the map first, then reuses an emptied slot, and
 * only then grows the vector. Forgetting empties a slot and advances its generation, so names
 * given out earlier stop resolving even once the slot is reused.
 */
#include "KVTNames.h"

#include "OdDbObjectId.h"

#include <unordered_map>
#include <vector>

namespace {

struct Slot
{
  OdDbStub* stub = nullptr;
  const OdDbDatabase* database = nullptr;
  std::uint32_t generation = 1;
};

// Entity names use the low 31 bits of the first word for the slot (plus one, so that {0, 0}
// is the null name); the top bit is kept for selection-set names.
constexpr std::uint32_t kSlotMask = 0x7FFFFFFFu;

struct Table
{
  std::vector<Slot> entries;
  std::vector<std::uint32_t> free;
  std::unordered_map<const OdDbStub*, std::uint32_t> byStub;
};

Table& Names()
{
  static Table table;
  return table;
}

} // namespace

namespace KVTNames {

void NameOf(const OdDbObjectId& id, std::uint32_t name[2])
{
  name[0] = name[1] = 0;
  if (id.isNull())
    return;
  Table& t = Names();
  const auto found = t.byStub.find(id.stub());
  std::uint32_t index;
  if (found != t.byStub.end()) {
    index = found->second;
  } else {
    if (!t.free.empty()) {
      index = t.free.back();
      t.free.pop_back();
    } else {
      // The largest index is then kSlotMask - 1, so index + 1 still fits in 31 bits; with the
      // table full, the name stays {0, 0}.
      if (t.entries.size() >= kSlotMask)
        return;
      index = std::uint32_t(t.entries.size());
      t.entries.emplace_back();
    }
    Slot& slot = t.entries[index];
    slot.stub = id.stub();
    slot.database = id.database();
    t.byStub.emplace(id.stub(), index);
  }
  // The first object named gets {1, 1}; once its database is forgotten, the next object put in
  // that slot gets {1, 2}.
  name[0] = index + 1;
  name[1] = t.entries[index].generation;
}

bool Resolve(const std::uint32_t* name, OdDbObjectId& id, const OdDbDatabase* database)
{
  id.setNull();
  if (!name || name[0] == 0 || (name[0] & ~kSlotMask))
    return false;
  const Table& t = Names();
  const std::uint32_t index = name[0] - 1;
  if (index >= t.entries.size())
    return false;
  const Slot& slot = t.entries[index];
  // An emptied slot already carries its next generation, so the generation alone could match; the
  // null stub rules that out.
  if (!slot.stub || slot.generation != name[1])
    return false;
  if (database && slot.database != database)
    return false;
  id = OdDbObjectId(slot.stub);
  return true;
}

void ForgetDatabase(const OdDbDatabase* database)
{
  if (!database)
    return;
  Table& t = Names();
  for (std::uint32_t i = 0; i < t.entries.size(); ++i) {
    Slot& slot = t.entries[i];
    if (slot.stub && slot.database == database) {
      // The map key is read from the slot, so this must come before the stub is cleared.
      t.byStub.erase(slot.stub);
      slot.stub = nullptr;
      slot.database = nullptr;
      ++slot.generation;
      if (slot.generation == 0)
        slot.generation = 1;
      t.free.push_back(i);
    }
  }
}

namespace {

struct SetTable
{
  std::vector<std::pair<const void*, std::uint32_t>> entries; // set, generation
  std::vector<std::uint32_t> free;
  std::unordered_map<const void*, std::uint32_t> bySet;
};

SetTable& Sets()
{
  static SetTable table;
  return table;
}

constexpr std::uint32_t kSetBit = 0x80000000u;

} // namespace

void NameOfSet(const void* set, std::uint32_t name[2])
{
  name[0] = name[1] = 0;
  if (!set)
    return;
  SetTable& t = Sets();
  std::uint32_t index;
  if (const auto found = t.bySet.find(set); found != t.bySet.end()) {
    index = found->second;
  } else if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
    // The generation is left as ForgetSet advanced it, which keeps the new name distinct from the
    // slot's earlier ones.
    t.entries[index].first = set;
    t.bySet.emplace(set, index);
  } else {
    if (t.entries.size() >= kSlotMask)
      return;
    index = std::uint32_t(t.entries.size());
    t.entries.emplace_back(set, 1u);
    t.bySet.emplace(set, index);
  }
  name[0] = (index + 1) | kSetBit;
  name[1] = t.entries[index].second;
}

void* ResolveSet(const std::uint32_t* name)
{
  if (!name || !(name[0] & kSetBit) || (name[0] & kSlotMask) == 0)
    return nullptr;
  const SetTable& t = Sets();
  const std::uint32_t index = (name[0] & kSlotMask) - 1;
  if (index >= t.entries.size() || t.entries[index].second != name[1])
    return nullptr;
  // An emptied slot holds null here, so it needs no test of its own.
  return const_cast<void*>(t.entries[index].first);
}

void ForgetSet(const void* set)
{
  SetTable& t = Sets();
  const auto found = t.bySet.find(set);
  if (found == t.bySet.end())
    return;
  auto& slot = t.entries[found->second];
  slot.first = nullptr;
  if (++slot.second == 0)
    slot.second = 1;
  // The index is read through the iterator, which the erase below invalidates.
  t.free.push_back(found->second);
  t.bySet.erase(found);
}

int LiveCount()
{
  return int(Names().byStub.size());
}

} // namespace KVTNames
