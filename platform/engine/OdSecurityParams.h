#pragma once
// How a drawing is protected: flags, password and the cipher the encryption service derives
// its key with, and the certificate it is signed with.
#include "OdString.h"

class OdSecurityParams
{
public:
  enum Flags { kEncryptData = 0x1, kEncryptProps = 0x2, kSignData = 0x10, kAddTimestamp = 0x20 };

  OdUInt32 nFlags = 0;
  OdString password;
  OdUInt32 nProvType = 0;
  OdString provName;
  OdUInt32 nAlgId = 0;
  OdUInt32 nKeyLength = 0;
  OdString sCertSubject;
  OdString sCertIssuer;
  OdString sCertSerialNum;
  OdString sComment;
  OdString sTimeServer;
};
