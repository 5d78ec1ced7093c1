#include "WinCryptLibrary.h"

#include <openssl/crypto.h>
#include <openssl/provider.h>

OSSL_LIB_CTX* WinCryptLibrary::context()
{
  static OSSL_LIB_CTX* context = [] {
    OSSL_LIB_CTX* c = OSSL_LIB_CTX_new();
    if (c)
    {
      OSSL_PROVIDER_load(c, "default");
      OSSL_PROVIDER_load(c, "legacy");
    }
    return c;
  }();
  return context;
}
