#pragma once
// OdWinNTCrypt: the drawing-encryption service the engine makes from the class registered
// under "OdCrypt", over the Windows cryptography interface: the key is derived at run time from
// the MD5 hash of the password (its UTF-16 code units) with the cipher and key length the
// drawing names; nothing of the password or the key is stored beyond the instance.
#include "OdCrypt.h"
#include "WinCrypt.h"

class OdWinNTCrypt : public OdCrypt
{
public:
  ODRX_DECLARE_MEMBERS(OdWinNTCrypt);

  bool initialize(const OdSecurityParams& params) override;
  bool encryptData(OdUInt8* buffer, OdUInt32 bufferSize) override;
  bool decryptData(OdUInt8* buffer, OdUInt32 bufferSize) override;

  ~OdWinNTCrypt() override;

  // Whether the provider, hash and key are held (the last initialize succeeded in full).
  bool isReady() const { return m_hProv != 0 && m_hHash != 0 && m_hKey != 0; }

private:
  void releaseHandles();

  HCRYPTPROV m_hProv = 0;
  HCRYPTHASH m_hHash = 0;
  HCRYPTKEY m_hKey = 0;
};

typedef OdSmartPtr<OdWinNTCrypt> OdWinNTCryptPtr;

// Registers the class "OdWinNTCrypt" (parent OdCrypt; OdError 313 when registered already)
// and puts it into the service dictionary under "OdCrypt".
void RegisterCryptService();
// Removes "OdCrypt" from the service dictionary and deletes the class (OdError 254 when it is
// not registered).
void UnregisterCryptService();
