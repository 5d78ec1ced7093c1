#pragma once
// WinRc4Stream: the RC4 key stream of one key over OpenSSL's libcrypto, applied in place.
// RC4 lives in OpenSSL's legacy provider; it is loaded into a library context of this class's
// own, so the process-wide OpenSSL configuration stays as it is.
#include <cstddef>
#include <cstdint>
#include <vector>

typedef struct evp_cipher_ctx_st EVP_CIPHER_CTX;

class WinRc4Stream
{
public:
  // A key of 1 to 256 bytes; any other length leaves the stream unusable (apply answers false).
  explicit WinRc4Stream(const std::uint8_t* key, std::size_t length);
  ~WinRc4Stream();
  WinRc4Stream(const WinRc4Stream&) = delete;
  WinRc4Stream& operator=(const WinRc4Stream&) = delete;

  // Whether libcrypto offers RC4 here (the legacy provider could be loaded).
  static bool isAvailable();

  // XORs the next bytes of the key stream into the data; false when the cipher failed.
  bool apply(std::uint8_t* data, std::size_t length);
  // The next apply starts the key stream again from its beginning.
  void restart() { m_running = false; }

private:
  std::vector<std::uint8_t> m_key;
  EVP_CIPHER_CTX* m_ctx = nullptr;
  bool m_running = false;
};
