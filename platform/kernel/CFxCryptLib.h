#pragma once
// CFxCryptLib: the kernel's keyed symmetric cipher for small secrets kept in the program's own
// files (a proxy user name, for one). Encrypted text carries a random nonce and an
// authentication tag, so decrypting with another key, or text that was never encrypted,
// fails instead of giving garbage.
#include <QByteArray>

class CFxCryptLib
{
public:
  // Encrypts plain under key into out; false (out empty) when the cipher fails.
  bool Encrypt(const QByteArray& plain, const QByteArray& key, QByteArray& out) const;
  // Decrypts what Encrypt made under the same key; false (out empty) for anything else.
  bool Decrypt(const QByteArray& encrypted, const QByteArray& key, QByteArray& out) const;
};

// The kernel's one cipher object.
CFxCryptLib* GetCFxCryptLib();
