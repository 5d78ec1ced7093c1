#pragma once
// CFxProxyConfigFile: the file "ProxyServerConfig.xml" that keeps the proxy (type, host, port
// and user) from one run to the next. The user is kept encrypted under the program's proxy
// key; the password is never written. Reading is lenient: elements are found by name anywhere,
// and a user that does not decrypt is taken as plain text.
#include <QNetworkProxy>
#include <QString>

class CFxProxyConfigFile
{
public:
  // Largest file read; anything bigger is no proxy file of this program.
  static constexpr qint64 kMaxFileSize = 64 * 1024;

  // False when the file cannot be read (the proxy is unchanged). Otherwise the proxy holds
  // what the file gives, starting from "no proxy", empty host, port 0.
  static bool Read(const QString& path, QNetworkProxy& proxy);
  // Writes the proxy through a temporary file; false (the old file unchanged) on failure.
  static bool Write(const QString& path, const QNetworkProxy& proxy);
  // The key the user name is encrypted under.
  static QByteArray ProxyKey();
};
