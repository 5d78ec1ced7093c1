#pragma once
// WinCryptLibrary: the OpenSSL library context the cryptography stand-in works in, with the
// default provider (MD5) and the legacy one (RC4), made once for the process.
typedef struct ossl_lib_ctx_st OSSL_LIB_CTX;

class WinCryptLibrary
{
public:
  // The context; null when OpenSSL could not make one.
  static OSSL_LIB_CTX* context();
};
