#include "OdWinNTCrypt.h"

#include "OdRxClass.h"
#include "OdRxDictionary.h"
#include "OdRxObjectImpl.h"

namespace {
OdRxObjectPtr newWinNTCrypt()
{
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

bool OdWinNTCrypt::initialize(const OdSecurityParams&)
{
  return false;
}

bool OdWinNTCrypt::encryptData(OdUInt8*, OdUInt32)
{
  return false;
}

bool OdWinNTCrypt::decryptData(OdUInt8*, OdUInt32)
{
  return false;
}

void RegisterCryptService()
{
  OdWinNTCrypt::rxInit();
  odrxServiceDictionary()->putAt(ODCRYPT_SERVICE_NAME, OdWinNTCrypt::desc());
}

void UnregisterCryptService()
{
  odrxServiceDictionary()->remove(ODCRYPT_SERVICE_NAME);
  OdWinNTCrypt::rxUninit();
}
