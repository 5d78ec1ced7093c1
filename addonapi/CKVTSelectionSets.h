#pragma once
// CKVTSelectionSets: the selection sets one document's interface object has handed to add-ons.
// An add-on names a set by two words; a name is good only while it leads to a set registered
// here. The registry owns its sets: each carries a use count (one per holder), a release deletes a set
// whose last holder lets go, and every set goes when the document is unbound or the object is destroyed.
#include <cstdint>
#include <map>
#include <vector>

class CFxSelectionSet;

class CKVTSelectionSets
{
public:
  CKVTSelectionSets() = default;
  // Deletes the sets still registered (an add-on that never freed its sets leaks nothing).
  virtual ~CKVTSelectionSets();
  CKVTSelectionSets(const CKVTSelectionSets&) = delete;
  CKVTSelectionSets& operator=(const CKVTSelectionSets&) = delete;

  // Registers a set (use count 1), or adds 1 to the count of a registered one. 5100.
  int Add(CFxSelectionSet* set);
  // The registered set a name leads to; null for any other name.
  CFxSelectionSet* Find(const std::uint32_t* name) const;
  // 5100; -5001 for a null or unregistered set.
  int Release(CFxSelectionSet* set);
  int AddRef(const std::uint32_t* name);
  int Free(const std::uint32_t* name);
  // Empties and deletes every registered set.
  void FreeAll();
  // Removes an entity from every registered set that holds it; -5001 (ERRNO 2) when sets are
  // registered and none held it, -5001 for a name that names no entity.
  int RemoveEntityFromAll(const std::uint32_t* entityName);

  int Count() const { return int(m_sets.size()); }
  // How many sets have left the registry so far (released by their last holder, or freed with
  // the others): a holder of many sets asks again which of them are live only when it grew.
  std::uint64_t Departures() const { return m_departures; }
  // The registered sets in the order they were registered, from 0; null past the end.
  CFxSelectionSet* At(int index) const
  {
    return index >= 0 && index < int(m_order.size()) ? m_order[std::size_t(index)] : nullptr;
  }
  // The use count of a registered set; -1 for another.
  int UseCount(const CFxSelectionSet* set) const;
  // A number that names this registration of a set: given at its first registration, never
  // given again, 0 for a set not registered. A set made later at the address of one that went
  // has a number of its own, so a holder of the old one can tell it is gone.
  std::uint64_t Registration(const CFxSelectionSet* set) const;

  // A selection that runs into a set while it waits for the user (in a nested event loop) pins
  // the set: a set released, freed or emptied with the others meanwhile leaves the registry at
  // once but is deleted only when its last pin goes, unless it was registered again by then
  // (it is the registry's again, and its last release deletes it).
  void Pin(CFxSelectionSet* set);
  void Unpin(CFxSelectionSet* set);

private:
  void Delete(CFxSelectionSet* set);
  std::map<CFxSelectionSet*, int> m_sets;
  std::map<const CFxSelectionSet*, std::uint64_t> m_registrations;
  std::uint64_t m_lastRegistration = 0;
  std::uint64_t m_departures = 0;
  std::vector<CFxSelectionSet*> m_order;
  std::map<CFxSelectionSet*, int> m_pins;     // pin counts
  std::vector<CFxSelectionSet*> m_unlisted;   // pinned sets that left the registry
};
