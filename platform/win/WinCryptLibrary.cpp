/*
 * Builds the shared context on first use, guarded by C++'s one-time static initialisation; a null
 * result is kept too.
 */
#include "WinCryptLibrary.h"

#include "WinLibCrypto.h"

OSSL_LIB_CTX* WinCryptLibrary::context()
{
  static OSSL_LIB_CTX* context = [] {
    const WinLibCrypto& crypto = WinLibCrypto::Get();
    OSSL_LIB_CTX* c = crypto.Loaded() ? crypto.OSSL_LIB_CTX_new() : nullptr;
    if (c)
    {
      // Loading any provider explicitly turns off OpenSSL's automatic default, so it is named
      // beside the legacy one.
      crypto.OSSL_PROVIDER_load(c, "default");
      crypto.OSSL_PROVIDER_load(c, "legacy");
    }
    return c;
  }();
  return context;
}
