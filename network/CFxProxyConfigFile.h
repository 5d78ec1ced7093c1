#pragma once
// CFxProxyConfigFile: the file "ProxyServerConfig.xml" that keeps the proxy (type, host, port
// user and password) from one run to the next. The user is kept encrypted under the program's
// proxy key; the password is always written empty. Reading is lenient: elements are found by
// name anywhere, and a user or password that does not decrypt is taken as plain text.
#include <QNetworkProxy>
#include <QString>

class CFxProxyConfigFile
{
public:
  // Largest file read; anything bigger is no proxy file of this program.
  static constexpr qint64 kMaxFileSize = 64 * 1024;

  // False when there is no file (the proxy is unchanged). Otherwise the proxy holds what the
  // file gives, starting from "no proxy", empty host, port 0. A file that cannot be read (not
  // a regular file, too large, not XML) gives "no proxy" and is renamed to a ".bad" name of its
  // own; damage then says so, for the user.
  static bool Read(const QString& path, QNetworkProxy& proxy, QString* damage = nullptr);
  // Writes the proxy through a temporary file; false (the old file unchanged) on failure.
  static bool Write(const QString& path, const QNetworkProxy& proxy);
  // The key the user name is encrypted under.
  static QByteArray ProxyKey();
};
