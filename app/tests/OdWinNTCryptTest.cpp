// The drawing-encryption service: keys derived from the password as the engine's security
// parameters name them (checked against vectors computed apart from this code), initialize
// again releasing the first key, refusals leaving no key, and a drawing encrypted and decrypted
// through the service the engine finds under "OdCrypt".
#include <gtest/gtest.h>

#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbDatabase.h"
#include "OdDbHostAppServices.h"
#include "OdDbLine.h"
#include "OdError.h"
#include "OdMemoryStream.h"
#include "OdRxClass.h"
#include "OdRxDictionary.h"
#include "OdRxObjectImpl.h"
#include "OdStaticRxObject.h"
#include "OdWinNTCrypt.h"
#include "ServiceStartupEnvironment.h"

#include <QByteArray>

namespace {

OdSecurityParams params(const char16_t* provider, OdUInt32 type, OdUInt32 keyBits, const char16_t* password)
{
  OdSecurityParams p;
  p.nFlags = OdSecurityParams::kEncryptData;
  p.password = OdString(password);
  p.nProvType = type;
  p.provName = OdString(provider);
  p.nAlgId = CALG_RC4;
  p.nKeyLength = keyBits;
  return p;
}

QByteArray encrypted(OdWinNTCrypt& crypt, QByteArray bytes)
{
  EXPECT_TRUE(crypt.encryptData(reinterpret_cast<OdUInt8*>(bytes.data()), OdUInt32(bytes.size())));
  return bytes;
}

class WinNTCrypt : public ::testing::Test
{
protected:
  OdSmartPtr<OdWinNTCrypt> make() { return OdRxObjectImpl<OdWinNTCrypt>::createObject(); }
};

} // namespace

// Each key is the first bytes of MD5 over the password's UTF-16 code units (low byte first);
// the expected texts were computed with an independent MD5 and RC4.
TEST_F(WinNTCrypt, KeyIsDerivedFromThePasswordsUtf16Hash)
{
  const QByteArray plain("Vexil drawing");
  const struct { const char16_t* provider; OdUInt32 type; OdUInt32 bits; const char16_t* password; const char* cipher; } cases[] = {
    { MS_DEF_PROV_W, PROV_RSA_FULL, 40, u"PaSsWoRd", "919402cf1e58495567b846896a" },
    { MS_ENHANCED_PROV_W, PROV_RSA_FULL, 128, u"PaSsWoRd", "de0203dd21b634c203efd144d3" },
    // No name: the type's own provider; key length 0: the provider's default (128 bits).
    { u"", PROV_RSA_AES, 0, u"PaSsWoRd", "de0203dd21b634c203efd144d3" },
    // An empty password is hashed as no bytes and still gives a key.
    { MS_DEF_PROV_W, PROV_RSA_FULL, 40, u"", "18c641fccea471d99b0fd89110" },
    { MS_STRONG_PROV_W, PROV_RSA_FULL, 128, u"", "3309ab12d8b965566ce86661de" },
  };
  for (const auto& c : cases)
  {
    OdSmartPtr<OdWinNTCrypt> crypt = make();
    ASSERT_TRUE(crypt->initialize(params(c.provider, c.type, c.bits, c.password))) << c.cipher;
    EXPECT_TRUE(crypt->isReady());
    const QByteArray cipher = encrypted(*crypt, plain);
    EXPECT_EQ(cipher.toHex(), QByteArray(c.cipher));
    // The same instance decrypts what it encrypted: every call starts the key stream anew.
    QByteArray back = cipher;
    ASSERT_TRUE(crypt->decryptData(reinterpret_cast<OdUInt8*>(back.data()), OdUInt32(back.size())));
    EXPECT_EQ(back, plain);
  }
}

TEST_F(WinNTCrypt, InitializeAgainReplacesTheKeyAndAFailureLeavesNone)
{
  OdSmartPtr<OdWinNTCrypt> crypt = make();
  const QByteArray plain("Vexil drawing");
  ASSERT_TRUE(crypt->initialize(params(MS_DEF_PROV_W, PROV_RSA_FULL, 40, u"")));
  ASSERT_TRUE(crypt->initialize(params(MS_DEF_PROV_W, PROV_RSA_FULL, 40, u"PaSsWoRd")));
  EXPECT_EQ(encrypted(*crypt, plain).toHex(), QByteArray("919402cf1e58495567b846896a"));

  // Each refusal: false, nothing held, and the bytes are left as they were.
  const OdSecurityParams refused[] = {
    params(u"No Such Provider", PROV_RSA_FULL, 40, u"PaSsWoRd"),
    params(MS_DEF_PROV_W, PROV_RSA_FULL, 128, u"PaSsWoRd"),       // beyond the base provider
    params(MS_DEF_PROV_W, PROV_RSA_FULL, 0x10000 + 40, u"PaSsWoRd"), // would wrap to 40 bits
    params(MS_DEF_PROV_W, PROV_RSA_FULL, 0xFFFFFFFFu, u"PaSsWoRd"),
    params(MS_DEF_PROV_W, PROV_RSA_FULL, 41, u"PaSsWoRd"),        // no whole byte
    [] { OdSecurityParams p = params(MS_ENHANCED_PROV_W, PROV_RSA_FULL, 128, u"x"); p.nAlgId = 0x6603; return p; }(),
    OdSecurityParams(),
  };
  for (const OdSecurityParams& p : refused)
  {
    EXPECT_FALSE(crypt->initialize(p));
    EXPECT_FALSE(crypt->isReady());
    QByteArray bytes = plain;
    EXPECT_FALSE(crypt->encryptData(reinterpret_cast<OdUInt8*>(bytes.data()), OdUInt32(bytes.size())));
    EXPECT_FALSE(crypt->decryptData(reinterpret_cast<OdUInt8*>(bytes.data()), OdUInt32(bytes.size())));
    EXPECT_EQ(bytes, plain);
  }
}

// A drawing written, encrypted by one service instance with a mixed-case password and
// decrypted by another reads back the same; the password in other letter case gives bytes the
// engine refuses to read as a drawing, with its error.
TEST_F(WinNTCrypt, EncryptedDrawingRoundTripsOnlyWithItsOwnPassword)
{
  ServiceStartupEnvironment environment;
  RegisterCryptService();
  OdRxClass* service = OdRxClass::cast(odrxServiceDictionary()->getAt(ODCRYPT_SERVICE_NAME).get()).get();
  ASSERT_NE(service, nullptr);
  auto serviceInstance = [&] { return OdCrypt::cast(service->create().get()); };

  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->initialize();
  {
    OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(1, 2, 0));
    line->setEndPoint(OdGePoint3d(30.5, -4, 0));
    ms->appendOdDbEntity(line);
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setCenter(OdGePoint3d(5, 5, 0));
    circle->setRadius(2.25);
    ms->appendOdDbEntity(circle);
  }
  OdMemoryStreamPtr written = OdMemoryStream::createNew();
  db->writeFile(written.get(), OdDb::kDxf, OdDb::vAC24);
  const QByteArray plain = written->data();
  ASSERT_GT(plain.size(), 1000);

  const OdSecurityParams own = params(MS_ENHANCED_PROV_W, PROV_RSA_FULL, 128, u"Dr4wInG-Pass");
  QByteArray sealed = plain;
  {
    OdCryptPtr crypt = serviceInstance();
    ASSERT_TRUE(crypt->initialize(own));
    ASSERT_TRUE(crypt->encryptData(reinterpret_cast<OdUInt8*>(sealed.data()), OdUInt32(sealed.size())));
  }
  EXPECT_EQ(sealed.size(), plain.size());
  EXPECT_NE(sealed, plain);
  EXPECT_FALSE(sealed.contains("SECTION"));

  auto decrypt = [&](const char16_t* password) {
    OdCryptPtr crypt = serviceInstance();
    OdSecurityParams p = own;
    p.password = OdString(password);
    EXPECT_TRUE(crypt->initialize(p));
    QByteArray bytes = sealed;
    EXPECT_TRUE(crypt->decryptData(reinterpret_cast<OdUInt8*>(bytes.data()), OdUInt32(bytes.size())));
    return bytes;
  };

  OdStaticRxObject<OdDbHostAppServices2> host;
  const QByteArray opened = decrypt(u"Dr4wInG-Pass");
  EXPECT_EQ(opened, plain);
  OdMemoryStreamPtr stream = OdMemoryStream::createNew(opened);
  OdDbDatabasePtr back = host.readFile(stream.get());
  ASSERT_FALSE(back.isNull());
  OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(back->getModelSpaceId().openObject());
  int lines = 0, circles = 0;
  for (OdDbBlockTableRecordIteratorPtr it = ms->newIterator(); !it->done(); it->step())
  {
    OdDbEntityPtr entity = it->entity();
    if (OdDbLinePtr line = OdDbLine::cast(entity.get()); !line.isNull())
    {
      ++lines;
      EXPECT_EQ(line->startPoint(), OdGePoint3d(1, 2, 0));
      EXPECT_EQ(line->endPoint(), OdGePoint3d(30.5, -4, 0));
    }
    else if (OdDbCirclePtr circle = OdDbCircle::cast(entity.get()); !circle.isNull())
    {
      ++circles;
      EXPECT_EQ(circle->center(), OdGePoint3d(5, 5, 0));
      EXPECT_EQ(circle->radius(), 2.25);
    }
  }
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(circles, 1);

  // Passwords are case-sensitive: the other case decrypts to bytes that are no drawing.
  const QByteArray wrong = decrypt(u"dr4wing-pass");
  EXPECT_NE(wrong, plain);
  OdMemoryStreamPtr wrongStream = OdMemoryStream::createNew(wrong);
  EXPECT_THROW(host.readFile(wrongStream.get()), OdError);

  UnregisterCryptService();
}
