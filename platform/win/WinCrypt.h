#pragma once
// The part of the Windows cryptography interface the drawing-encryption service calls, done
// over OpenSSL's libcrypto: a verify-only provider context, MD5 hashes, keys derived from a
// hash value and the RC4 stream cipher. The constants are the published Windows values.
//
// What is not built is refused: an unknown provider name or type, a key container, another
// hash or cipher algorithm, a key length outside the provider's range and salted 40-bit keys
// all make the call answer FALSE (the reason is kept for WinCryptLastError()).
#include <cstddef>
#include <cstdint>

typedef int BOOL;
typedef std::uint8_t BYTE;
typedef std::uint32_t DWORD;
typedef unsigned int ALG_ID;
typedef std::uintptr_t HCRYPTPROV;
typedef std::uintptr_t HCRYPTHASH;
typedef std::uintptr_t HCRYPTKEY;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

constexpr DWORD PROV_RSA_FULL = 1;
constexpr DWORD PROV_RSA_AES = 24;

constexpr DWORD CRYPT_VERIFYCONTEXT = 0xF0000000u;
constexpr DWORD CRYPT_EXPORTABLE = 0x1u;
constexpr DWORD CRYPT_NO_SALT = 0x10u;

constexpr DWORD HP_HASHVAL = 2;

constexpr ALG_ID CALG_MD5 = 0x8003;
constexpr ALG_ID CALG_RC4 = 0x6801;

// The names of the providers that offer RC4 keys, as Windows writes them.
#define MS_DEF_PROV_W u"Microsoft Base Cryptographic Provider v1.0"
#define MS_ENHANCED_PROV_W u"Microsoft Enhanced Cryptographic Provider v1.0"
#define MS_STRONG_PROV_W u"Microsoft Strong Cryptographic Provider"
#define MS_ENH_RSA_AES_PROV_W u"Microsoft Enhanced RSA and AES Cryptographic Provider"

// The errors the calls leave behind (Windows' own codes).
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_MORE_DATA = 234;
constexpr DWORD NTE_BAD_HASH = 0x80090002u;
constexpr DWORD NTE_BAD_KEY = 0x80090003u;
constexpr DWORD NTE_BAD_LEN = 0x80090004u;
constexpr DWORD NTE_BAD_ALGID = 0x80090008u;
constexpr DWORD NTE_BAD_FLAGS = 0x80090009u;
constexpr DWORD NTE_BAD_HASH_STATE = 0x8009000Cu;
constexpr DWORD NTE_BAD_UID = 0x80090001u;
constexpr DWORD NTE_BAD_KEYSET_PARAM = 0x8009001Fu;
constexpr DWORD NTE_PROV_TYPE_NOT_DEF = 0x80090017u;
constexpr DWORD NTE_PROV_TYPE_NO_MATCH = 0x8009001Bu;
constexpr DWORD NTE_KEYSET_NOT_DEF = 0x80090019u;
constexpr DWORD NTE_FAIL = 0x80090020u;

// The reason the last call on this thread failed (0 after a call that succeeded).
DWORD WinCryptLastError();

// A verify-only context of the named provider (null or empty: the type's default provider).
BOOL CryptAcquireContextW(HCRYPTPROV* prov, const char16_t* container, const char16_t* provider,
                          DWORD provType, DWORD flags);
BOOL CryptReleaseContext(HCRYPTPROV prov, DWORD flags);

// A hash object (MD5 only, without a key); its value is fixed by the first derivation.
BOOL CryptCreateHash(HCRYPTPROV prov, ALG_ID algId, HCRYPTKEY key, DWORD flags, HCRYPTHASH* hash);
BOOL CryptHashData(HCRYPTHASH hash, const BYTE* data, DWORD length, DWORD flags);
// The hash value (HP_HASHVAL only); it fixes the value as a derivation does. A null buffer asks
// for the size only.
BOOL CryptGetHashParam(HCRYPTHASH hash, DWORD param, BYTE* data, DWORD* dataLength, DWORD flags);
BOOL CryptDestroyHash(HCRYPTHASH hash);

// An RC4 key made of the first bytes of the hash value; the key length in bits is in the upper
// 16 bits of the flags (0: the provider's default).
BOOL CryptDeriveKey(HCRYPTPROV prov, ALG_ID algId, HCRYPTHASH baseData, DWORD flags, HCRYPTKEY* key);
BOOL CryptDestroyKey(HCRYPTKEY key);

// Stream encryption in place. A final call ends the message: the next call starts the key
// stream again from its beginning.
BOOL CryptEncrypt(HCRYPTKEY key, HCRYPTHASH hash, BOOL final, DWORD flags, BYTE* data,
                  DWORD* dataLength, DWORD bufferLength);
BOOL CryptDecrypt(HCRYPTKEY key, HCRYPTHASH hash, BOOL final, DWORD flags, BYTE* data,
                  DWORD* dataLength);
