/*
 * Applies RC4 in place through the WinLibCrypto table. All streams share one fetched cipher, while
 * each owns its context and key copy. Keying waits until apply finds m_running false, so a new
 * stream, a restart and a failed update all begin at the start of the key stream.
 */
#include "WinRc4Stream.h"

#include "WinCryptLibrary.h"

#include "WinLibCrypto.h"

#include <algorithm>
#include <climits>

namespace {
const EVP_CIPHER* rc4()
{
  // Initialised once: a failed fetch stays null and is not tried again.
  static EVP_CIPHER* cipher = WinLibCrypto::Get().Loaded()
                                  ? WinLibCrypto::Get().EVP_CIPHER_fetch(WinCryptLibrary::context(), "RC4", nullptr)
                                  : nullptr;
  return cipher;
}
} // namespace

WinRc4Stream::WinRc4Stream(const std::uint8_t* key, std::size_t length)
  : m_ctx(WinLibCrypto::Get().Loaded() ? WinLibCrypto::Get().EVP_CIPHER_CTX_new() : nullptr)
{
  if (key && length >= 1 && length <= 256)
    m_key.assign(key, key + length);
}

WinRc4Stream::~WinRc4Stream()
{
  if (m_ctx)
    WinLibCrypto::Get().EVP_CIPHER_CTX_free(m_ctx);
  std::fill(m_key.begin(), m_key.end(), std::uint8_t(0));
}

bool WinRc4Stream::isAvailable()
{
  return rc4() != nullptr;
}

bool WinRc4Stream::apply(std::uint8_t* data, std::size_t length)
{
  if (!m_ctx || m_key.empty() || !rc4() || (length && !data))
    return false;
  if (!m_running)
  {
    // The key length must be set after the cipher is chosen and before the key is given; -1 then
    // keeps the direction.
    if (WinLibCrypto::Get().EVP_CipherInit_ex2(m_ctx, rc4(), nullptr, nullptr, 1, nullptr) != 1
        || WinLibCrypto::Get().EVP_CIPHER_CTX_set_key_length(m_ctx, int(m_key.size())) != 1
        || WinLibCrypto::Get().EVP_CipherInit_ex2(m_ctx, nullptr, m_key.data(), nullptr, -1, nullptr) != 1)
      return false;
    m_running = true;
  }
  std::size_t done = 0;
  while (done < length)
  {
    const int chunk = int(std::min<std::size_t>(length - done, INT_MAX / 2));
    int written = 0;
    if (WinLibCrypto::Get().EVP_CipherUpdate(m_ctx, data + done, &written, data + done, chunk) != 1 || written != chunk)
    {
      // Chunks already processed stay changed.
      m_running = false;
      return false;
    }
    done += std::size_t(chunk);
  }
  return true;
}
