/*
 * Carries out the cryptography calls on heap objects whose addresses serve as handles, recorded
 * with their kind in one table under g_mutex. A caller acquires a provider, creates a hash, feeds
 * it data, derives a key from it and then encrypts or decrypts in place, destroying each handle
 * itself. Reading the hash value or deriving a key closes the hash to further data. Results go out
 * through fail and succeed, which set the calling thread's last error.
 */
#include "WinCrypt.h"

#include "WinCryptLibrary.h"
#include "WinRc4Stream.h"

#include "WinLibCrypto.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace {

// A provider this stand-in knows: its name, type and the RC4 key lengths it offers.
struct ProviderInfo
{
  std::u16string_view name;
  DWORD type;
  DWORD minKeyBits;
  DWORD maxKeyBits;
  DWORD defaultKeyBits;
  // Chosen when the caller gives a type but no name; the table must keep one such entry per type.
  bool isTypeDefault;
};

constexpr ProviderInfo kProviders[] = {
  { MS_DEF_PROV_W, PROV_RSA_FULL, 40, 56, 40, false },
  { MS_ENHANCED_PROV_W, PROV_RSA_FULL, 40, 128, 128, false },
  { MS_STRONG_PROV_W, PROV_RSA_FULL, 40, 128, 128, true },
  { MS_ENH_RSA_AES_PROV_W, PROV_RSA_AES, 40, 128, 128, true },
};

// Points into the constant table, so it owns nothing and only the handle's lifetime matters.
struct Provider
{
  const ProviderInfo* info;
};

// Holds a running digest until it is finalised, then its result. The value is kept because
// EVP_DigestFinal_ex may run only once per initialisation, while callers may read the value and
// derive keys repeatedly.
struct Hash
{
  EVP_MD_CTX* ctx = nullptr;
  bool finished = false;
  unsigned char value[EVP_MAX_MD_SIZE] = {};
  unsigned int valueLength = 0;
  ~Hash()
  {
    if (ctx)
      WinLibCrypto::Get().EVP_MD_CTX_free(ctx);
  }
};

struct Key
{
  WinRc4Stream stream;
  Key(const unsigned char* bytes, std::size_t length) : stream(bytes, length) {}
};

enum class Kind { Provider, Hash, Key };

// Live handles, so that a stale or made-up handle is refused instead of followed.
std::mutex g_mutex;
// Callers must hold g_mutex while they use the returned map.
std::unordered_map<std::uintptr_t, Kind>& liveHandles()
{
  static std::unordered_map<std::uintptr_t, Kind> handles;
  return handles;
}

thread_local DWORD t_lastError = 0;

BOOL fail(DWORD error)
{
  t_lastError = error;
  return FALSE;
}

BOOL succeed()
{
  t_lastError = 0;
  return TRUE;
}

// Takes over the object; untrack deletes it. The handle is its address and so is not 0, which
// leaves 0 free to mean "no handle".
template <typename T> std::uintptr_t track(T* object, Kind kind)
{
  const auto handle = reinterpret_cast<std::uintptr_t>(object);
  std::lock_guard<std::mutex> lock(g_mutex);
  liveHandles()[handle] = kind;
  return handle;
}

// The kind is compared before the cast, so a hash handle passed as a key gives null. The lock ends
// on return: the handle must not be destroyed while the pointer is in use.
template <typename T> T* lookup(std::uintptr_t handle, Kind kind)
{
  std::lock_guard<std::mutex> lock(g_mutex);
  const auto it = liveHandles().find(handle);
  return it != liveHandles().end() && it->second == kind ? reinterpret_cast<T*>(handle) : nullptr;
}

// Deletes through T, so T must match the kind the handle was tracked with. Erasing first under the
// lock makes a second destroy of the same handle return false.
template <typename T> bool untrack(std::uintptr_t handle, Kind kind)
{
  std::lock_guard<std::mutex> lock(g_mutex);
  const auto it = liveHandles().find(handle);
  if (it == liveHandles().end() || it->second != kind)
    return false;
  liveHandles().erase(it);
  delete reinterpret_cast<T*>(handle);
  return true;
}

// Fetched on first use and kept for the life of the process. A failed fetch is kept as well, so
// later calls do not try again.
const EVP_MD* md5()
{
  static EVP_MD* digest = WinLibCrypto::Get().Loaded()
                              ? WinLibCrypto::Get().EVP_MD_fetch(WinCryptLibrary::context(), "MD5", nullptr)
                              : nullptr;
  return digest;
}

// Sets the error only when it returns null. The base provider's name with PROV_RSA_AES gives
// NTE_PROV_TYPE_NO_MATCH; an unknown name gives NTE_KEYSET_NOT_DEF with a listed type and
// NTE_PROV_TYPE_NOT_DEF with an unlisted one.
const ProviderInfo* findProvider(const char16_t* name, DWORD type, DWORD* error)
{
  std::u16string_view wanted = name ? std::u16string_view(name) : std::u16string_view();
  bool typeKnown = false;
  for (const ProviderInfo& info : kProviders)
  {
    typeKnown = typeKnown || info.type == type;
    if (wanted.empty())
    {
      if (info.type == type && info.isTypeDefault)
        return &info;
      continue;
    }
    // Provider names are looked up without regard to letter case, as Windows does.
    const bool same = info.name.size() == wanted.size()
                      && std::equal(info.name.begin(), info.name.end(), wanted.begin(),
                                    [](char16_t a, char16_t b) {
                                      auto lower = [](char16_t c) {
                                        // Folds only ASCII letters, which is enough for the names
                                        // in the table.
                                        return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
                                      };
                                      return lower(a) == lower(b);
                                    });
    if (same)
    {
      if (info.type == type)
        return &info;
      *error = NTE_PROV_TYPE_NO_MATCH;
      return nullptr;
    }
  }
  *error = wanted.empty() || typeKnown ? NTE_KEYSET_NOT_DEF : NTE_PROV_TYPE_NOT_DEF;
  return nullptr;
}

// Runs the key stream over the bytes in place; a final call ends the message, so the next one
// starts the key stream from its beginning again.
bool applyKeyStream(Key& key, BYTE* data, DWORD length, bool final)
{
  const bool done = key.stream.apply(data, length);
  // A failure rewinds too, so the next call does not start in the middle of the key stream.
  if (final || !done)
    key.stream.restart();
  return done;
}

} // namespace

DWORD WinCryptLastError()
{
  return t_lastError;
}

BOOL CryptAcquireContextW(HCRYPTPROV* prov, const char16_t* container, const char16_t* provider,
                          DWORD provType, DWORD flags)
{
  if (!prov)
    return fail(ERROR_INVALID_PARAMETER);
  *prov = 0;
  // Only verify contexts: there is no key store behind this stand-in.
  if ((flags & CRYPT_VERIFYCONTEXT) != CRYPT_VERIFYCONTEXT || (container && *container))
    return fail(NTE_BAD_KEYSET_PARAM);
  // CRYPT_VERIFYCONTEXT is several bits wide; anything outside it is refused.
  if (flags & ~CRYPT_VERIFYCONTEXT)
    return fail(NTE_BAD_FLAGS);
  DWORD error = 0;
  const ProviderInfo* info = findProvider(provider, provType, &error);
  if (!info)
    return fail(error);
  // Tests the library here, so that a missing libcrypto or MD5 shows at the first call instead of
  // at hash creation.
  if (!WinCryptLibrary::context() || !md5())
    return fail(NTE_FAIL);
  *prov = track(new Provider{ info }, Kind::Provider);
  return succeed();
}

BOOL CryptReleaseContext(HCRYPTPROV prov, DWORD flags)
{
  if (flags)
    return fail(NTE_BAD_FLAGS);
  return untrack<Provider>(prov, Kind::Provider) ? succeed() : fail(NTE_BAD_UID);
}

BOOL CryptCreateHash(HCRYPTPROV prov, ALG_ID algId, HCRYPTKEY key, DWORD flags, HCRYPTHASH* hash)
{
  if (!hash)
    return fail(ERROR_INVALID_PARAMETER);
  *hash = 0;
  // The provider is only checked, not stored: the hash stays usable after the provider is
  // released.
  if (!lookup<Provider>(prov, Kind::Provider))
    return fail(NTE_BAD_UID);
  if (algId != CALG_MD5)
    return fail(NTE_BAD_ALGID);
  if (key)
    return fail(NTE_BAD_KEY);
  if (flags)
    return fail(NTE_BAD_FLAGS);
  auto* h = new Hash;
  h->ctx = md5() ? WinLibCrypto::Get().EVP_MD_CTX_new() : nullptr;
  if (!h->ctx || WinLibCrypto::Get().EVP_DigestInit_ex2(h->ctx, md5(), nullptr) != 1)
  {
    // The destructor copes with a null context, so this covers both ways of failing.
    delete h;
    return fail(NTE_FAIL);
  }
  *hash = track(h, Kind::Hash);
  return succeed();
}

BOOL CryptHashData(HCRYPTHASH hash, const BYTE* data, DWORD length, DWORD flags)
{
  Hash* h = lookup<Hash>(hash, Kind::Hash);
  if (!h)
    return fail(NTE_BAD_HASH);
  if (flags)
    return fail(NTE_BAD_FLAGS);
  if (h->finished)
    return fail(NTE_BAD_HASH_STATE);
  if (length && !data)
    return fail(ERROR_INVALID_PARAMETER);
  // An empty update succeeds without reaching OpenSSL, and its data pointer may be null.
  if (length && WinLibCrypto::Get().EVP_DigestUpdate(h->ctx, data, length) != 1)
    return fail(NTE_FAIL);
  return succeed();
}

BOOL CryptGetHashParam(HCRYPTHASH hash, DWORD param, BYTE* data, DWORD* dataLength, DWORD flags)
{
  Hash* h = lookup<Hash>(hash, Kind::Hash);
  if (!h)
    return fail(NTE_BAD_HASH);
  if (flags)
    return fail(NTE_BAD_FLAGS);
  if (param != HP_HASHVAL || !dataLength)
    return fail(ERROR_INVALID_PARAMETER);
  // Runs before the null-buffer test, so even asking for the size closes the hash to
  // CryptHashData.
  if (!h->finished)
  {
    if (WinLibCrypto::Get().EVP_DigestFinal_ex(h->ctx, h->value, &h->valueLength) != 1)
      return fail(NTE_FAIL);
    h->finished = true;
  }
  // The caller's room is saved before the real size replaces it. With room for 8 bytes, MD5
  // reports 16, copies nothing and fails with ERROR_MORE_DATA, so the caller can retry with
  // enough.
  const DWORD room = *dataLength;
  *dataLength = h->valueLength;
  if (!data)
    return succeed(); // asks only for the size
  if (room < h->valueLength)
    return fail(ERROR_MORE_DATA);
  std::memcpy(data, h->value, h->valueLength);
  return succeed();
}

BOOL CryptDestroyHash(HCRYPTHASH hash)
{
  return untrack<Hash>(hash, Kind::Hash) ? succeed() : fail(NTE_BAD_HASH);
}

BOOL CryptDeriveKey(HCRYPTPROV prov, ALG_ID algId, HCRYPTHASH baseData, DWORD flags, HCRYPTKEY* key)
{
  if (!key)
    return fail(ERROR_INVALID_PARAMETER);
  *key = 0;
  const Provider* p = lookup<Provider>(prov, Kind::Provider);
  if (!p)
    return fail(NTE_BAD_UID);
  Hash* h = lookup<Hash>(baseData, Kind::Hash);
  if (!h)
    return fail(NTE_BAD_HASH);
  if (algId != CALG_RC4)
    return fail(NTE_BAD_ALGID);
  // Looks at the low 16 bits only, as the upper ones carry the key length.
  if (flags & 0xFFFFu & ~(CRYPT_EXPORTABLE | CRYPT_NO_SALT))
    return fail(NTE_BAD_FLAGS);
  // Flags 0x00800000 ask for 128 bits, a key of 16 bytes. Flags 0 on the base provider fall back
  // to 40 bits, which the salt rule below refuses; with CRYPT_NO_SALT they give 5 bytes.
  DWORD bits = flags >> 16;
  if (bits == 0)
    bits = p->info->defaultKeyBits;
  if (bits < p->info->minKeyBits || bits > p->info->maxKeyBits || bits % 8 != 0)
    return fail(NTE_BAD_FLAGS);
  // A 40-bit key would get a salt of zero bytes; salted keys are not built here.
  if (bits == 40 && !(flags & CRYPT_NO_SALT))
    return fail(NTE_BAD_FLAGS);
  // Comes before the digest is finalised, so a refused request up to this point leaves the hash
  // open for more data.
  if (!WinRc4Stream::isAvailable())
    return fail(NTE_BAD_ALGID);
  // The same step as in CryptGetHashParam: whichever call comes first finalises, and the other
  // uses the stored value.
  if (!h->finished)
  {
    if (WinLibCrypto::Get().EVP_DigestFinal_ex(h->ctx, h->value, &h->valueLength) != 1)
      return fail(NTE_FAIL);
    h->finished = true;
  }
  // The key is the first bytes of the hash value; MD5's 16 bytes cover every RC4 length.
  const DWORD keyBytes = bits / 8;
  if (keyBytes > h->valueLength)
    return fail(NTE_BAD_LEN);
  *key = track(new Key(h->value, keyBytes), Kind::Key);
  return succeed();
}

BOOL CryptDestroyKey(HCRYPTKEY key)
{
  return untrack<Key>(key, Kind::Key) ? succeed() : fail(NTE_BAD_KEY);
}

namespace {
// The checks CryptEncrypt and CryptDecrypt share: a live key, no hash alongside, no flags and a
// length to read. The key, or null with the reason set.
Key* cipherKey(HCRYPTKEY key, HCRYPTHASH hash, DWORD flags, const BYTE* data, const DWORD* dataLength)
{
  // A length of 0 passes even with null data, which lets a caller end a message with an empty
  // final call.
  Key* k = lookup<Key>(key, Kind::Key);
  if (!k)
    fail(NTE_BAD_KEY);
  else if (hash)
    fail(NTE_BAD_HASH);
  else if (flags)
    fail(NTE_BAD_FLAGS);
  else if (!dataLength || (*dataLength && !data))
    fail(ERROR_INVALID_PARAMETER);
  else
    return k;
  return nullptr;
}
} // namespace

BOOL CryptEncrypt(HCRYPTKEY key, HCRYPTHASH hash, BOOL final, DWORD flags, BYTE* data,
                  DWORD* dataLength, DWORD bufferLength)
{
  // cipherKey has already recorded the error, so a plain FALSE is returned here.
  Key* k = cipherKey(key, hash, flags, data, dataLength);
  if (!k)
    return FALSE;
  // A stream cipher keeps the size, so the buffer only has to hold the data.
  if (*dataLength > bufferLength)
    return fail(NTE_BAD_LEN);
  return applyKeyStream(*k, data, *dataLength, final != FALSE) ? succeed() : fail(NTE_FAIL);
}

BOOL CryptDecrypt(HCRYPTKEY key, HCRYPTHASH hash, BOOL final, DWORD flags, BYTE* data,
                  DWORD* dataLength)
{
  Key* k = cipherKey(key, hash, flags, data, dataLength);
  if (!k)
    return FALSE;
  // The same operation as encryption, since RC4 combines data and key stream by XOR. Both calls
  // advance the one stream held by the key, so a message must be ended before the key is used in
  // the other direction.
  return applyKeyStream(*k, data, *dataLength, final != FALSE) ? succeed() : fail(NTE_FAIL);
}
