/*
 * Encrypts and decrypts byte arrays with AES-256-GCM through the function pointers that
 * WinLibCrypto holds. Encrypt writes one block of nonce, cipher text and tag, and Decrypt cuts it
 * apart by the same two size constants, so changing either makes text already stored unreadable.
 * Both clear the output first and fill it only after the last cipher call has succeeded.
 */
#include "CFxCryptLib.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include "WinLibCrypto.h"

#include <memory>

namespace {

// AES-256 in Galois/counter mode: a 12-byte nonce before the cipher text, a 16-byte tag after.
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Hashing turns a key of any length into the 32 bytes AES-256 reads; the cipher gets a bare
// pointer and could not notice a shorter key.
QByteArray cipherKey(const QByteArray& key)
{
  return QCryptographicHash::hash(key, QCryptographicHash::Sha256);
}

const unsigned char* bytes(const QByteArray& data)
{
  return reinterpret_cast<const unsigned char*>(data.constData());
}

unsigned char* bytes(QByteArray& data)
{
  return reinterpret_cast<unsigned char*>(data.data());
}

} // namespace

bool CFxCryptLib::Encrypt(const QByteArray& plain, const QByteArray& key, QByteArray& out) const
{
  out.clear();
  const WinLibCrypto& crypto = WinLibCrypto::Get();
  if (!crypto.Loaded())
    return false;
  CipherContext ctx(crypto.EVP_CIPHER_CTX_new(), crypto.EVP_CIPHER_CTX_free);
  if (!ctx)
    return false;
  QByteArray nonce(kNonceSize, '\0');
  QRandomGenerator::system()->generate(nonce.begin(), nonce.end());
  const QByteArray k = cipherKey(key);
  QByteArray result = nonce;
  // Five plain bytes give 12 + 5 + 16 = 33; empty input gives 28, the least Decrypt accepts.
  result.resize(kNonceSize + plain.size() + kTagSize);
  int written = 0;
  int last = 0;
  // The tag exists only after the final step, so it is fetched last and lands right behind the
  // cipher text.
  if (crypto.EVP_EncryptInit_ex(ctx.get(), crypto.EVP_aes_256_gcm(), nullptr, bytes(k), bytes(nonce)) != 1
      || crypto.EVP_EncryptUpdate(ctx.get(), bytes(result) + kNonceSize, &written, bytes(plain), int(plain.size())) != 1
      || crypto.EVP_EncryptFinal_ex(ctx.get(), bytes(result) + kNonceSize + written, &last) != 1
      || crypto.EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize,
                             bytes(result) + kNonceSize + written + last) != 1)
    return false;
  out = result;
  return true;
}

bool CFxCryptLib::Decrypt(const QByteArray& encrypted, const QByteArray& key, QByteArray& out) const
{
  out.clear();
  // Also keeps textSize below from going negative.
  if (encrypted.size() < kNonceSize + kTagSize)
    return false;
  const WinLibCrypto& crypto = WinLibCrypto::Get();
  if (!crypto.Loaded())
    return false;
  CipherContext ctx(crypto.EVP_CIPHER_CTX_new(), crypto.EVP_CIPHER_CTX_free);
  if (!ctx)
    return false;
  const QByteArray k = cipherKey(key);
  const qsizetype textSize = encrypted.size() - kNonceSize - kTagSize;
  QByteArray tag = encrypted.right(kTagSize);
  QByteArray plain(textSize, '\0');
  int written = 0;
  int last = 0;
  // The tag must be set before the final step, which compares it. Until then the decrypted bytes
  // are unverified, so they stay in a local buffer.
  if (crypto.EVP_DecryptInit_ex(ctx.get(), crypto.EVP_aes_256_gcm(), nullptr, bytes(k), bytes(encrypted)) != 1
      || crypto.EVP_DecryptUpdate(ctx.get(), bytes(plain), &written, bytes(encrypted) + kNonceSize, int(textSize)) != 1
      || crypto.EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) != 1
      || crypto.EVP_DecryptFinal_ex(ctx.get(), bytes(plain) + written, &last) != 1)
    return false;
  out = plain;
  return true;
}

CFxCryptLib* GetCFxCryptLib()
{
  static CFxCryptLib lib;
  return &lib;
}
