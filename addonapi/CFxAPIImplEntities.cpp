// CFxAPIImpl: entities made from an add-on's chains and the names of table records.
#include "CFxAPIImpl.h"

#include "KVTChains.h"
#include "KVTText.h"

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
