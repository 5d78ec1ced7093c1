#pragma once
// OdWinNTCrypt: the drawing-encryption service the engine makes from the class registered
// under "OdCrypt". Key derivation and the ciphers are not built yet: every operation answers
// failure, so a protected drawing is refused instead of being read or written wrongly.
#include "OdCrypt.h"

class OdWinNTCrypt : public OdCrypt
{
public:
  ODRX_DECLARE_MEMBERS(OdWinNTCrypt);

  bool initialize(const OdSecurityParams& params) override;
  bool encryptData(OdUInt8* buffer, OdUInt32 bufferSize) override;
  bool decryptData(OdUInt8* buffer, OdUInt32 bufferSize) override;
};

typedef OdSmartPtr<OdWinNTCrypt> OdWinNTCryptPtr;

// Registers the class "OdWinNTCrypt" (parent OdCrypt; OdError 313 when registered already)
// and puts it into the service dictionary under "OdCrypt".
void RegisterCryptService();
// Removes "OdCrypt" from the service dictionary and deletes the class (OdError 254 when it is
// not registered).
void UnregisterCryptService();
