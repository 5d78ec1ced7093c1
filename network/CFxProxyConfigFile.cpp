#include "CFxProxyConfigFile.h"

#include "CFxBoundedFile.h"
#include "CFxCryptLib.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QFile>
#include <QSaveFile>

namespace {

// Text of the first child of the first element of that name anywhere in the document;
// nothing when there is no such element or it is empty.
std::optional<QString> ReadElementText(const QDomDocument& document, const QString& name)
{
  const QDomNode child = document.elementsByTagName(name).item(0).firstChild();
  if (child.isNull())
    return std::nullopt;
  return child.nodeValue();
}

QString decryptedOrPlain(const QString& text)
{
  const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  QByteArray plain;
  if (text.isEmpty() || !decoded || !GetCFxCryptLib()->Decrypt(*decoded, CFxProxyConfigFile::ProxyKey(), plain))
    return text;
  const qsizetype end = plain.indexOf('\0');
  return QString::fromUtf8(end < 0 ? plain : plain.left(end));
}

} // namespace

QByteArray CFxProxyConfigFile::ProxyKey()
{
  return QByteArrayLiteral("{3F0C8A61-5B2E-4D97-8E14-C6A9D20B7F53}");
}

bool CFxProxyConfigFile::Read(const QString& path, QNetworkProxy& proxy, QString* damage)
{
  if (damage)
    damage->clear();
  if (!QFileInfo::exists(path))
    return false;
  QByteArray bytes;
  QString error;
  QDomDocument document;
  if (CFxBoundedFile::Read(path, kMaxFileSize, bytes, &error) && CFxBoundedFile::CheckXml(bytes, path, 16, &error)) {
    QString message;
    int line = 0, column = 0;
    if (!document.setContent(bytes, false, &message, &line, &column))
      error = CFxBoundedFile::XmlError(message, line, column, path);
  }
  proxy = QNetworkProxy(QNetworkProxy::NoProxy, QString(), 0, QString(), QString());
  if (!error.isEmpty()) {
    // Not a proxy file this program can read: kept aside under a name of its own, so the file
    // written at the end of the run replaces nothing the user had.
    QString kept = path + QStringLiteral(".bad");
    for (int n = 2; QFileInfo::exists(kept) || QFileInfo(kept).isSymLink(); ++n)
      kept = path + QStringLiteral(".%1.bad").arg(n);
    const bool moved = QFileInfo(path).isFile() && QFile::rename(path, kept);
    if (damage)
      *damage = moved ? QCoreApplication::translate("CFxProxyConfigFile",
                                                    "The proxy settings could not be read (%1); no proxy is used. The file is kept as %2.")
                            .arg(error, QDir::toNativeSeparators(kept))
                      : QCoreApplication::translate("CFxProxyConfigFile", "The proxy settings could not be read (%1); no proxy is used.")
                            .arg(error);
    return true;
  }

  if (const auto type = ReadElementText(document, QStringLiteral("type"))) {
    bool ok = false;
    const int value = type->trimmed().toInt(&ok);
    if (ok && value >= QNetworkProxy::DefaultProxy && value <= QNetworkProxy::FtpCachingProxy)
      proxy.setType(QNetworkProxy::ProxyType(value));
  }
  if (const auto host = ReadElementText(document, QStringLiteral("host")))
    proxy.setHostName(*host);
  if (const auto port = ReadElementText(document, QStringLiteral("port"))) {
    bool ok = false;
    const uint value = port->trimmed().toUInt(&ok);
    if (ok && value <= 65535)
      proxy.setPort(quint16(value));
  }
  if (const auto user = ReadElementText(document, QStringLiteral("user")))
    proxy.setUser(decryptedOrPlain(*user));
  if (const auto password = ReadElementText(document, QStringLiteral("password")))
    proxy.setPassword(decryptedOrPlain(*password));
  return true;
}

namespace {

// The user as the proxy file keeps it: the cipher text of a given one; an empty one stays empty
// (nothing to hide), so that a file without a user is read back at the next start without
// loading the cipher library.
bool encrypted(const QString& text, QByteArray& out)
{
  out.clear();
  return text.isEmpty() || GetCFxCryptLib()->Encrypt(text.toUtf8(), CFxProxyConfigFile::ProxyKey(), out);
}

} // namespace

bool CFxProxyConfigFile::Write(const QString& path, const QNetworkProxy& proxy)
{
  // The password is never written: one typed into the proxy prompt lasts until the program ends.
  QByteArray user;
  if (!encrypted(proxy.user(), user))
    return false;
  QString text;
  text += QStringLiteral("<proxy_config>\n");
  text += QStringLiteral("  <!-- type = 0 - Proxy is determined based on the application proxy set using setApplicationProxy() -->\n");
  text += QStringLiteral("  <!-- type = 1 - Socks5 proxying is used -->\n");
  text += QStringLiteral("  <!-- type = 2 - No proxying is used -->\n");
  text += QStringLiteral("  <!-- type = 3 - HTTP transparent proxying is used -->\n");
  text += QStringLiteral("  <!-- type = 4 - Proxying for HTTP requests only -->\n");
  text += QStringLiteral("  <!-- type = 5 - Proxying for FTP requests only -->\n");
  text += QStringLiteral("  <type>%1</type>\n").arg(int(proxy.type()));
  text += QStringLiteral("  <host>%1</host>\n").arg(proxy.hostName().toHtmlEscaped());
  text += QStringLiteral("  <port>%1</port>\n").arg(uint(proxy.port()));
  text += QStringLiteral("  <user>%1</user>\n").arg(QString::fromLatin1(user.toBase64()));
  text += QStringLiteral("  <password></password>\n");
  text += QStringLiteral("</proxy_config>\n");

  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
    return false;
  const QByteArray bytes = text.toUtf8();
  if (file.write(bytes) != bytes.size())
    return false;
  return file.commit();
}
