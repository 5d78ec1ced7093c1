#pragma once
// WinLibCrypto: the functions of OpenSSL's libcrypto that the platform libraries call, found in
// the library the first time one is needed rather than bound when the program starts: mapping
// and binding libcrypto was a noticeable part of every start, which uses no cipher at all. When
// the library cannot be loaded (or lacks a function) every function is null and Loaded() is
// false: callers report the failure as they report a failed call. Header only, so that the
// kernel's cipher uses the same table without linking this library.
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <dlfcn.h>

// The functions, one row each: the table's members and their look-up are made from it.
#define VX_LIBCRYPTO_FUNCTIONS(X)                                                                 \
  X(EVP_CIPHER_CTX_new) X(EVP_CIPHER_CTX_free) X(EVP_CIPHER_CTX_ctrl)                          \
  X(EVP_CIPHER_CTX_set_key_length) X(EVP_CIPHER_fetch) X(EVP_CipherInit_ex2) X(EVP_CipherUpdate) \
  X(EVP_EncryptInit_ex) X(EVP_EncryptUpdate) X(EVP_EncryptFinal_ex)                             \
  X(EVP_DecryptInit_ex) X(EVP_DecryptUpdate) X(EVP_DecryptFinal_ex) X(EVP_aes_256_gcm)          \
  X(EVP_MD_CTX_new) X(EVP_MD_CTX_free) X(EVP_MD_fetch) X(EVP_DigestInit_ex2)                    \
  X(EVP_DigestUpdate) X(EVP_DigestFinal_ex) X(OSSL_LIB_CTX_new) X(OSSL_PROVIDER_load)

struct WinLibCrypto
{
#define VX_LIBCRYPTO_MEMBER(name) decltype(&::name) name = nullptr;
  VX_LIBCRYPTO_FUNCTIONS(VX_LIBCRYPTO_MEMBER)
#undef VX_LIBCRYPTO_MEMBER

  bool Loaded() const { return m_loaded; }

  // The table, loaded at the first call (any thread); the library stays loaded.
  static const WinLibCrypto& Get()
  {
    static const WinLibCrypto table = Load();
    return table;
  }

private:
  bool m_loaded = false;

  static WinLibCrypto Load()
  {
    WinLibCrypto table;
    void* library = dlopen(VX_LIBCRYPTO_SONAME, RTLD_LAZY | RTLD_LOCAL);
    if (!library)
      return table;
    bool all = true;
#define VX_LIBCRYPTO_FIND(name)                                                                   \
  table.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name));                      \
  all = all && table.name;
    VX_LIBCRYPTO_FUNCTIONS(VX_LIBCRYPTO_FIND)
#undef VX_LIBCRYPTO_FIND
    if (!all)
      return WinLibCrypto(); // a library without every function is not used at all
    table.m_loaded = true;
    return table;
  }
};
