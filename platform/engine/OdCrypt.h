#pragma once
// The drawing-encryption service: the engine makes it from the class registered under
// "OdCrypt" in the service dictionary.
#include "OdRxObject.h"
#include "OdSecurityParams.h"

class OdCrypt : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdCrypt);

  // Derives the key from the parameters; false when it cannot.
  virtual bool initialize(const OdSecurityParams& params) = 0;
  // Encrypt or decrypt the bytes in place; false on failure.
  virtual bool encryptData(OdUInt8* buffer, OdUInt32 bufferSize) = 0;
  virtual bool decryptData(OdUInt8* buffer, OdUInt32 bufferSize) = 0;
};

typedef OdSmartPtr<OdCrypt> OdCryptPtr;

#define ODCRYPT_SERVICE_NAME OD_T("OdCrypt")
