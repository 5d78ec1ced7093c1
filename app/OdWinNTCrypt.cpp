/*
 * Encrypts and decrypts buffers in place with a key derived from a password through the Windows
 * cryptography API. initialize must succeed first, as it makes the key both data methods use. The
 * register functions publish the class in the service dictionary and withdraw it.
 */
#include "OdWinNTCrypt.h"

#include "OdRxClass.h"
#include "OdRxDictionary.h"
#include "OdRxObjectImpl.h"

#include <algorithm>
#include <vector>

namespace {
OdRxObjectPtr newWinNTCrypt()
{
  // Attaching takes over the reference the new object starts with instead of adding one.
  return OdRxObjectPtr(static_cast<OdRxObject*>(new OdRxObjectImpl<OdWinNTCrypt>()), kOdRxObjAttach);
}
} // namespace

ODRX_DEFINE_RTTI_MEMBERS(OdWinNTCrypt, OdCrypt)

void OdWinNTCrypt::rxInit()
{
  g_pDesc = newOdRxClass(OdString(u"OdWinNTCrypt"), OdCrypt::desc(), &newWinNTCrypt);
}

void OdWinNTCrypt::rxUninit()
{
  deleteOdRxClass(g_pDesc);
  g_pDesc = nullptr;
}

OdWinNTCrypt::~OdWinNTCrypt()
{
  releaseHandles();
}

void OdWinNTCrypt::releaseHandles()
{
  // Hash and key belong to the provider context, so they go before it. Zeroing the handles lets
  // initialize and the destructor both call this.
  if (m_hHash)
    CryptDestroyHash(m_hHash);
  if (m_hKey)
    CryptDestroyKey(m_hKey);
  if (m_hProv)
    CryptReleaseContext(m_hProv, 0);
  m_hHash = 0;
  m_hKey = 0;
  m_hProv = 0;
}

bool OdWinNTCrypt::initialize(const OdSecurityParams& params)
{
  releaseHandles();
  // The length goes into the upper 16 bits of the flags: a larger one would wrap to another
  // length (65536 + 40 bits would become 40) instead of being refused.
  if (params.nKeyLength > 0xFFFFu)
    return false;
  const OdString& providerName = params.provName;
  // CRYPT_VERIFYCONTEXT needs no stored key container, hence the null name. Handles obtained
  // before a later step fails are kept until the next releaseHandles.
  if (!CryptAcquireContextW(&m_hProv, nullptr, providerName.c_str(), params.nProvType,
                            CRYPT_VERIFYCONTEXT))
    return false;
  if (!CryptCreateHash(m_hProv, CALG_MD5, 0, 0, &m_hHash))
    return false;
  // The password's UTF-16 code units, two bytes each, low byte first, without a terminator.
  const OdChar* password = params.password.c_str();
  const int length = params.password.getLength();
  std::vector<BYTE> bytes;
  bytes.reserve(std::size_t(length) * 2);
  for (int i = 0; i < length; ++i)
  {
    bytes.push_back(BYTE(password[i] & 0xFF));
    bytes.push_back(BYTE(password[i] >> 8));
  }
  const bool hashed = CryptHashData(m_hHash, bytes.data(), DWORD(bytes.size()), 0);
  // Wipes the password copy before either return.
  std::fill(bytes.begin(), bytes.end(), BYTE(0));
  if (!hashed)
    return false;
  // The upper half carries the key length in bits: 40 becomes 0x280000.
  return CryptDeriveKey(m_hProv, params.nAlgId, m_hHash, (params.nKeyLength << 16) | CRYPT_NO_SALT,
                        &m_hKey);
}

bool OdWinNTCrypt::encryptData(OdUInt8* buffer, OdUInt32 bufferSize)
{
  DWORD length = bufferSize;
  // The buffer size is both data length and capacity, so a cipher whose padding lengthens the data
  // fails here.
  return CryptEncrypt(m_hKey, 0, TRUE, 0, buffer, &length, bufferSize);
}

bool OdWinNTCrypt::decryptData(OdUInt8* buffer, OdUInt32 bufferSize)
{
  DWORD length = bufferSize;
  return CryptDecrypt(m_hKey, 0, TRUE, 0, buffer, &length);
}

void RegisterCryptService()
{
  OdWinNTCrypt::rxInit();
  // The descriptor exists only after rxInit; removal runs in the opposite order.
  odrxServiceDictionary()->putAt(ODCRYPT_SERVICE_NAME, OdWinNTCrypt::desc());
}

void UnregisterCryptService()
{
  odrxServiceDictionary()->remove(ODCRYPT_SERVICE_NAME);
  OdWinNTCrypt::rxUninit();
}
