/*
 * Checks that what Encrypt seals comes back unchanged under the same key, and that Decrypt returns
 * false for another key and for changed, shortened or never sealed input.
 */
#include "CFxCryptLib.h"

#include <gtest/gtest.h>

namespace {
const QByteArray kKey("{6D1F4E2A-93B7-4C58-A0E1-2F7B9C3D5E81}");
}

TEST(CryptLib, RoundTripsAndRefusesWhatItDidNotMake)
{
  CFxCryptLib* lib = GetCFxCryptLib();
  for (const QByteArray& plain : {QByteArray(), QByteArray("jo"), QByteArray("Dom\xc3\xa4ne\\User"), QByteArray(300, 'x')}) {
    QByteArray sealed, opened;
    ASSERT_TRUE(lib->Encrypt(plain, kKey, sealed));
    // Holds for the empty text too, so sealing nothing still gives some bytes.
    EXPECT_NE(sealed, plain);
    ASSERT_TRUE(lib->Decrypt(sealed, kKey, opened));
    EXPECT_EQ(opened, plain);
  }

  QByteArray sealed, opened;
  ASSERT_TRUE(lib->Encrypt("proxyuser", kKey, sealed));
  QByteArray again;
  ASSERT_TRUE(lib->Encrypt("proxyuser", kKey, again));
  EXPECT_NE(sealed, again);   // a fresh nonce every time

  EXPECT_FALSE(lib->Decrypt(sealed, QByteArray("{00000000-0000-0000-0000-000000000000}"), opened));
  EXPECT_TRUE(opened.isEmpty());
  QByteArray tampered = sealed;
  // Flips a single bit and keeps the length, so the change has to be noticed from the content; the
  // next check removes one byte instead.
  tampered[14] = char(tampered[14] ^ 1);
  EXPECT_FALSE(lib->Decrypt(tampered, kKey, opened));
  EXPECT_FALSE(lib->Decrypt(sealed.left(sealed.size() - 1), kKey, opened));
  // Plain text that was never encrypted, short or long, is refused.
  EXPECT_FALSE(lib->Decrypt("plainuser", kKey, opened));
  EXPECT_FALSE(lib->Decrypt(QByteArray(64, 'u'), kKey, opened));
}
