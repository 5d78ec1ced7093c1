#include "CFxFileBuf.h"

#include "CFxFileData.h"
#include "OdError.h"
#include "OdRxObjectImpl.h"

#include <memory>

namespace
{
OdRxObjectPtr newFileBuf()
{
  return OdRxObjectPtr(static_cast<OdRxObject*>(new OdRxObjectImpl<CFxFileBuf>()), kOdRxObjAttach);
}

bool isShareMode(Oda::FileShareMode mode)
{
  switch (mode)
  {
  case Oda::kShareDenyReadWrite:
  case Oda::kShareDenyWrite:
  case Oda::kShareDenyRead:
  case Oda::kShareDenyNo:
    return true;
  }
  return false;
}
} // namespace

// The run-time members, written out so that createObject does not depend on the class being
// registered: the engine opens files through it from the moment it starts, while the class
// itself (needed by cast) is registered by the program's start-up.
OdRxClass* CFxFileBuf::g_pDesc = nullptr;
OdRxClass* CFxFileBuf::desc() { return g_pDesc; }
OdRxClass* CFxFileBuf::isA() const { return g_pDesc; }

OdRxObject* CFxFileBuf::queryX(const OdRxClass* pClass) const
{
  return ::odQueryXImpl<CFxFileBuf, OdFileBuf>(this, pClass);
}

OdSmartPtr<CFxFileBuf> CFxFileBuf::createObject()
{
  return OdRxObjectImpl<CFxFileBuf>::createObject();
}

void CFxFileBuf::rxInit()
{
  g_pDesc = ::odrxRegisterClass("CFxFileBuf", OdFileBuf::desc(), &newFileBuf, 0, 0, 0, "", "");
}

void CFxFileBuf::rxUninit()
{
  ::odrxUnregisterClass(g_pDesc);
  g_pDesc = nullptr;
}

bool CFxFileBuf::Open(const CFxString& name, Oda::FileAccessMode accessMode,
                      Oda::FileCreationDisposition creationDisposition, Oda::FileShareMode shareMode)
{
  close();
  if (!isShareMode(shareMode))
    return false;
  try
  {
    OdFileBuf::open(name.toOdString(), shareMode, accessMode, creationDisposition);
  }
  catch (const OdError&)
  {
    close();
    return false;
  }
  return true;
}

int CFxFileBuf::GetStatus()
{
  if (!isOpen())
    return kNotOpen;
  const std::unique_ptr<CFxFileData> probe(CFxFileData::Create(CFxString(fileName())));
  return probe->IsLockedByOther() ? kHeldByOther : kFree;
}
