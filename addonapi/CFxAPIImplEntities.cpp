// CFxAPIImpl: entities made from an add-on's chains and the names of table records.
#include "CFxAPIImpl.h"

#include "CFxDatabase.h"
#include "KVTChains.h"
#include "KVTText.h"
#include "OdDbDatabase.h"
#include "OdDbSymbolTableRecord.h"
#include "OdError.h"
#include "OdResBuf.h"

#include <QString>

namespace {
constexpr int kOk = KVT_RESULT_OK;
constexpr int kFailed = KVT_RESULT_ERROR;
// The maker's kind of a non-graphical object (a table record or a dictionary object).
constexpr std::uint32_t kObjectKind = 2;
} // namespace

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
    // Table records and other objects without graphics are made by the table calls, which
    // this interface does not offer yet: refused, nothing made.
    result = kind == kObjectKind ? kFailed : maker.Add(&kind);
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
  // A new name that is empty or already names another record would leave two records that
  // answer to one name.
  if (to.qstr().trimmed().isEmpty() ||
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
