// The cryptography stand-in: MD5 and RC4 against their published test vectors, keys derived
// from a hash value, the key stream started again after a final call, and what it refuses.
#include <gtest/gtest.h>

#include "WinCrypt.h"
#include "WinRc4Stream.h"

#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> fromHex(const std::string& hex)
{
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(std::uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

std::vector<std::uint8_t> bytesOf(const std::string& text)
{
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

// A verify context of the given provider, released at the end of the scope.
struct Context
{
  HCRYPTPROV prov = 0;
  Context(const char16_t* name, DWORD type)
  {
    EXPECT_TRUE(CryptAcquireContextW(&prov, nullptr, name, type, CRYPT_VERIFYCONTEXT)) << std::hex
                                                                                      << WinCryptLastError();
  }
  ~Context()
  {
    if (prov)
      CryptReleaseContext(prov, 0);
  }
};

std::vector<std::uint8_t> md5Of(HCRYPTPROV prov, const std::vector<std::string>& pieces)
{
  HCRYPTHASH hash = 0;
  EXPECT_TRUE(CryptCreateHash(prov, CALG_MD5, 0, 0, &hash));
  for (const std::string& piece : pieces)
    EXPECT_TRUE(CryptHashData(hash, reinterpret_cast<const BYTE*>(piece.data()), DWORD(piece.size()), 0));
  DWORD size = 0;
  EXPECT_TRUE(CryptGetHashParam(hash, HP_HASHVAL, nullptr, &size, 0));
  std::vector<std::uint8_t> value(size);
  EXPECT_TRUE(CryptGetHashParam(hash, HP_HASHVAL, value.data(), &size, 0));
  CryptDestroyHash(hash);
  return value;
}

} // namespace

// RFC 1321, appendix A.5; the last rows also hashed in pieces.
TEST(WinCrypt, Md5MatchesThePublishedVectors)
{
  Context context(nullptr, PROV_RSA_FULL);
  const struct { std::vector<std::string> pieces; const char* digest; } cases[] = {
    { {}, "d41d8cd98f00b204e9800998ecf8427e" },
    { { "a" }, "0cc175b9c0f1b6a831c399e269772661" },
    { { "abc" }, "900150983cd24fb0d6963f7d28e17f72" },
    { { "message digest" }, "f96b697d7cb7938d525a2f31aaf161d0" },
    { { "abcdefghijklm", "", "nopqrstuvwxyz" }, "c3fcd3d76192e4007dfb496cca67e13b" },
    { { "1234567890123456789012345678901234567890", "1234567890123456789012345678901234567890" },
      "57edf4a22be3c955ac49da2e2107b67a" },
  };
  for (const auto& c : cases)
    EXPECT_EQ(md5Of(context.prov, c.pieces), fromHex(c.digest)) << c.digest;
}

// RFC 6229 (first 16 bytes of the key stream for a 40-bit and a 128-bit key) and the classic
// plaintext vectors.
TEST(WinCrypt, Rc4MatchesThePublishedVectors)
{
  const struct { std::vector<std::uint8_t> key; std::vector<std::uint8_t> plain; const char* cipher; } cases[] = {
    { fromHex("0102030405"), std::vector<std::uint8_t>(16), "b2396305f03dc027ccc3524a0a1118a8" },
    { fromHex("0102030405060708090a0b0c0d0e0f10"), std::vector<std::uint8_t>(16),
      "9ac7cc9a609d1ef7b2932899cde41b97" },
    { bytesOf("Key"), bytesOf("Plaintext"), "bbf316e8d940af0ad3" },
    { bytesOf("Wiki"), bytesOf("pedia"), "1021bf0420" },
    { bytesOf("Secret"), bytesOf("Attack at dawn"), "45a01f645fc35b383552544b9bf5" },
  };
  ASSERT_TRUE(WinRc4Stream::isAvailable());
  for (const auto& c : cases)
  {
    WinRc4Stream stream(c.key.data(), c.key.size());
    std::vector<std::uint8_t> data = c.plain;
    ASSERT_TRUE(stream.apply(data.data(), data.size()));
    EXPECT_EQ(data, fromHex(c.cipher)) << c.cipher;
  }

  // The stream goes on across calls until it is started again.
  const std::vector<std::uint8_t> key = fromHex("0102030405");
  WinRc4Stream stream(key.data(), key.size());
  std::vector<std::uint8_t> first(7), second(9);
  ASSERT_TRUE(stream.apply(first.data(), first.size()));
  ASSERT_TRUE(stream.apply(second.data(), second.size()));
  first.insert(first.end(), second.begin(), second.end());
  EXPECT_EQ(first, fromHex("b2396305f03dc027ccc3524a0a1118a8"));
  stream.restart();
  std::vector<std::uint8_t> again(5);
  ASSERT_TRUE(stream.apply(again.data(), again.size()));
  EXPECT_EQ(again, fromHex("b2396305f0"));

  WinRc4Stream noKey(nullptr, 0);
  std::uint8_t byte = 7;
  EXPECT_FALSE(noKey.apply(&byte, 1));
  EXPECT_EQ(byte, 7);
}

// A key derived from MD5("abc") is the hash value's first bytes; a final call starts the key
// stream again, a call that is not final goes on with it.
TEST(WinCrypt, DerivedKeyIsTheHashValuesFirstBytes)
{
  Context context(MS_ENHANCED_PROV_W, PROV_RSA_FULL);
  const std::vector<std::uint8_t> digest = fromHex("900150983cd24fb0d6963f7d28e17f72");
  for (DWORD bits : { 40u, 128u })
  {
    HCRYPTHASH hash = 0;
    ASSERT_TRUE(CryptCreateHash(context.prov, CALG_MD5, 0, 0, &hash));
    ASSERT_TRUE(CryptHashData(hash, reinterpret_cast<const BYTE*>("abc"), 3, 0));
    HCRYPTKEY key = 0;
    ASSERT_TRUE(CryptDeriveKey(context.prov, CALG_RC4, hash, (bits << 16) | CRYPT_NO_SALT, &key));
    // The hash value is fixed now.
    EXPECT_FALSE(CryptHashData(hash, reinterpret_cast<const BYTE*>("d"), 1, 0));
    EXPECT_EQ(WinCryptLastError(), NTE_BAD_HASH_STATE);

    std::vector<std::uint8_t> expected(32);
    WinRc4Stream reference(digest.data(), bits / 8);
    ASSERT_TRUE(reference.apply(expected.data(), expected.size()));

    std::vector<std::uint8_t> data(16);
    DWORD length = 16;
    ASSERT_TRUE(CryptEncrypt(key, 0, FALSE, 0, data.data(), &length, 16));
    EXPECT_EQ(data, std::vector<std::uint8_t>(expected.begin(), expected.begin() + 16));
    std::fill(data.begin(), data.end(), 0);
    ASSERT_TRUE(CryptEncrypt(key, 0, TRUE, 0, data.data(), &length, 16));
    EXPECT_EQ(data, std::vector<std::uint8_t>(expected.begin() + 16, expected.end()));
    std::fill(data.begin(), data.end(), 0);
    ASSERT_TRUE(CryptDecrypt(key, 0, TRUE, 0, data.data(), &length));
    EXPECT_EQ(data, std::vector<std::uint8_t>(expected.begin(), expected.begin() + 16));

    EXPECT_TRUE(CryptDestroyKey(key));
    EXPECT_TRUE(CryptDestroyHash(hash));
    // A handle that is gone is refused, not followed.
    EXPECT_FALSE(CryptEncrypt(key, 0, TRUE, 0, data.data(), &length, 16));
    EXPECT_EQ(WinCryptLastError(), NTE_BAD_KEY);
    EXPECT_FALSE(CryptDestroyHash(hash));
  }
}

TEST(WinCrypt, ProvidersAreFoundByNameAndTypeOrRefused)
{
  const struct { const char16_t* name; DWORD type; const char16_t* container; DWORD flags; DWORD error; } cases[] = {
    { MS_DEF_PROV_W, PROV_RSA_FULL, nullptr, CRYPT_VERIFYCONTEXT, 0 },
    { u"microsoft enhanced cryptographic provider v1.0", PROV_RSA_FULL, nullptr, CRYPT_VERIFYCONTEXT, 0 },
    { u"", PROV_RSA_AES, nullptr, CRYPT_VERIFYCONTEXT, 0 },
    { u"No Such Provider", PROV_RSA_FULL, nullptr, CRYPT_VERIFYCONTEXT, NTE_KEYSET_NOT_DEF },
    { MS_DEF_PROV_W, PROV_RSA_AES, nullptr, CRYPT_VERIFYCONTEXT, NTE_PROV_TYPE_NO_MATCH },
    { nullptr, 999, nullptr, CRYPT_VERIFYCONTEXT, NTE_KEYSET_NOT_DEF },
    { MS_DEF_PROV_W, PROV_RSA_FULL, u"keys", CRYPT_VERIFYCONTEXT, NTE_BAD_KEYSET_PARAM },
    { MS_DEF_PROV_W, PROV_RSA_FULL, nullptr, 0, NTE_BAD_KEYSET_PARAM },
  };
  for (const auto& c : cases)
  {
    HCRYPTPROV prov = 12345;
    const BOOL ok = CryptAcquireContextW(&prov, c.container, c.name, c.type, c.flags);
    EXPECT_EQ(ok != FALSE, c.error == 0) << c.type;
    EXPECT_EQ(WinCryptLastError(), c.error) << c.type;
    if (ok)
      EXPECT_TRUE(CryptReleaseContext(prov, 0));
    else
      EXPECT_EQ(prov, 0u);
  }
}

// Algorithms and key lengths the providers do not offer are refused, with no key made.
TEST(WinCrypt, UnofferedAlgorithmsAndKeyLengthsAreRefused)
{
  Context base(MS_DEF_PROV_W, PROV_RSA_FULL);
  HCRYPTHASH sha = 0;
  EXPECT_FALSE(CryptCreateHash(base.prov, 0x8004 /* SHA-1 */, 0, 0, &sha));
  EXPECT_EQ(WinCryptLastError(), NTE_BAD_ALGID);

  HCRYPTHASH hash = 0;
  ASSERT_TRUE(CryptCreateHash(base.prov, CALG_MD5, 0, 0, &hash));
  const struct { ALG_ID alg; DWORD flags; DWORD error; } cases[] = {
    { 0x6603 /* triple DES */, (128u << 16) | CRYPT_NO_SALT, NTE_BAD_ALGID },
    { CALG_RC4, (64u << 16) | CRYPT_NO_SALT, NTE_BAD_FLAGS },  // above the base provider's 56
    { CALG_RC4, (32u << 16) | CRYPT_NO_SALT, NTE_BAD_FLAGS },  // below 40
    { CALG_RC4, (44u << 16) | CRYPT_NO_SALT, NTE_BAD_FLAGS },  // not whole bytes
    { CALG_RC4, 40u << 16, NTE_BAD_FLAGS },                    // salted 40-bit key
    { CALG_RC4, (56u << 16) | CRYPT_NO_SALT, 0 },
    { CALG_RC4, CRYPT_NO_SALT, 0 },                            // the provider's default, 40
  };
  for (const auto& c : cases)
  {
    HCRYPTKEY key = 99;
    const BOOL ok = CryptDeriveKey(base.prov, c.alg, hash, c.flags, &key);
    EXPECT_EQ(ok != FALSE, c.error == 0) << std::hex << c.flags;
    EXPECT_EQ(WinCryptLastError(), c.error) << std::hex << c.flags;
    if (ok)
      EXPECT_TRUE(CryptDestroyKey(key));
    else
      EXPECT_EQ(key, 0u);
  }
  CryptDestroyHash(hash);
}
