// CKVTWrapper: the registry operations for add-ons, over the registry the program keeps for
// them (CKVTRegistry). No ERRNO is set: failures are -5001 or a null chain.
#include "CKVTWrapper.h"

#include "CKVTRegistry.h"
#include "KVTChains.h"
#include "KVTText.h"

namespace {

using KVTText::Wide;

kvt_resbufA* Narrow(kvt_resbufW* wide)
{
  kvt_resbufA* chain = wide ? KVTChain::ToNarrow(wide) : nullptr;
  KVTChain::Free(wide);
  return chain;
}

} // namespace

int CKVTWrapper::DeleteRegistryEntryA(const char* key, const char* valueName)
{
  // A null value name arrives as an empty one: the key's unnamed value, not the key.
  return DeleteRegistryEntryW(Wide(key).get(), Wide(valueName).get());
}

int CKVTWrapper::DeleteRegistryEntryW(const char16_t* key, const char16_t* valueName)
{
  OnApiCall();
  if (!key)
    return KVT_RESULT_ERROR;
  const QString value = KVTText::FromW(valueName);
  return CKVTRegistry::Delete(KVTText::FromW(key), valueName ? &value : nullptr);
}

kvt_resbufA* CKVTWrapper::ListRegistrySubkeysA(const char* key)
{
  return Narrow(ListRegistrySubkeysW(Wide(key).get()));
}

kvt_resbufW* CKVTWrapper::ListRegistrySubkeysW(const char16_t* key)
{
  OnApiCall();
  return key ? CKVTRegistry::ListSubkeys(KVTText::FromW(key)) : nullptr;
}

kvt_resbufA* CKVTWrapper::ReadRegistryValueA(const char* key, const char* valueName)
{
  return Narrow(ReadRegistryValueW(Wide(key).get(), Wide(valueName).get()));
}

kvt_resbufW* CKVTWrapper::ReadRegistryValueW(const char16_t* key, const char16_t* valueName)
{
  OnApiCall();
  return key ? CKVTRegistry::Read(KVTText::FromW(key), KVTText::FromW(valueName)) : nullptr;
}

int CKVTWrapper::WriteRegistryStringA(const char* key, const char* valueName, const char* value)
{
  return WriteRegistryStringW(Wide(key).get(), Wide(valueName).get(), Wide(value).get());
}

int CKVTWrapper::WriteRegistryStringW(const char16_t* key, const char16_t* valueName, const char16_t* value)
{
  OnApiCall();
  if (!key)
    return KVT_RESULT_ERROR;
  return CKVTRegistry::WriteString(KVTText::FromW(key), KVTText::FromW(valueName), KVTText::FromW(value));
}
