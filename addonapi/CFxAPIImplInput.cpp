// CFxAPIImpl: the operations of the user-input family that need no prompt: the per-call reset
// as an operation of its own, the break test and the support-file search.
#include "CFxAPIImpl.h"

#include "CFxString.h"
#include "CFxSystemServices.h"
#include "KVTText.h"
#include "OdDbDatabase.h"

namespace {
// The search's answer fills a buffer of this many characters, terminator included.
constexpr int kFindFileBuffer = KVT_FIND_FILE_BUFFER;
// ERRNO: the file was not found.
constexpr int kErrnoFileNotFound = 57;
} // namespace

int CFxAPIImpl::ResetCall()
{
  OnApiCall();
  return KVT_RESULT_OK;
}

int CFxAPIImpl::UserBreak()
{
  OnApiCall();
  CFxSystemServices* services = GetFxSystemServices();
  return services && services->UserBreak() ? 1 : 0;
}

int CFxAPIImpl::FindFileA(const char* name, char* buffer)
{
  const QString wideName = KVTText::FromA(name);
  char16_t wide[kFindFileBuffer] = {};
  const int result = FindFileW(reinterpret_cast<const char16_t*>(wideName.utf16()), wide);
  if (result == KVT_RESULT_OK && !KVTText::CopyOutA(KVTText::FromW(wide), buffer, kFindFileBuffer))
    return KVT_RESULT_ERROR;
  return result;
}

int CFxAPIImpl::FindFileW(const char16_t* name, char16_t* buffer)
{
  OnApiCall();
  CFxSystemServices* services = GetFxSystemServices();
  const QString file = KVTText::FromW(name);
  if (!buffer || !services || file.isEmpty())
    return KVT_RESULT_ERROR;
  const QString found = services->FindSupportFile(CFxString(file), false, Drawing(), 0).toQString();
  if (found.isEmpty()) {
    SetErrno(kErrnoFileNotFound);
    return KVT_RESULT_ERROR;
  }
  return KVTText::CopyOutW(found, buffer, kFindFileBuffer) ? KVT_RESULT_OK : KVT_RESULT_ERROR;
}
