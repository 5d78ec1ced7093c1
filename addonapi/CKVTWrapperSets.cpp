// CKVTWrapper: the selection sets handed to add-ons by name, the add-ons' hooks (selection,
// database and mouse) and the dictionary operations. Every name an add-on passes is checked
// before it is used: a null pointer, a name of no registered set or of no object is refused.
#include "CKVTWrapper.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxMouseHookCommand.h"
#include "CFxSelectionSet.h"
#include "CFxUnitsFormatter.h"
#include "CFxUserIO.h"
#include "KVTChains.h"
#include "KVTText.h"
#include "OdGeMatrix3d.h"
#include "OdDb2dVertex.h"
#include "OdDb3dPolylineVertex.h"
#include "OdDbAttribute.h"
#include "OdDbDictionary.h"
#include "OdDbEntity.h"
#include "OdError.h"

#include <algorithm>

namespace {

constexpr int kOk = KVT_RESULT_OK;
constexpr int kFailed = KVT_RESULT_ERROR;
constexpr int kNone = 5000;

// A null pointer and the pair {0, 0} alike count as no name, while one nonzero word, as in {0, 5},
// makes it a name. The pointer is tested first because the words are read through it.
bool IsZeroName(const uint32_t* name) { return !name || (name[0] == 0 && name[1] == 0); }

} // namespace

// ---- Selection sets -------------------------------------------------------------------------

int CKVTWrapper::FreeSelectionSet(const uint32_t* set)
{
  OnApiCall();
  if (!GetFxDatabaseOrNull())
    return kFailed;
  return m_selectionSets.Free(set);
}

int CKVTWrapper::GetSelectionSetLength(const uint32_t* set, int* length)
{
  OnApiCall();
  // The length is cleared before any check, so a caller that ignores the result reads 0 and not a
  // leftover value.
  if (length)
    *length = 0;
  if (!GetFxDatabaseOrNull() || !length)
    return kFailed;
  CFxSelectionSet* found = m_selectionSets.Find(set);
  if (!found) {
    SetErrno(2);
    return kFailed;
  }
  *length = found->GetLength();
  return kOk;
}

// With a set given, the entity joins it; with a null set, a new one is made and its name comes
// back in setOut. Passing neither entity nor set therefore yields a new empty set.
int CKVTWrapper::AddToSelectionSet(const uint32_t* entity, const uint32_t* set, uint32_t* setOut)
{
  OnApiCall();
  OdDbDatabase* database = GetFxDatabaseOrNull();
  if (!database || !setOut)
    return kFailed;
  // The caller may pass one array as both set and setOut; clearing it then would wipe the name
  // before it is looked up.
  if (set != setOut)
    setOut[0] = setOut[1] = 0;
  // Only a null pointer asks for a new set. The name {0, 0} is refused, so handing on the zeroed
  // output of a failed call does not quietly create one.
  if (set && IsZeroName(set))
    return kFailed;
  OdDbObjectId id;
  // No entity (a null pointer or {0, 0}) makes an empty set or changes nothing; a name that
  // names no object of this drawing (forged, stale, of another drawing) is refused.
  if (!IsZeroName(entity) && (GetObjectId(entity, id, database) != kOk || id.isNull())) {
    SetErrno(2);
    return kFailed;
  }
  CFxSelectionSet* target = nullptr;
  if (set) {
    target = m_selectionSets.Find(set);
    if (!target)
      return kFailed;
    setOut[0] = set[0];
    setOut[1] = set[1];
  } else {
    // The set is registered and named before the entity is checked. When the entity is refused
    // further down, setOut still names a registered set, which the add-on can pass to
    // FreeSelectionSet.
    target = new CFxSelectionSet();
    target->KeepWays(true);
    m_selectionSets.Add(target);
    GetSSName(target, setOut);
  }
  if (id.isNull())
    return kOk;
  bool added = false;
  try {
    OdDbEntityPtr object = OdDbEntity::cast(id.openObject());
    if (object.isNull())
      return kFailed;
    const OdDbObjectId space = EntityMaker().CurrentSpace();
    OdDbObjectId owner = object->ownerId();
    // Only entities of the current space are accepted. An attribute or a polyline vertex is owned
    // by its container entity, not by the space, so for these the owner is taken one step higher:
    // vertex, then polyline, then space.
    if (owner != space && (object->isKindOf(OdDbAttribute::desc()) || object->isKindOf(OdDb2dVertex::desc()) ||
                           object->isKindOf(OdDb3dPolylineVertex::desc()))) {
      OdDbObjectPtr container = owner.openObject();
      owner = container.isNull() ? OdDbObjectId() : container->ownerId();
    }
    if (owner != space)
      return kFailed;
    // Adding a member a second time leaves the array alone, so no id is doubled, yet the hooks
    // below still hear of the entity.
    if (!target->IsMember(id)) {
      added = true;
      std::vector<OdDbObjectId> ids = target->GetIdArray();
      ids.push_back(id);
      target->SetIdArray(ids);
    }
  } catch (const OdError&) {
    return kFailed;
  }
  // The hooks are fired after the entity has joined, so one that looks into the set finds it
  // there. Any result other than kOk counts as a refusal.
  if (SelectHookReactor().Fire(id) != kOk) {
    // A refused entity does not stay in the set (one that was a member before stays).
    if (added)
      target->OnObjectRemoved(id);
    SetErrno(94);
    return kFailed;
  }
  return kOk;
}

int CKVTWrapper::GetSelectionSetItem(const uint32_t* set, int index, uint32_t* entity)
{
  OnApiCall();
  if (entity)
    entity[0] = entity[1] = 0;
  if (!GetFxDatabaseOrNull() || !entity)
    return kFailed;
  CFxSelectionSet* found = m_selectionSets.Find(set);
  if (!found) {
    SetErrno(2);
    return kFailed;
  }
  // Indexes count from 0: a set of 3 accepts 0 to 2, and an empty set refuses every index. Errno
  // 88 tells this case from the unknown set's 2.
  if (index < 0 || index >= found->GetLength()) {
    SetErrno(88);
    return kFailed;
  }
  // The range check above is what makes the cast sound, since -1 would turn into a huge unsigned
  // index.
  return GetADSName(found->GetIdArray()[std::size_t(index)], entity);
}

int CKVTWrapper::GetSelectionSetDocumentNumber(const uint32_t* set, int* number)
{
  OnApiCall();
  // The output holds -1 until the call succeeds, so a failure cannot be mistaken for a document
  // number left over from an earlier call.
  if (number)
    *number = -1;
  if (!GetFxDatabaseOrNull() || !m_document || !number)
    return kFailed;
  if (IsZeroName(set)) {
    SetErrno(2);
    return kFailed;
  }
  // Every set of the registry was made for this object's document.
  if (!m_selectionSets.Find(set))
    return kFailed;
  *number = m_document->GetFxNumber();
  return kOk;
}

int CKVTWrapper::IsInSelectionSet(const uint32_t* entity, const uint32_t* set)
{
  OnApiCall();
  OdDbDatabase* database = GetFxDatabaseOrNull();
  OdDbObjectId id;
  if (!database || !entity || GetObjectId(entity, id, database) != kOk)
    return kFailed;
  CFxSelectionSet* found = m_selectionSets.Find(set);
  // An unknown set and an entity outside a known set both end in errno 2, so the add-on cannot
  // tell the two apart from here.
  if (!found || !found->IsMember(id)) {
    SetErrno(2);
    return kFailed;
  }
  return kOk;
}

int CKVTWrapper::RemoveFromSelectionSet(const uint32_t* entity, const uint32_t* set)
{
  // The membership test also makes the OnApiCall call and resolves both names. Once it succeeds,
  // the database, the id and the set can be used below without testing them again, and its failure
  // goes to the caller with the errno it set.
  const int member = IsInSelectionSet(entity, set);
  if (member != kOk)
    return member;
  OdDbObjectId id;
  GetObjectId(entity, id, GetFxDatabaseOrNull());
  CFxSelectionSet* found = m_selectionSets.Find(set);
  std::vector<OdDbObjectId> ids = found->GetIdArray();
  // The order of the remaining members is kept, so the indexes behind the removed one move down:
  // after B leaves A, B, C, index 1 names C. An add-on that removes while counting upwards has to
  // allow for this.
  ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
  found->SetIdArray(ids);
  return kOk;
}

int CKVTWrapper::RemoveFromAllSelectionSets(const uint32_t* entity)
{
  OnApiCall();
  if (!GetFxDatabaseOrNull())
    return kFailed;
  return m_selectionSets.RemoveEntityFromAll(entity);
}

int CKVTWrapper::AddSelectionSetReference(const uint32_t* set)
{
  OnApiCall();
  if (!GetFxDatabaseOrNull())
    return kFailed;
  // A name of no set keeps nothing: the add-on hears so.
  if (m_selectionSets.AddRef(set) != kOk) {
    SetErrno(2);
    return kFailed;
  }
  return kOk;
}

// Works in two passes: every member is opened for write and held, then the held objects are erased
// one by one. The set itself is emptied but not freed, so its name stays registered.
int CKVTWrapper::EraseSelectionSetWithoutUndo(const uint32_t* set)
{
  OnApiCall();
  OdDbDatabase* database = GetFxDatabaseOrNull();
  if (!database)
    return kFailed;
  CFxSelectionSet* found = m_selectionSets.Find(set);
  if (!found) {
    SetErrno(2);
    return kFailed;
  }
  // Every member must be there to erase before the first is: a refusal changes nothing.
  const std::vector<OdDbObjectId> ids = found->GetIdArray();
  std::vector<OdDbObjectPtr> members;
  members.reserve(ids.size());
  try {
    for (const OdDbObjectId& id : ids) {
      OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
      if (object.isNull())
        return kFailed;
      members.push_back(object);
    }
  } catch (const OdError&) {
    return kFailed;
  }
  // The erase is an undo step of the add-on's as any change of its is. Erasing past the
  // drawing's undo record would leave the user's earlier steps replaying changes of objects
  // that record never saw go, and emptying the history to avoid that takes away every step
  // the user made before: both lose the user's work, while keeping the erase costs memory alone.
  BeginUndoGroup();
  for (std::size_t i = 0; i < members.size(); ++i) {
    try {
      // A returned error code is turned into an exception, so both ways of failing reach the one
      // rollback below.
      if (members[i]->erase() != eOk)
        throw OdError(eInvalidInput);
    } catch (const OdError&) {
      // What was erased comes back: the call changed nothing.
      for (std::size_t j = 0; j < i; ++j)
        try {
          // If the third of five members refuses, i is 2 and members 0 and 1 are un-erased; the
          // others were never erased. The inner handler lets the loop go on when one object cannot
          // be brought back.
          members[j]->erase(false);
        } catch (const OdError&) {
        }
      return kFailed;
    }
  }
  // The pointers are let go first, so the erased objects are no longer held open when the set is
  // emptied.
  members.clear();
  found->Clear();
  return kOk;
}

// ---- Hooks ----------------------------------------------------------------------------------

int CKVTWrapper::AddSelectionHookA(kvt_entity_hook callback, const char* application)
{
  // The wide text belongs to a temporary that lives until the end of this statement. The pointer
  // is good during the inner call only, so the wide method must copy whatever it keeps. The other
  // narrow methods here that take text rely on the same rule.
  return AddSelectionHookW(callback, KVTText::Wide(application).get());
}

int CKVTWrapper::AddSelectionHookW(kvt_entity_hook callback, const char16_t* application)
{
  OnApiCall();
  if (!GetFxDatabaseOrNull() || !callback)
    return kFailed;
  return SelectHookReactor().Add(callback, CFxString(KVTText::FromW(application)));
}

int CKVTWrapper::SetSelectionCallback(int value, int* previous)
{
  OnApiCall();
  if (!GetFxDatabaseOrNull())
    return kFailed;
  // The old value has to be read before the new one is stored, or previous would receive the value
  // just set.
  if (previous)
    SelectHookReactor().GetCallback(previous);
  SelectHookReactor().SetCallback(value);
  // The reactor's selection set goes back to 0 with each change, so the one that went with the
  // former value is not carried over.
  SelectHookReactor().SetSelectionSet(0);
  return kOk;
}

int CKVTWrapper::RemoveSelectionHook(kvt_entity_hook callback)
{
  OnApiCall();
  if (!GetFxDatabaseOrNull())
    return kFailed;
  return SelectHookReactor().Remove(callback);
}

int CKVTWrapper::ResetSelectionCallback()
{
  OnApiCall();
  if (!GetFxDatabaseOrNull())
    return kFailed;
  SelectHookReactor().SetSelectionSet(0);
  SelectHookReactor().SetCallback(0);
  // The applications are notified last, when both reactor values are already 0, so one that asks
  // for the callback during the notice sees the reset state.
  NotifyApplicationsCode(19, 0);
  return kOk;
}

int CKVTWrapper::ClearSelectionHooks()
{
  OnApiCall();
  if (!GetFxDatabaseOrNull())
    return kFailed;
  SelectHookReactor().Clear();
  return kOk;
}

int CKVTWrapper::SetMouseHook(kvt_mouse_hook callback, int buttonMask)
{
  OnApiCall();
  CFxMouseHookCommand* command = GetMouseHookCommand();
  if (!command)
    return kFailed;
  // The value is cut to its low 16 bits, read as signed and then clamped, not masked: 8 becomes 7
  // rather than 0, -1 becomes 0, and 65535 becomes -1 and so 0 as well.
  const int mask = std::clamp(int(std::int16_t(buttonMask)), 0, 7);
  command->MouseReactor().Set(callback, mask);
  return kOk;
}

int CKVTWrapper::RemoveMouseHook()
{
  OnApiCall();
  // Without a mouse hook command there is nothing to take off, so the call succeeds either way and
  // may be repeated.
  if (CFxMouseHookCommand* command = GetMouseHookCommand())
    command->MouseReactor().Set(nullptr, 0);
  return kOk;
}

int CKVTWrapper::AddDatabaseHookA(kvt_entity_hook callback, const char* application)
{
  return AddDatabaseHookW(callback, KVTText::Wide(application).get());
}

int CKVTWrapper::AddDatabaseHookW(kvt_entity_hook callback, const char16_t* application)
{
  OnApiCall();
  if (!GetFxDatabaseOrNull() || !callback)
    return kFailed;
  return DatabaseHookReactor().Add(callback, CFxString(KVTText::FromW(application)));
}

int CKVTWrapper::RemoveDatabaseHook(kvt_entity_hook callback)
{
  OnApiCall();
  if (!GetFxDatabaseOrNull())
    return kFailed;
  return DatabaseHookReactor().Remove(callback);
}

int CKVTWrapper::ClearDatabaseHooks()
{
  OnApiCall();
  if (!GetFxDatabaseOrNull())
    return kFailed;
  DatabaseHookReactor().Clear();
  return kOk;
}

int CKVTWrapper::GetHookEventEntity(const uint32_t* selector, uint32_t* entity)
{
  OnApiCall();
  if (!GetFxDatabaseOrNull() || !entity || !selector)
    return kFailed;
  // Only the null name (both words 0, the null id) selects the entity of the event being
  // reported; any other name is either no name or names an object, and selects nothing.
  if (selector[0] != 0 || selector[1] != 0)
    return kFailed;
  OdDbObjectId id;
  // The reactor must have an object for the current event. If it reports an error or a null id,
  // the call fails and entity is left as the caller had it, not zeroed.
  if (DatabaseHookReactor().GetEventObjectId(0, id) != kOk || id.isNull())
    return kFailed;
  return GetADSName(id, entity);
}

int CKVTWrapper::GetHookEventCode()
{
  OnApiCall();
  // The result is an event code and not a status, so a missing database shows as 0 and not as
  // kFailed.
  return GetFxDatabaseOrNull() ? DatabaseHookReactor().GetEventCode() : 0;
}

int CKVTWrapper::HasDatabaseHooks()
{
  OnApiCall();
  // The answer is a status, not a truth value: kOk means that there are hooks, kFailed that there
  // are none or no database. Callers have to compare it with the status constants.
  return GetFxDatabaseOrNull() && !DatabaseHookReactor().IsEmpty() ? kOk : kFailed;
}

int CKVTWrapper::HasDatabaseHooksToo() { return HasDatabaseHooks(); }

int CKVTWrapper::GetMouseHookButtons()
{
  OnApiCall();
  CFxMouseHookCommand* command = GetMouseHookCommand();
  // A missing command gives 0, the same answer as a hook whose mask was clamped to 0.
  return command ? command->MouseReactor().GetButtonMask() : 0;
}

// ---- Dictionaries ---------------------------------------------------------------------------

int CKVTWrapper::DictionaryAddA(const uint32_t* dictionary, const char* key, const uint32_t* object)
{
  return DictionaryAddW(dictionary, KVTText::Wide(key).get(), object);
}

int CKVTWrapper::DictionaryAddW(const uint32_t* dictionary, const char16_t* key, const uint32_t* object)
{
  OnApiCall();
  OdDbDatabase* database = GetFxDatabaseOrNull();
  OdDbObjectId dictionaryId, objectId;
  // The pointers are tested before GetObjectId gets them, and both names are resolved against this
  // database before the dictionary is touched, so a bad object name leaves it unchanged.
  if (!database || !dictionary || !object || !key || GetObjectId(dictionary, dictionaryId, database) != kOk ||
      GetObjectId(object, objectId, database) != kOk)
    return kFailed;
  return TableUtils().AddEntry(dictionaryId, OdString(KVTText::FromW(key)), objectId);
}

int CKVTWrapper::DictionaryRemoveA(const uint32_t* dictionary, const char* key, uint32_t* removed)
{
  return DictionaryRemoveW(dictionary, KVTText::Wide(key).get(), removed);
}

int CKVTWrapper::DictionaryRemoveW(const uint32_t* dictionary, const char16_t* key, uint32_t* removed)
{
  OnApiCall();
  if (removed)
    removed[0] = removed[1] = 0;
  OdDbDatabase* database = GetFxDatabaseOrNull();
  OdDbObjectId dictionaryId, id;
  if (!database || !dictionary || !key || GetObjectId(dictionary, dictionaryId, database) != kOk)
    return kFailed;
  const int result = TableUtils().RemoveEntry(dictionaryId, OdString(KVTText::FromW(key)), id);
  // The id is turned into a name only after a successful removal and only if the caller asked for
  // it; when the removal fails, removed stays {0, 0}.
  if (result == kOk && removed)
    return GetADSName(id, removed);
  return result;
}

int CKVTWrapper::DictionaryRenameA(const uint32_t* dictionary, const char* oldKey, const char* newKey)
{
  return DictionaryRenameW(dictionary, KVTText::Wide(oldKey).get(), KVTText::Wide(newKey).get());
}

int CKVTWrapper::DictionaryRenameW(const uint32_t* dictionary, const char16_t* oldKey, const char16_t* newKey)
{
  OnApiCall();
  OdDbDatabase* database = GetFxDatabaseOrNull();
  OdDbObjectId dictionaryId;
  if (!database || !dictionary || !oldKey || !newKey || GetObjectId(dictionary, dictionaryId, database) != kOk)
    return kFailed;
  OdDbDictionaryPtr found = OdDbDictionary::cast(dictionaryId.openObject());
  if (found.isNull())
    return 0;
  const OdString from(KVTText::FromW(oldKey));
  // Renaming a key to itself is refused as well, because the dictionary already has the new key.
  const OdString to(KVTText::FromW(newKey));
  // A rename onto an empty key, onto a taken key or from a missing one changes nothing.
  if (to.qstr().isEmpty() || !found->has(from) || found->has(to))
    return kFailed;
  // The check is done with the dictionary, and RenameEntry works from its id. A pointer still held
  // here for reading could stand in the way of opening the same object for writing.
  found.release();
  return TableUtils().RenameEntry(dictionaryId, from, to);
}

int CKVTWrapper::GetNamedObjectsDictionary(uint32_t* name)
{
  OnApiCall();
  OdDbObjectId id;
  if (!name || TableUtils().GetNamedObjectsDictionaryId(id) != kOk)
    return kFailed;
  return GetADSName(id, name);
}

// ---- Selection set data and transforms ------------------------------------------------------

int CKVTWrapper::GetSelectionSetItemDataA(kvt_resbufA** chain, int index, const uint32_t* set, int)
{
  OnApiCall();
  if (chain)
    *chain = nullptr;
  if (!chain)
    return kFailed;
  kvt_resbufW* wide = nullptr;
  // The wide method takes the chain last while this one takes it first, so the arguments change
  // places.
  const int result = GetSelectionSetItemDataW(index, set, &wide);
  if (wide) {
    *chain = ConvertToA(wide);
    // The add-on receives the converted chain, which is separate from the wide one, so the wide
    // chain has to be freed here.
    KVTChain::Free(wide);
  }
  return result;
}

int CKVTWrapper::GetSelectionSetItemDataW(int index, const uint32_t* set, kvt_resbufW** chain)
{
  OnApiCall();
  if (chain)
    *chain = nullptr;
  if (!GetFxDatabaseOrNull() || !chain)
    return kFailed;
  CFxSelectionSet* found = m_selectionSets.Find(set);
  if (!found) {
    SetErrno(2);
    return kFailed;
  }
  if (index < 0 || index >= found->GetLength()) {
    SetErrno(88);
    return kFailed;
  }
  // How the entity came in: the way (the selection method's code; 0 put in by its name), the
  // entity, then the points of that selection in the current UCS (a pick's point, a window's
  // two corners, a polygon's or fence's points in order).
  const OdDbObjectId id = found->GetIdArray()[std::size_t(index)];
  const CFxSelectionSet::Way how = found->WayOf(id);
  CFxUserIO* io = PromptEngine();
  // A window selection comes to four nodes: 5010 with the way, 5006 with the entity's name and two
  // of 5009 with the corners. An entity without recorded points gives just the first two.
  KVTChain::Builder<kvt_resbufW> data;
  // Links a node if there is one and tells whether there was. Each node joins the chain as soon as
  // it is made, so freeing the chain after a later failure releases it too.
  const auto add = [&data](kvt_resbufW* node) {
    if (node)
      data.Link(node);
    return node != nullptr;
  };
  kvt_resbufW* way = KVTChain::NewW(5010);
  if (way)
    way->value.int32 = how.method;
  bool ok = add(way);
  kvt_resbufW* name = KVTChain::NewW(5006);
  // The order of the tests matters: add comes first, so name is linked even when the way node is
  // missing, and a null name ends the expression before it is dereferenced.
  ok = add(name) && ok && GetADSName(id, name->value.name) == kOk;
  for (const OdGePoint3d& world : how.points) {
    if (!ok)
      break;
    // Starting from the world point means that without a prompt engine, and so without a
    // formatter, the point goes out in world coordinates.
    OdGePoint3d ucs = world;
    if (io)
      io->GetUnitsFormatter().PointToUCS(world, ucs);
    kvt_resbufW* point = KVTChain::NewW(5009);
    ok = add(point);
    if (ok)
      GetPointKVT(ucs, point->value.point);
  }
  // Take moves the chain, complete or partial, out of the builder. From here this method owns it
  // and must either free it or hand it to the caller.
  kvt_resbufW* made = data.Take();
  if (!ok) {
    KVTChain::Free(made);
    return kFailed;
  }
  *chain = made;
  return kOk;
}

int CKVTWrapper::TransformSelectionSet(const uint32_t* set, const double (*matrix)[4])
{
  OnApiCall();
  if (!GetFxDatabaseOrNull() || !matrix)
    return kFailed;
  CFxSelectionSet* found = m_selectionSets.Find(set);
  if (!found) {
    SetErrno(2);
    return kFailed;
  }
  OdGeMatrix3d xform;
  GetMatrix3D(matrix, xform);
  // An empty set succeeds before BeginUndoGroup is reached, so a call that changes nothing opens
  // no undo group.
  if (found->IsEmpty())
    return kOk;
  BeginUndoGroup();
  // The members in order. Each is kept as it was (with its vertices or attributes) before it
  // changes: when one refuses the matrix, those before it are given back their state, and the
  // call changes nothing.
  struct Kept
  {
    OdDbObjectId id;
    OdRxObjectPtr copy;
  };
  std::vector<Kept> kept;
  const auto giveBack = [&kept]() {
    // The copies go back last first, so an object kept twice ends in its earliest state. A vertex
    // may be kept as part of its polyline and again, already moved, as a member of its own; the
    // moved copy is restored first and the original one over it.
    for (auto it = kept.rbegin(); it != kept.rend(); ++it)
      try {
        if (OdDbObjectPtr object = it->id.openObject(OdDb::kForWrite); !object.isNull())
          object->copyFrom(it->copy.get());
      } catch (const OdError&) {
      }
    return kFailed;
  };
  // The loop runs over its own copy of the ids, so it does not depend on the set staying the same
  // while its entities are opened and changed.
  const std::vector<OdDbObjectId> ids = found->GetIdArray();
  for (const OdDbObjectId& id : ids) {
    try {
      OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite));
      if (entity.isNull())
        return giveBack();
      std::vector<OdDbObjectId> parts;
      entity->subEntityIds(parts);
      kept.push_back({id, entity->clone()});
      for (const OdDbObjectId& part : parts)
        if (OdDbObjectPtr object = part.openObject(); !object.isNull())
          kept.push_back({part, object->clone()});
      if (entity->transformBy(xform) != eOk) {
        // The entity is already in kept, so giveBack will open it for writing again; the pointer
        // held here must be released before that.
        entity.release();
        return giveBack();
      }
    } catch (const OdError&) {
      // Leaving the try block has already destroyed entity, so no explicit release is needed
      // before the states are given back.
      return giveBack();
    }
  }
  return kOk;
}

// ---- Entity data in hooks -------------------------------------------------------------------

kvt_resbufA* CKVTWrapper::GetHookEntityDataA(const uint32_t* entity, int openErased)
{
  // The wide chain lives only within this call: it is converted and freed, and the caller gets the
  // separate narrow one.
  kvt_resbufW* wide = GetHookEntityDataW(entity, openErased);
  kvt_resbufA* narrow = wide ? ConvertToA(wide) : nullptr;
  KVTChain::Free(wide);
  return narrow;
}

kvt_resbufW* CKVTWrapper::GetHookEntityDataW(const uint32_t* entity, int openErased)
{
  OnApiCall();
  OdDbObjectId id;
  if (!GetFxDatabaseOrNull() || !entity || GetObjectId(entity, id) != kOk || id.isNull())
    return nullptr;
  // Any nonzero openErased counts as true, so -1 and 1 mean the same.
  return DatabaseHookReactor().GetEntityData(id, openErased != 0, this);
}

int CKVTWrapper::ModifyHookEntityA(const kvt_resbufA* chain)
{
  OnApiCall();
  kvt_resbufW* wide = chain ? ConvertToW(chain) : nullptr;
  if (!wide)
    return kFailed;
  const int result = ModifyHookEntityW(wide);
  // The converted chain is freed as soon as the inner call returns, so nothing behind that call
  // may keep a pointer into it.
  KVTChain::Free(wide);
  return result;
}

int CKVTWrapper::ModifyHookEntityW(const kvt_resbufW* chain)
{
  OnApiCall();
  if (!GetFxDatabaseOrNull())
    return kFailed;
  return DatabaseHookReactor().ModifyEntity(chain, this);
}

// ---- Dictionary walks -----------------------------------------------------------------------

kvt_resbufA* CKVTWrapper::DictionaryNextA(const uint32_t* dictionary, int restart)
{
  kvt_resbufW* wide = DictionaryNextW(dictionary, restart);
  kvt_resbufA* narrow = wide ? ConvertToA(wide) : nullptr;
  KVTChain::Free(wide);
  return narrow;
}

kvt_resbufW* CKVTWrapper::DictionaryNextW(const uint32_t* dictionary, int restart)
{
  OnApiCall();
  OdDbDatabase* database = GetFxDatabaseOrNull();
  OdDbObjectId dictionaryId;
  if (!database || !dictionary || GetObjectId(dictionary, dictionaryId, database) != kOk)
    return nullptr;
  try {
    // The object is opened only to learn whether it is a dictionary, as the cast gives null for
    // any other kind. The temporary pointer is gone once the condition is evaluated, so it is not
    // held while TableUtils works from the id.
    if (OdDbDictionary::cast(dictionaryId.openObject()).isNull())
      return nullptr;
  } catch (const OdError&) {
    return nullptr;
  }
  OdDbObjectPtr current;
  OdDbObjectId entry;
  // The three steps depend on their order: the walk is prepared, moved on by one entry, and then
  // asked which record it reached. Each runs only if the one before succeeded, and the caller sees
  // null whichever of them failed.
  if (TableUtils().PrepareNext(dictionaryId, restart, current) != kOk ||
      TableUtils().NextDictionaryEntry(dictionaryId, restart, current) != kOk ||
      TableUtils().GetLastRecordId(entry) != kOk)
    return nullptr;
  return EntityDataW(entry, false);
}

kvt_resbufA* CKVTWrapper::DictionarySearchA(const uint32_t* dictionary, const char* key, int setNext)
{
  kvt_resbufW* wide = DictionarySearchW(dictionary, KVTText::Wide(key).get(), setNext);
  kvt_resbufA* narrow = wide ? ConvertToA(wide) : nullptr;
  KVTChain::Free(wide);
  return narrow;
}

kvt_resbufW* CKVTWrapper::DictionarySearchW(const uint32_t* dictionary, const char16_t* key, int setNext)
{
  OnApiCall();
  OdDbDatabase* database = GetFxDatabaseOrNull();
  OdDbObjectId dictionaryId, entry;
  if (!database || !dictionary || !key || GetObjectId(dictionary, dictionaryId, database) != kOk)
    return nullptr;
  try {
    if (OdDbDictionary::cast(dictionaryId.openObject()).isNull())
      return nullptr;
  } catch (const OdError&) {
    return nullptr;
  }
  // Any nonzero setNext is passed on as 1. A key that is not found gives null, as a wrong
  // dictionary name does.
  if (TableUtils().FindRecord(dictionaryId, OdString(KVTText::FromW(key)), entry, setNext ? 1 : 0) != kOk)
    return nullptr;
  return EntityDataW(entry, false);
}
