// CFxAPIImpl: walking a drawing's entities (model space and the paper-space block as one
// sequence by handle, into and out of complex entities), the last-entity cursor, erasing and
// restoring, appending, redrawing and names from handles.
#include "CFxAPIImpl.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxGsModel.h"
#include "KVTChains.h"
#include "KVTText.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbDatabaseEdits.h"
#include "OdDbEntity.h"
#include "OdDbHandle.h"
#include "OdDbSequenceEnd.h"
#include "OdError.h"
#include "OdResBuf.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {
constexpr int kOk = KVT_RESULT_OK;
constexpr int kFailed = KVT_RESULT_ERROR;
constexpr int kErrnoBadName = 2;
constexpr int kErrnoNotInOwner = 8;

using Ids = std::vector<OdDbObjectId>;

OdDbObjectPtr Open(const OdDbObjectId& id, bool openErased)
{
  if (id.isNull())
    return OdDbObjectPtr();
  try {
    return id.openObject(OdDb::kForRead, openErased);
  } catch (const OdError&) {
    return OdDbObjectPtr();
  }
}

// The entities a block holds, erased ones included, in its order.
Ids BlockEntities(const OdDbObjectId& block)
{
  OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(Open(block, false));
  return record.isNull() ? Ids() : record->entityIds();
}

// A complex entity's sub-entities (attributes, vertices) and its sequence end, apart.
struct SubEntities
{
  Ids items;
  OdDbObjectId sequenceEnd;
};

SubEntities SubEntitiesOf(const OdDbEntity& entity)
{
  SubEntities sub;
  entity.subEntityIds(sub.items);
  if (!sub.items.empty()) {
    OdDbObjectPtr last = Open(sub.items.back(), true);
    if (!last.isNull() && last->isKindOf(OdDbSequenceEnd::desc())) {
      sub.sequenceEnd = sub.items.back();
      sub.items.pop_back();
    }
  }
  return sub;
}

bool IsComplex(const OdDbEntity& entity)
{
  Ids ids;
  entity.subEntityIds(ids);
  return !ids.empty();
}

// The first entry at or after from that is not erased; null at the end.
OdDbObjectId NextLive(const Ids& ids, size_t from)
{
  for (size_t i = from; i < ids.size(); ++i)
    if (!ids[i].isErased())
      return ids[i];
  return OdDbObjectId();
}

// The entity's place in the list, searched from the end (erased entries included).
std::optional<size_t> Find(const Ids& ids, const OdDbObjectId& id)
{
  for (size_t i = ids.size(); i-- > 0;)
    if (ids[i] == id)
      return i;
  return std::nullopt;
}

OdUInt64 HandleOf(const OdDbObjectId& id)
{
  return id.getHandle().value();
}

// The first entity of a block whose handle is not below the given one; null when none.
OdDbObjectId FirstFrom(const Ids& ids, OdUInt64 handle)
{
  for (const OdDbObjectId& id : ids)
    if (!id.isErased() && HandleOf(id) >= handle)
      return id;
  return OdDbObjectId();
}

// Of two candidates the one with the smaller (or, with greater, the greater) handle; either
// may be null.
OdDbObjectId ByHandle(const OdDbObjectId& a, const OdDbObjectId& b, bool greater)
{
  if (a.isNull())
    return b;
  if (b.isNull())
    return a;
  return (HandleOf(a) < HandleOf(b)) != greater ? a : b;
}

OdDbObjectId LastLive(const Ids& ids)
{
  for (size_t i = ids.size(); i-- > 0;)
    if (!ids[i].isErased())
      return ids[i];
  return OdDbObjectId();
}

} // namespace

int CFxAPIImpl::NextEntity(const uint32_t* entity, uint32_t* next)
{
  OnApiCall();
  OdDbDatabase* database = Drawing();
  if (!database || !next)
    return kFailed;
  const OdDbObjectId modelSpace = database->getModelSpaceId();
  const OdDbObjectId paperSpace = database->getPaperSpaceId();
  OdDbObjectId id;
  if (entity && (entity[0] || entity[1])) {
    const int converted = GetObjectId(entity, id, database);
    if (converted != kOk)
      return converted;
  }
  if (id.isNull()) {
    const OdDbObjectId first = ByHandle(NextLive(BlockEntities(modelSpace), 0), NextLive(BlockEntities(paperSpace), 0), false);
    return first.isNull() ? kFailed : GetADSName(first, next);
  }
  OdDbEntityPtr current = OdDbEntity::cast(Open(id, true));
  if (current.isNull())
    return kFailed;
  // Into a complex entity: its first sub-entity, or its sequence end.
  if (IsComplex(*current)) {
    const SubEntities sub = SubEntitiesOf(*current);
    const OdDbObjectId first = NextLive(sub.items, 0);
    if (!first.isNull())
      return GetADSName(first, next);
    if (!sub.sequenceEnd.isNull())
      return GetADSName(sub.sequenceEnd, next);
  }
  // Out of it: the entity after this one in its owner, climbing out of complex owners. The
  // climb is bounded: a drawing's owners do not nest deeper than an attribute in a reference.
  for (int level = 0; level < 16; ++level) {
    const OdDbObjectId ownerId = current->ownerId();
    OdDbObjectPtr owner = Open(ownerId, false);
    if (owner.isNull()) {
      SetErrno(kErrnoNotInOwner);
      return kFailed;
    }
    OdDbEntityPtr complex = OdDbEntity::cast(owner);
    if (!complex.isNull()) {
      const SubEntities sub = SubEntitiesOf(*complex);
      const bool isSequenceEnd = current->objectId() == sub.sequenceEnd;
      const std::optional<size_t> at = isSequenceEnd ? std::nullopt : Find(sub.items, current->objectId());
      if (!isSequenceEnd && !at) {
        SetErrno(kErrnoNotInOwner);
        return kFailed;
      }
      if (at) {
        const OdDbObjectId after = NextLive(sub.items, *at + 1);
        if (!after.isNull())
          return GetADSName(after, next);
        if (!sub.sequenceEnd.isNull())
          return GetADSName(sub.sequenceEnd, next);
      }
      current = complex;
      continue;
    }
    const Ids ids = BlockEntities(ownerId);
    const std::optional<size_t> at = Find(ids, current->objectId());
    if (!at) {
      SetErrno(kErrnoNotInOwner);
      return kFailed;
    }
    OdDbObjectId otherSpace;
    if (ownerId == modelSpace)
      otherSpace = paperSpace;
    else if (ownerId == paperSpace)
      otherSpace = modelSpace;
    const OdDbObjectId after = NextLive(ids, *at + 1);
    OdDbObjectId result = after;
    if (!otherSpace.isNull() && otherSpace != ownerId) {
      const OdDbObjectId other = FirstFrom(BlockEntities(otherSpace), HandleOf(current->objectId()));
      result = ByHandle(after, other, false);
    }
    return result.isNull() ? kFailed : GetADSName(result, next);
  }
  return kFailed;
}

int CFxAPIImpl::StepFromLastEntity(int mode, uint32_t* name)
{
  OnApiCall();
  OdDbDatabase* database = Drawing();
  if (!database || !name)
    return kFailed;
  Ids live;
  for (const OdDbObjectId& id : BlockEntities(database->getActiveLayoutBTRId()))
    if (!id.isErased())
      live.push_back(id);
  size_t at = 0;
  OdDbObjectId cursor = GetLastEntity();
  if (!cursor.isNull()) {
    const auto found = std::find(live.begin(), live.end(), cursor);
    if (found == live.end())
      cursor = OdDbObjectId(); // gone from the current space: start again at its beginning
    else
      at = size_t(found - live.begin());
  }
  if (cursor.isNull()) {
    at = 0;
    SetLastEntity(live.empty() ? OdDbObjectId() : live.front());
  }
  OdDbObjectId result;
  switch (mode) {
  case 0:
    result = live.empty() ? OdDbObjectId() : live.front();
    break;
  case 1:
    result = live.empty() ? OdDbObjectId() : live.back();
    break;
  case 2:
    result = at + 1 < live.size() ? live[at + 1] : OdDbObjectId();
    break;
  case 3:
    result = at > 0 && at - 1 < live.size() ? live[at - 1] : OdDbObjectId();
    break;
  case 4:
    result = at < live.size() ? live[at] : OdDbObjectId();
    break;
  default:
    return kFailed;
  }
  return result.isNull() ? kFailed : GetADSName(result, name);
}

int CFxAPIImpl::LastEntity(uint32_t* name)
{
  OnApiCall();
  OdDbDatabase* database = Drawing();
  if (!database || !name)
    return kFailed;
  const OdDbObjectId last = ByHandle(LastLive(BlockEntities(database->getModelSpaceId())),
                                     LastLive(BlockEntities(database->getPaperSpaceId())), true);
  return last.isNull() ? kFailed : GetADSName(last, name);
}

int CFxAPIImpl::DeleteEntity(const uint32_t* entity)
{
  OnApiCall();
  OdDbDatabase* database = Drawing();
  if (!database)
    return kFailed;
  OdDbObjectId id;
  if (!entity || GetObjectId(entity, id, database) != kOk || id.isNull())
    return kFailed;
  BeginUndoGroup();
  try {
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite, true);
    if (object.isNull())
      return kFailed;
    // Restored, an entity that uses a record deleted since would name what the drawing lacks.
    if (object->isErased() && !odDbErasedNameOf(object.get()).isNull())
      return kFailed;
    return object->erase(!object->isErased()) == eOk ? kOk : kFailed;
  } catch (const OdError&) {
    return kFailed;
  }
}

int CFxAPIImpl::AppendEntityA(const kvt_resbufA* chain)
{
  OnApiCall();
  kvt_resbufW* wide = chain ? ConvertToW(chain) : nullptr;
  if (chain && !wide)
    return kFailed; // a chain that loops or cannot be read makes nothing
  const int result = AppendEntityW(wide);
  KVTChain::Free(wide);
  return result;
}

int CFxAPIImpl::AppendEntityW(const kvt_resbufW* chain)
{
  std::uint32_t thrownAway[2] = {0, 0};
  return MakeEntity(chain, thrownAway);
}

int CFxAPIImpl::RedrawEntity(const uint32_t* entity)
{
  OnApiCall();
  OdDbObjectId id;
  if (!entity || GetObjectId(entity, id, Drawing()) != kOk || id.isNull())
    return kFailed;
  OdDbObjectPtr object = Open(id, false);
  if (CFxGsModel* model = CFxGsModel::get())
    model->RedrawEntity(object.get(), 0, 0, -1);
  return kOk;
}

int CFxAPIImpl::CheckEntityName(const uint32_t* entity)
{
  OnApiCall();
  OdDbDatabase* database = Drawing();
  if (!database)
    return kFailed;
  if (!entity) {
    SetErrno(kErrnoBadName);
    return kFailed;
  }
  OdDbObjectId id;
  if (GetObjectId(entity, id, database) != kOk || id.isNull())
    return kFailed;
  if (OdDbEntity::cast(Open(id, true)).isNull()) {
    SetErrno(kErrnoBadName);
    return kFailed;
  }
  return kOk;
}

int CFxAPIImpl::EntityNoOp(const void*, const void*)
{
  return 0;
}

int CFxAPIImpl::EntityFromHandleA(const char* handle, uint32_t* name)
{
  return EntityFromHandleW(KVTText::Wide(handle).get(), name);
}

int CFxAPIImpl::EntityFromHandleW(const char16_t* handle, uint32_t* name)
{
  OnApiCall();
  OdDbDatabase* database = Drawing();
  if (!database || !name)
    return kFailed;
  const QString text = KVTText::FromW(handle).trimmed();
  if (text.isEmpty() || text.size() > 16)
    return kFailed;
  // A handle names an object of this object's own drawing, whichever drawing is active: every
  // other call of this object takes only names of its drawing, and another drawing's object
  // with the same handle is a different object.
  const OdDbHandle parsed{OdString(text)};
  if (parsed.isNull())
    return kFailed;
  try {
    const OdDbObjectId id = database->getOdDbObjectId(parsed, false);
    if (Open(id, false).isNull())
      return kFailed;
    return GetADSName(id, name);
  } catch (const OdError&) {
    return kFailed;
  }
}

int CFxAPIImpl::RedrawEntityMode(const uint32_t* entity, int mode)
{
  OnApiCall();
  OdDbDatabase* database = Drawing();
  if (!database)
    return kFailed;
  // DEVOPTIONS bit 1 keeps add-ons from redrawing the whole display.
  bool wholeDisplay = true;
  try {
    OdResBufPtr value = database->getSysVar(OdString(u"DEVOPTIONS"));
    if (!value.isNull())
      wholeDisplay = (value->getInt32() & 1) == 0;
  } catch (const OdError&) {
  }
  auto redrawDisplay = [&] {
    if (CFxDocument* document = GetDocument(); document && wholeDisplay)
      document->Redraw();
  };
  OdDbObjectId id;
  if (!entity || GetObjectId(entity, id, database) != kOk || id.isNull()) {
    redrawDisplay();
    return kOk;
  }
  if (mode == 0) {
    redrawDisplay();
    return kOk;
  }
  int first = 0, second = 0;
  switch (mode) {
  case 1: second = 1; break;
  case 2: first = 1; break;
  case 3: first = 2; break;
  case 4: second = 2; break;
  default: break;
  }
  OdDbObjectPtr object = Open(id, false);
  if (CFxGsModel* model = CFxGsModel::get())
    model->RedrawEntity(object.get(), first, second, -1);
  return kOk;
}
