// CFxAPIImpl: entities made from an add-on's chains and the names of table records.
#include "CFxAPIImpl.h"
#include "CFxUtils.h"

#include "CFxDatabase.h"
#include "KVTChains.h"
#include "KVTText.h"
#include "OdDbDatabase.h"
#include "OdDbSymbolTableRecord.h"
#include "OdError.h"
#include "OdResBuf.h"
#include "OdUtilWcMatch.h"

#include <QString>
#include <QStringList>

#include <algorithm>

namespace {
constexpr int kOk = KVT_RESULT_OK;
constexpr int kFailed = KVT_RESULT_ERROR;
// The maker's kind of a non-graphical object (a table record or a dictionary object).
constexpr std::uint32_t kObjectKind = 2;
// ERRNO for a name that is missing, names nothing or names no entity of the drawing.
constexpr int kErrnoBadName = 2;

// The application names an add-on asks for: plain names, and wildcard patterns (a name with
// any of the pattern characters). Only the chain's texts count.
struct ApplicationFilter
{
  QStringList plain;
  QStringList patterns;

  explicit ApplicationFilter(const kvt_resbufW* applications)
  {
    static const QString kPatternCharacters = QStringLiteral("[]*,@#~-.?`");
    for (const kvt_resbufW* node = applications; node; node = node->next) {
      if (KVTChain::ValueClass(node->restype) != 5005)
        continue;
      const QString name = KVTChain::Text(node);
      const bool pattern = std::any_of(name.begin(), name.end(),
                                       [](QChar c) { return kPatternCharacters.contains(c); });
      (pattern ? patterns : plain).append(name);
    }
  }

  bool Keeps(const QString& application) const
  {
    if (plain.contains(application, Qt::CaseInsensitive))
      return true;
    const OdString upper(application.toUpper());
    return std::any_of(patterns.begin(), patterns.end(), [&](const QString& pattern) {
      return odutWcMatch(upper, OdString(pattern.toUpper()));
    });
  }
};

// Cuts from an entity chain the application groups (a 1001 node and the items up to the next
// one) that the filter does not keep, and the -3 node when no group is left.
void KeepApplications(kvt_resbufW* chain, const ApplicationFilter& filter)
{
  kvt_resbufW* marker = chain;
  kvt_resbufW* beforeMarker = nullptr;
  while (marker && marker->restype != -3) {
    beforeMarker = marker;
    marker = marker->next;
  }
  if (!marker || !beforeMarker)
    return;
  KVTChain::Builder<kvt_resbufW> kept;
  kvt_resbufW* node = marker->next;
  marker->next = nullptr;
  while (node) {
    // One group: its 1001 node and everything up to the next 1001 node.
    kvt_resbufW* first = node;
    kvt_resbufW* last = node;
    while (last->next && last->next->restype != 1001)
      last = last->next;
    node = last->next;
    last->next = nullptr;
    if (first->restype == 1001 && filter.Keeps(KVTChain::Text(first))) {
      kept.Link(first);
      kept.tail = last;
    } else {
      KVTChain::Free(first);
    }
  }
  if (kept.head) {
    marker->next = kept.head;
  } else {
    beforeMarker->next = nullptr;
    KVTChain::Free(marker);
  }
}
} // namespace

// ---- Entity data by name --------------------------------------------------------------------

kvt_resbufA* CFxAPIImpl::GetEntityDataA(const uint32_t* entity, int openErased)
{
  OnApiCall();
  kvt_resbufW* wide = GetEntityDataW(entity, openErased);
  kvt_resbufA* narrow = wide ? ConvertToA(wide) : nullptr;
  KVTChain::Free(wide);
  return narrow;
}

kvt_resbufW* CFxAPIImpl::GetEntityDataW(const uint32_t* entity, int openErased)
{
  OnApiCall();
  OdDbDatabase* database = Drawing();
  OdDbObjectId id;
  // Only names of this drawing's objects: another drawing's entity is not reached through it.
  if (!database || !entity || GetObjectId(entity, id, database) != kOk || id.isNull())
    return nullptr;
  return EntityDataW(id, openErased != 0);
}

kvt_resbufA* CFxAPIImpl::GetEntityDataForAppsA(const uint32_t* entity, const kvt_resbufA* applications,
                                               int openErased)
{
  OnApiCall();
  kvt_resbufW* wideApplications = nullptr;
  if (applications) {
    wideApplications = ConvertToW(applications);
    if (!wideApplications)
      return nullptr; // a chain that loops or cannot be read asks for nothing sound
  }
  kvt_resbufW* wide = GetEntityDataForAppsW(entity, wideApplications, openErased);
  KVTChain::Free(wideApplications);
  kvt_resbufA* narrow = wide ? ConvertToA(wide) : nullptr;
  KVTChain::Free(wide);
  return narrow;
}

kvt_resbufW* CFxAPIImpl::GetEntityDataForAppsW(const uint32_t* entity, const kvt_resbufW* applications,
                                               int openErased)
{
  OnApiCall();
  OdDbDatabase* database = Drawing();
  if (!database)
    return nullptr;
  OdDbObjectId id;
  if (!entity || GetObjectId(entity, id, database) != kOk || id.isNull()) {
    SetErrno(kErrnoBadName);
    return nullptr;
  }
  return BuildEntityData(id, applications, openErased != 0);
}

kvt_resbufW* CFxAPIImpl::BuildEntityData(const OdDbObjectId& id, const kvt_resbufW* applications, bool openErased)
{
  if (applications && KVTChain::Length(applications) < 0)
    return nullptr;
  kvt_resbufW* chain = EntityDataW(id, openErased, true);
  if (chain && applications)
    KeepApplications(chain, ApplicationFilter(applications));
  return chain;
}

int CFxAPIImpl::ModifyEntityA(const kvt_resbufA* chain)
{
  OnApiCall();
  if (!chain) {
    SetErrno(kErrnoBadName);
    return kFailed;
  }
  kvt_resbufW* wide = ConvertToW(chain);
  if (!wide)
    return kFailed;
  const int result = ModifyEntityW(wide);
  KVTChain::Free(wide);
  return result;
}

int CFxAPIImpl::ModifyEntityW(const kvt_resbufW* chain)
{
  OnApiCall();
  OdDbDatabase* database = Drawing();
  if (!database)
    return kFailed;
  if (chain && KVTChain::Length(chain) < 0)
    return kFailed; // loops, or longer than any chain read
  if (!chain || chain->restype != -1) {
    SetErrno(kErrnoBadName);
    return kFailed;
  }
  BeginUndoGroup();
  OdDbObjectId id;
  const int converted = GetObjectId(chain->value.name, id, database);
  if (converted != kOk || id.isNull()) {
    SetErrno(kErrnoBadName);
    return converted != kOk ? converted : kFailed;
  }
  try {
    // Not erased: an erased entity is restored by the delete call, never changed.
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    // A name with no data after it changes nothing: no success is reported for it.
    if (object.isNull() || !chain->next)
      return kFailed;
    // The kind (group 0) is what the entity is: a list that names another kind asks for a
    // change no entity can make, and is refused rather than answered with success.
    for (const kvt_resbufW* item = chain->next; item; item = item->next)
      if (item->restype == 0) {
        const QString kind = item->value.string ? KVTText::FromW(item->value.string) : QString();
        if (kind.compare(object->isA()->dxfName().qstr(), Qt::CaseInsensitive) != 0)
          return kFailed;
      }
    return EntityMaker().ApplyList(chain->next, object, false);
  } catch (const OdError&) {
    return kFailed;
  }
}

int CFxAPIImpl::MakeEntityA(const kvt_resbufA* chain, uint32_t* name)
{
  OnApiCall();
  if (!chain)
    return kFailed;
  kvt_resbufW* wide = ConvertToW(chain);
  if (!wide)
    return kFailed;
  const int result = MakeEntity(wide, name);
  KVTChain::Free(wide);
  return result;
}

int CFxAPIImpl::MakeEntity(const kvt_resbufW* chain, uint32_t* name)
{
  OnApiCall();
  if (!GetFxDatabaseOrNull() || !name)
    return kFailed;
  CFxEntityMaker& maker = EntityMaker();
  maker.SetCurrentList(chain);
  maker.SetLastId(OdDbObjectId());
  name[0] = name[1] = 0;
  std::uint32_t kind = 0;
  int result = maker.Classify(chain, &kind);
  if (result == kOk) {
    // Table records and other objects without graphics are made by the table calls.
    result = kind == kObjectKind ? MakeTableRecordW(chain) : maker.Add(&kind);
  }
  maker.SetCurrentList(nullptr);
  if (result == kOk && !maker.GetLastId().isNull())
    result = GetADSName(maker.GetLastId(), name);
  maker.SetLastId(OdDbObjectId());
  return result;
}

int CFxAPIImpl::GetTableRecordNameA(const char* table, const char* record, uint32_t* name)
{
  return GetTableRecordNameW(KVTText::Wide(table).get(), KVTText::Wide(record).get(), name);
}

int CFxAPIImpl::GetTableRecordNameW(const char16_t* table, const char16_t* record, uint32_t* name)
{
  OnApiCall();
  if (!GetFxDatabaseOrNull() || !table || !record || !name)
    return kFailed;
  OdDbObjectId tableId, id;
  int result = TableUtils().GetTableId(OdString(KVTText::FromW(table)), tableId);
  if (result != kOk)
    return result;
  result = TableUtils().FindRecord(tableId, OdString(KVTText::FromW(record)), id, 0);
  if (result != kOk)
    return result;
  return GetADSName(id, name);
}

int CFxAPIImpl::TableRecordStubA(const char* text, int value)
{
  return TableRecordStubW(KVTText::Wide(text).get(), value);
}

int CFxAPIImpl::TableRecordStubW(const char16_t*, int)
{
  OnApiCall();
  return kFailed;
}

int CFxAPIImpl::SetCurrentTableRecordA(const char* table, const char* record)
{
  return SetCurrentTableRecordW(KVTText::Wide(table).get(), KVTText::Wide(record).get());
}

int CFxAPIImpl::SetCurrentTableRecordW(const char16_t* table, const char16_t* record)
{
  OnApiCall();
  OdDbDatabase* database = GetFxDatabaseOrNull();
  if (!database || !table || !record)
    return kFailed;
  OdDbObjectId tableId, id;
  if (TableUtils().GetTableId(OdString(KVTText::FromW(table)), tableId) != kOk)
    return kFailed;
  const int found = TableUtils().FindRecord(tableId, OdString(KVTText::FromW(record)), id, 0);
  if (found != kOk)
    return found;
  // The variable that holds each table's current record.
  const char16_t* variable = nullptr;
  if (tableId == database->getDimStyleTableId())
    variable = u"DIMSTYLE";
  else if (tableId == database->getLayerTableId())
    variable = u"CLAYER";
  else if (tableId == database->getLinetypeTableId())
    variable = u"CELTYPE";
  else if (tableId == database->getTextStyleTableId())
    variable = u"TEXTSTYLE";
  else if (tableId == database->getUCSTableId())
    variable = u"UCSNAME";
  if (!variable)
    return kFailed;
  try {
    OdDbSymbolTableRecordPtr chosen = OdDbSymbolTableRecord::cast(id.openObject());
    if (chosen.isNull())
      return kFailed;
    OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtString, chosen->getName());
    chosen.release();
    database->setSysVar(OdString(variable), value.get());
  } catch (const OdError&) {
    return kFailed;
  }
  return kOk;
}

int CFxAPIImpl::RenameTableRecordA(const char* table, const char* oldName, const char* newName)
{
  return RenameTableRecordW(KVTText::Wide(table).get(), KVTText::Wide(oldName).get(),
                            KVTText::Wide(newName).get());
}

int CFxAPIImpl::RenameTableRecordW(const char16_t* table, const char16_t* oldName, const char16_t* newName)
{
  OnApiCall();
  if (!GetFxDatabaseOrNull() || !table || !oldName || !newName)
    return kFailed;
  const QString tableName = KVTText::FromW(table).trimmed().toUpper();
  // Viewports and layouts are renamed by their own commands; application names never.
  if (tableName == QLatin1String("APPID") || tableName == QLatin1String("VPORT") ||
      tableName == QLatin1String("LAYOUT"))
    return kFailed;
  const OdString from(KVTText::FromW(oldName));
  const OdString to(KVTText::FromW(newName));
  OdDbObjectId tableId, id, taken;
  int result = TableUtils().GetTableId(OdString(tableName), tableId);
  if (result != kOk)
    return result;
  result = TableUtils().FindRecord(tableId, from, id, 0);
  if (result != kOk)
    return result;
  // A new name that is no symbol name (empty, or with a character a drawing file cannot hold
  // in one) or already names another record would leave a record no reader finds again.
  if (!CFxUtils::IsValidBlockName(to.qstr()) ||
      (TableUtils().FindRecord(tableId, to, taken, 0) == kOk && taken != id))
    return kFailed;
  try {
    if (OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(id.openObject(OdDb::kForWrite));
        !record.isNull()) {
      record->setName(to);
      return kOk;
    }
  } catch (const OdError&) {
    return kFailed;
  }
  // A dictionary's entry ("APPDATA"): renamed in its dictionary.
  return TableUtils().RenameEntry(tableId, from, to) == kOk ? kOk : kFailed;
}

// The nested picks without flags: the flagged picks (slots 214 and 215) with no flags.
int CFxAPIImpl::PickNestedEntityNoFlagsA(const char* prompt, uint32_t* name, double* point, double (*matrix)[4],
                                         kvt_resbufA** containers)
{
  if (containers)
    *containers = nullptr;
  kvt_resbufW* wide = nullptr;
  const int result =
      PickNestedEntityNoFlagsW(KVTText::Wide(prompt).get(), name, point, matrix, containers ? &wide : nullptr);
  if (wide) {
    *containers = ConvertToA(wide);
    KVTChain::Free(wide);
  }
  return result;
}

int CFxAPIImpl::PickNestedEntityNoFlagsW(const char16_t* prompt, uint32_t* name, double* point, double (*matrix)[4],
                                         kvt_resbufW** containers)
{
  return PickNestedEntityW(prompt, name, point, 0, matrix, containers);
}
