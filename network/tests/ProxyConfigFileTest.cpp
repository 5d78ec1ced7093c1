/*
 * Checks the proxy file from its exact lines up to the manager that loads and saves it. Write
 * turns a QNetworkProxy into XML with the user encrypted and the password left out, and Read fills
 * a proxy from the elements it can use, so most tests write a file, read it back and compare. The
 * last test goes through CFxNetworkAccessManagerImpl, whose SetProxy also changes Qt's application
 * proxy; that setting is shared by the whole process and has to be put back.
 */
#include "CFxCryptLib.h"
#include "CFxNetworkAccessManagerImpl.h"
#include "CFxProxyConfigFile.h"
#include "NetworkTestServices.h"

#include <QDomDocument>
#include <QFile>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ProxyFile : public ::testing::Test
{
protected:
  QTemporaryDir dir;
  // Only a name in the empty folder; no file exists until a test writes one.
  QString path = dir.filePath(QStringLiteral("ProxyServerConfig.xml"));
};

} // namespace

TEST_F(ProxyFile, WritesThirteenLinesWithEscapedHostAndEncryptedUser)
{
  // The host holds characters that are special in XML, which would make the file unreadable if
  // they were written as they are.
  const QNetworkProxy proxy(QNetworkProxy::HttpProxy, QStringLiteral("proxy&<x>.example"), 3128,
                            QStringLiteral("jo"), QStringLiteral("secret"));
  ASSERT_TRUE(CFxProxyConfigFile::Write(path, proxy));
  const QList<QByteArray> lines = nettest::readAll(path).split('\n');
  ASSERT_EQ(lines.size(), 14);   // 13 lines, each ended by a line break
  EXPECT_EQ(lines[0], "<proxy_config>");
  EXPECT_EQ(lines[1], "  <!-- type = 0 - Proxy is determined based on the application proxy set using setApplicationProxy() -->");
  EXPECT_EQ(lines[6], "  <!-- type = 5 - Proxying for FTP requests only -->");
  // The number of the QNetworkProxy type, here 3 for HttpProxy.
  EXPECT_EQ(lines[7], "  <type>3</type>");
  EXPECT_EQ(lines[8], "  <host>proxy&amp;&lt;x&gt;.example</host>");
  EXPECT_EQ(lines[9], "  <port>3128</port>");
  EXPECT_TRUE(lines[10].startsWith("  <user>") && lines[10].endsWith("</user>"));
  EXPECT_EQ(lines[11], "  <password></password>");
  EXPECT_EQ(lines[12], "</proxy_config>");
  EXPECT_EQ(lines[13], "");

  // The user is the cipher text of the name in Base64, not the name.
  const QByteArray base64 = lines[10].mid(8, lines[10].size() - 8 - 7);
  QByteArray user;
  // Decrypting with the same key proves that the user can be got back, which a test for a mere
  // difference from the name would not.
  ASSERT_TRUE(GetCFxCryptLib()->Decrypt(QByteArray::fromBase64(base64), CFxProxyConfigFile::ProxyKey(), user));
  EXPECT_EQ(user, "jo");
  QDomDocument document;
  EXPECT_TRUE(bool(document.setContent(nettest::readAll(path))));

  QNetworkProxy back;
  ASSERT_TRUE(CFxProxyConfigFile::Read(path, back));
  EXPECT_EQ(back.type(), QNetworkProxy::HttpProxy);
  EXPECT_EQ(back.hostName(), proxy.hostName());
  EXPECT_EQ(back.port(), 3128);
  EXPECT_EQ(back.user(), QStringLiteral("jo"));
  EXPECT_EQ(back.password(), QString());   // a password lasts until the program ends
}

// Only a given user is encrypted: an empty one is written empty, so that reading the file back
// needs no cipher. The password is never written.
TEST_F(ProxyFile, WritesAnEmptyUserEmptyAndNoPassword)
{
  struct Case
  {
    const char* user;
    const char* password;
  } const cases[] = { { "", "" }, { "jo", "" }, { "", "secret" } };
  for (const Case& c : cases) {
    const QNetworkProxy proxy(QNetworkProxy::HttpProxy, QStringLiteral("h"), 80, QString::fromLatin1(c.user),
                              QString::fromLatin1(c.password));
    ASSERT_TRUE(CFxProxyConfigFile::Write(path, proxy));
    const QList<QByteArray> lines = nettest::readAll(path).split('\n');
    ASSERT_EQ(lines.size(), 14);
    // Compares two truth values: the line must be the empty element exactly when the user is
    // empty, so "jo" in plain or lost form is not accepted as empty.
    EXPECT_EQ(lines[10] == "  <user></user>", !*c.user) << c.user;
    EXPECT_EQ(lines[11], "  <password></password>") << c.password;
    QNetworkProxy back;
    ASSERT_TRUE(CFxProxyConfigFile::Read(path, back));
    EXPECT_EQ(back.user(), QString::fromLatin1(c.user));
    // Holds for the third case too, where a password was given to Write.
    EXPECT_EQ(back.password(), QString());
  }
}

TEST_F(ProxyFile, ReadsLeniently)
{
  struct Case
  {
    const char* text;
    QNetworkProxy::ProxyType type;
    const char* host;
    int port;
    const char* user;
    const char* password;
  };
  // Elements count at any depth and in any order. A type of 9 lies beyond the known ones and a
  // port of 70000 beyond the highest possible, 65535, so both are ignored, while blanks around a
  // number do no harm: " 4 " is read as 4.
  const Case cases[] = {
      // Hand-written plain user and password, elements nested and out of order.
      {"<x><a><password>pw</password></a><port>8080</port><user>plain</user><b><host>h</host></b><type>1</type></x>",
       QNetworkProxy::Socks5Proxy, "h", 8080, "plain", "pw"},
      // Not XML at all: no proxy, empty host, port 0.
      {"<proxy_config><host>a&b</host>", QNetworkProxy::NoProxy, "", 0, "", ""},
      // Empty or bad values keep the starting values.
      {"<p><type>x</type><host></host><port>-1</port><user/></p>", QNetworkProxy::NoProxy, "", 0, "", ""},
      {"<p><type>9</type><port>70000</port></p>", QNetworkProxy::NoProxy, "", 0, "", ""},
      {"<p><type> 4 </type><port>1</port></p>", QNetworkProxy::HttpCachingProxy, "", 1, "", ""},
  };
  for (const Case& c : cases) {
    nettest::writeAll(path, c.text);
    // Starts with values that differ from the defaults, so the empty host and port 0 expected
    // above show that Read resets the proxy before it fills it in.
    QNetworkProxy proxy(QNetworkProxy::HttpProxy, QStringLiteral("before"), 1);
    // True even for broken text: the result tells that a file was there, not that it was well
    // formed.
    ASSERT_TRUE(CFxProxyConfigFile::Read(path, proxy)) << c.text;
    EXPECT_EQ(proxy.type(), c.type) << c.text;
    EXPECT_EQ(proxy.hostName(), QString::fromLatin1(c.host)) << c.text;
    EXPECT_EQ(proxy.port(), c.port) << c.text;
    EXPECT_EQ(proxy.user(), QString::fromLatin1(c.user)) << c.text;
    EXPECT_EQ(proxy.password(), QString::fromLatin1(c.password)) << c.text;
  }

  // An oversized file is not read; a missing one leaves the proxy alone.
  nettest::writeAll(path, "<p><host>" + QByteArray(CFxProxyConfigFile::kMaxFileSize, 'h') + "</host></p>");
  // The host alone fills the size limit, so the tags around it take the file over it.
  QNetworkProxy proxy(QNetworkProxy::HttpProxy, QStringLiteral("before"), 1);
  ASSERT_TRUE(CFxProxyConfigFile::Read(path, proxy));
  EXPECT_EQ(proxy.hostName(), QString());
  // Set again because the read before has cleared it; otherwise an untouched proxy could not be
  // told from a reset one.
  proxy = QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("before"), 1);
  EXPECT_FALSE(CFxProxyConfigFile::Read(dir.filePath(QStringLiteral("none.xml")), proxy));
  EXPECT_EQ(proxy.hostName(), QStringLiteral("before"));
}

TEST_F(ProxyFile, DamagedFileIsKeptUnderItsOwnBadNameWithAMessage)
{
  // Damaged in two ways, by a bare ampersand and by a root element that is not closed. The second
  // text differs, so the kept copies can be told apart.
  const QByteArray first = "<proxy_config><host>a&b</host>";
  const QByteArray second = "<proxy_config><type>1</type>";
  nettest::writeAll(path, first);
  QNetworkProxy proxy(QNetworkProxy::HttpProxy, QStringLiteral("before"), 1);
  QString damage;
  ASSERT_TRUE(CFxProxyConfigFile::Read(path, proxy, &damage));
  EXPECT_EQ(proxy.type(), QNetworkProxy::NoProxy);
  EXPECT_TRUE(damage.contains(QStringLiteral("ProxyServerConfig.xml.bad"))) << damage.toStdString();
  // The damaged file is moved and not copied, which leaves its name free for the next Write.
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_EQ(nettest::readAll(path + QStringLiteral(".bad")), first);

  // A second damaged file does not replace the first one's copy.
  nettest::writeAll(path, second);
  ASSERT_TRUE(CFxProxyConfigFile::Read(path, proxy, &damage));
  EXPECT_EQ(nettest::readAll(path + QStringLiteral(".bad")), first);
  // The first copy is plain ".bad"; when that name is taken, the next one gets a number, here
  // ".2.bad".
  EXPECT_EQ(nettest::readAll(path + QStringLiteral(".2.bad")), second);

  // A good file says nothing.
  ASSERT_TRUE(CFxProxyConfigFile::Write(path, QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("h"), 8)));
  ASSERT_TRUE(CFxProxyConfigFile::Read(path, proxy, &damage));
  // The string still held the message of the second damaged file, so Read must have cleared it.
  EXPECT_TRUE(damage.isEmpty());
  EXPECT_EQ(proxy.hostName(), QStringLiteral("h"));
}

TEST_F(ProxyFile, ManagerLoadsAppliesAndSavesItsProxy)
{
  CFxNetworkAccessManagerImpl manager;
  // No file: Qt's default proxy stays, the disk cache is installed all the same.
  manager.LoadProxyConfigFrom(path);
  EXPECT_EQ(manager.GetProxy().type(), QNetworkProxy::DefaultProxy);
  // The cache is set up by the load call, so it must not depend on a file being found.
  EXPECT_NE(manager.AccessObject()->cache(), nullptr);
  ASSERT_TRUE(manager.SaveProxyConfigTo(path));
  // 0 is the number of DefaultProxy, so an unset proxy can be saved as well.
  EXPECT_TRUE(nettest::readAll(path).contains("<type>0</type>"));

  manager.SetProxy(QNetworkProxy(QNetworkProxy::Socks5Proxy, QStringLiteral("s.example"), 1080, QStringLiteral("u1")));
  EXPECT_EQ(QNetworkProxy::applicationProxy().hostName(), QStringLiteral("s.example"));
  ASSERT_TRUE(manager.SaveProxyConfigTo(path));

  // A second manager has no settings of its own, so what it reports below comes from the file.
  CFxNetworkAccessManagerImpl next;
  next.LoadProxyConfigFrom(path);
  EXPECT_EQ(next.GetProxy().type(), QNetworkProxy::Socks5Proxy);
  EXPECT_EQ(next.GetProxy().hostName(), QStringLiteral("s.example"));
  EXPECT_EQ(next.GetProxy().port(), 1080);
  EXPECT_EQ(next.GetProxy().user(), QStringLiteral("u1"));
  // Without this, later tests in the same process that rely on Qt's application proxy would try to
  // go through s.example.
  QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
}
