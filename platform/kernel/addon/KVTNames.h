#pragma once
// KVTNames: the names that add-ons hold for entities (and selection sets): two 32-bit words,
// a slot of the handle table and its generation. A name is made for an object when it is first
// handed out and stays the same while its drawing is open; when the drawing goes, its slots are
// emptied and their generation moves on, so an old name names nothing. A forged name, a stale
// one and a name of another drawing than the one asked about all resolve to nothing. No name
// is ever made from a pointer.
#include <cstdint>

class OdDbDatabase;
class OdDbObjectId;

namespace KVTNames {

// The name of an object ({0, 0} for a null id).
void NameOf(const OdDbObjectId& id, std::uint32_t name[2]);
// The object a name stands for, when it names an object of the drawing (of any drawing when
// database is null); false otherwise (also for a null pointer).
bool Resolve(const std::uint32_t* name, OdDbObjectId& id, const OdDbDatabase* database);
// Empties the slots of the drawing's objects; called before the drawing goes.
void ForgetDatabase(const OdDbDatabase* database);
// Selection-set names (the top bit of the first word set): a set's name and the set it
// names; ForgetSet empties its slot when the set goes.
void NameOfSet(const void* set, std::uint32_t name[2]);
void* ResolveSet(const std::uint32_t* name);
void ForgetSet(const void* set);
// Names in use (tests).
int LiveCount();

} // namespace KVTNames
