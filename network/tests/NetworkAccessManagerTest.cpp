/*
 * Checks how the network access manager sends requests, switches proxies and asks for credentials,
 * with loopback servers playing both the origin and the proxy. A test first sets the proxy, the
 * system proxy list and the prompt it needs, then sends a request and looks at the reply and at
 * what each server received. An HTTP proxy takes the request in place of the origin, so the
 * request lists tell which way it went. The manager keeps its proxy and its cancelled state
 * between requests, so later steps of a test build on what the earlier ones left.
 */
#include "CFxNetworkAccessManagerImpl.h"
#include "CFxNetworkReply.h"
#include "CFxResources.h"
#include "LoopbackHttpServer.h"
#include "NetworkTestServices.h"

#include <QEventLoop>
#include <QNetworkReply>

#include <gtest/gtest.h>

namespace {

// Stores the body and the error of each finished reply, one entry in each list, so equal positions
// belong to the same reply.
class RecordingReceiver : public CFxNetworkReply
{
public:
  QList<QByteArray> bodies;
  QList<QNetworkReply::NetworkError> errors;
  QEventLoop* loop = nullptr;

  void ReplyFinished(QNetworkReply* reply) override
  {
    // The body is read here because reading consumes it and the reply need not outlive the
    // callback.
    bodies << reply->readAll();
    errors << reply->error();
    if (loop)
      loop->quit();
  }
  void DownloadProgress(qint64, qint64) override {}

  // Returns at once if a reply has already come, otherwise runs an event loop until ReplyFinished
  // quits it. The lists are not cleared, so a second call would not wait for a second reply.
  void waitForOne()
  {
    QEventLoop wait;
    loop = &wait;
    if (bodies.isEmpty())
      wait.exec();
    // The loop is a local object, so the pointer must be cleared before it goes; a later reply
    // would otherwise call quit on a dead loop.
    loop = nullptr;
  }
};

// Describes a loopback server as an HTTP proxy, so that requests sent through it reach that
// server's handler. Without user and password the proxy carries no stored credentials.
QNetworkProxy httpProxy(const LoopbackHttpServer& server, const QString& user = QString(),
                        const QString& password = QString())
{
  return QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), server.port(), user, password);
}

class Manager : public ::testing::Test
{
protected:
  NetworkTestServices services;
  // Refers to the manager inside services, so it must be declared after it.
  CFxNetworkAccessManagerImpl& manager = services.manager;
  QList<QNetworkProxy> systemProxies;
  int systemProxyQueries = 0;
  int prompts = 0;

  // Runs after the constructor of NetworkTestServices and so replaces the empty query set there.
  // The lambda reads systemProxies at the time of the call, which lets a test change the list
  // between requests; until then it is empty.
  void SetUp() override
  {
    manager.SetSystemProxyQuery([this](const QNetworkProxyQuery&) {
      ++systemProxyQueries;
      return systemProxies;
    });
  }

  // With wait the reply comes back finished; without it the call returns early and the receiver
  // hears of the result later, so the receiver must still be alive then. The request data ends
  // with this call, so the manager cannot rely on the pointer afterwards.
  QNetworkReply* get(const QString& url, bool wait, CFxNetworkReply* receiver = nullptr)
  {
    CFxNetworkRequestData data;
    data.request = QNetworkRequest(QUrl(url));
    data.wait = wait;
    data.receiver = receiver;
    return manager.Get(&data);
  }
};

} // namespace

TEST(NetworkForms, BodyIsPercentEncoded)
{
  using Fields = std::vector<std::pair<CFxString, QByteArray>>;
  // Names and values are both encoded, so that = and & inside them are not taken for separators:
  // the name a=b with the value x&y gives a%3Db=x%26y. A space becomes %20 rather than a plus
  // sign, a real plus sign becomes %2B, and other characters go out as the percent-encoded bytes
  // of their UTF-8 form. An empty value keeps its equals sign.
  const struct
  {
    Fields fields;
    QByteArray body;
  } cases[] = {
      {{}, ""},
      {{{CFxString("a"), "1"}, {CFxString("b"), "x"}}, "a=1&b=x"},
      {{{CFxString("a=b"), "x&y"}, {CFxString("sp ace"), "100%"}}, "a%3Db=x%26y&sp%20ace=100%25"},
      {{{CFxString(QStringLiteral("n\u00e4me")), "\xc3\xa4+/"}}, "n%C3%A4me=%C3%A4%2B%2F"},
      {{{CFxString("empty"), ""}}, "empty="},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CFxNetworkAccessManagerImpl::FormBody(c.fields), c.body) << c.body.constData();
}

TEST(NetworkForms, ProxyTypesMapBothWays)
{
  // The index is the number of a QNetworkProxy type. DefaultProxy (0) and NoProxy (2) share the
  // dialog entry 0; numbers outside 0 to 5 have no entry.
  const int toDialog[] = {0, 1, 0, 2, 3, 4};
  for (int type = 0; type <= 5; ++type)
    EXPECT_EQ(CFxNetworkAccessManagerImpl::DialogTypeOf(type), toDialog[type]) << type;
  EXPECT_FALSE(CFxNetworkAccessManagerImpl::DialogTypeOf(6));
  EXPECT_FALSE(CFxNetworkAccessManagerImpl::DialogTypeOf(-1));
  // Not a full inverse of the table above: DefaultProxy goes to entry 0, and entry 0 comes back as
  // NoProxy.
  const QNetworkProxy::ProxyType back[] = {QNetworkProxy::NoProxy, QNetworkProxy::Socks5Proxy, QNetworkProxy::HttpProxy,
                                           QNetworkProxy::HttpCachingProxy, QNetworkProxy::FtpCachingProxy};
  for (int dialog = 0; dialog <= 4; ++dialog)
    EXPECT_EQ(CFxNetworkAccessManagerImpl::ProxyTypeOfDialog(dialog), back[dialog]) << dialog;
  EXPECT_FALSE(CFxNetworkAccessManagerImpl::ProxyTypeOfDialog(5));
}

TEST_F(Manager, WaitingPostSendsAnEncodedForm)
{
  LoopbackHttpServer server([](const LoopbackRequest& request) { return LoopbackResponse::answer(200, "got " + request.body); });
  CFxNetworkRequestData data;
  data.request = QNetworkRequest(QUrl(server.url(QStringLiteral("/form"))));
  // The value holds both separators, so an unencoded body would read as more fields than the two
  // given.
  data.formFields = {{CFxString("q"), "a&b=c"}, {CFxString("n"), "1"}};
  data.wait = true;
  QNetworkReply* reply = manager.Post(&data);
  ASSERT_NE(reply, nullptr);
  EXPECT_TRUE(reply->isFinished());
  // The server sends back the body it received, so this shows the form as it went over the wire.
  EXPECT_EQ(reply->readAll(), "got q=a%26b%3Dc&n=1");
  ASSERT_EQ(server.requests().size(), 1);
  EXPECT_EQ(server.requests()[0].method, "POST");
  // The test sets no content type itself; the manager adds it to the post.
  EXPECT_EQ(server.requests()[0].headers.value("content-type"), "application/x-www-form-urlencoded");
}

TEST_F(Manager, StalledRequestIsRepeatedOnceThroughTheSystemProxy)
{
  // The fixture starts without a proxy, so the first attempt goes straight to this server, which
  // never answers, and the time-out of 1000 ms ends it.
  LoopbackHttpServer origin([](const LoopbackRequest&) { return LoopbackResponse::stall(); });
  LoopbackHttpServer proxy([](const LoopbackRequest&) { return LoopbackResponse::answer(200, "through the proxy"); });
  systemProxies = {httpProxy(proxy)};

  RecordingReceiver receiver;
  ASSERT_NE(get(origin.url(QStringLiteral("/x")), false, &receiver), nullptr);
  receiver.waitForOne();
  // The receiver hears only of the repetition.
  EXPECT_EQ(receiver.bodies, QList<QByteArray>{"through the proxy"});
  ASSERT_EQ(proxy.requests().size(), 1);
  // A client asks an HTTP proxy for the full address, not just the path, which proves that the
  // request was meant for the proxy.
  EXPECT_EQ(proxy.requests()[0].target, origin.url(QStringLiteral("/x")).toLatin1());
  // The system proxy stays in force after it worked.
  EXPECT_EQ(manager.GetProxy().port(), proxy.port());
  EXPECT_TRUE(services.warnings.isEmpty());
}

TEST_F(Manager, FailedRepetitionPutsTheProxyBack)
{
  // Both ways stall, so each get below runs into the time-out twice: once directly and once
  // through the proxy.
  LoopbackHttpServer origin([](const LoopbackRequest&) { return LoopbackResponse::stall(); });
  LoopbackHttpServer proxy([](const LoopbackRequest&) { return LoopbackResponse::stall(); });
  systemProxies = {httpProxy(proxy)};

  // Not waiting: the failed repetition reaches the receiver, no warning.
  RecordingReceiver receiver;
  get(origin.url(QStringLiteral("/x")), false, &receiver);
  receiver.waitForOne();
  // Cancelled is the error a time-out leaves. The single entry shows that the first failure was
  // held back from the receiver.
  EXPECT_EQ(receiver.errors, QList<QNetworkReply::NetworkError>{QNetworkReply::OperationCanceledError});
  EXPECT_EQ(manager.GetProxy().type(), QNetworkProxy::NoProxy);
  EXPECT_TRUE(services.warnings.isEmpty());

  // Waiting: the user is warned once.
  QNetworkReply* reply = get(origin.url(QStringLiteral("/y")), true);
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(reply->error(), QNetworkReply::OperationCanceledError);
  EXPECT_EQ(manager.GetProxy().type(), QNetworkProxy::NoProxy);
  EXPECT_EQ(services.warnings.size(), 1);
  // One repetition for /x and one for /y; neither was tried a second time.
  EXPECT_EQ(proxy.requests().size(), 2);

  // Any other failure is not repeated.
  LoopbackHttpServer missing([](const LoopbackRequest&) { return LoopbackResponse::answer(404); });
  // Taken before the request, because the two get calls above have already raised the counter.
  const int queries = systemProxyQueries;
  EXPECT_EQ(get(missing.url(QStringLiteral("/z")), true)->error(), QNetworkReply::ContentNotFoundError);
  // A 404 is an answer, so the way to the server works and the system proxy is not even looked up.
  EXPECT_EQ(systemProxyQueries, queries);
}

TEST_F(Manager, ProxyCredentialsStoredThenAskedAndCancelled)
{
  QList<QByteArray> authorizations;
  LoopbackHttpServer proxy([&authorizations](const LoopbackRequest& request) {
    authorizations << request.headers.value("proxy-authorization");
    // Refuses every request, whatever credentials it carries, so the stored ones fail and the
    // prompt has to come.
    return LoopbackResponse::answer(407, "", {{"Proxy-Authenticate", "Basic realm=\"p\""}});
  });
  manager.SetProxy(httpProxy(proxy, QStringLiteral("stored"), QStringLiteral("pw")));
  CFxNetworkAccessManagerImpl::Credentials shown;
  manager.SetCredentialsPrompt([this, &shown](bool server, const QString& title, const QString&,
                                              CFxNetworkAccessManagerImpl::Credentials& credentials) {
    ++prompts;
    EXPECT_FALSE(server);
    EXPECT_EQ(title, QStringLiteral("Proxy Authentication Required"));
    // Copied out because the reference is valid only during the prompt. Returning false below
    // stands for the user pressing cancel.
    shown = credentials;
    return false;
  });

  LoopbackHttpServer origin([](const LoopbackRequest&) { return LoopbackResponse::answer(200, "never"); });
  QNetworkReply* reply = get(origin.url(QStringLiteral("/a")), true);
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(reply->error(), QNetworkReply::ProxyAuthenticationRequiredError);
  // The stored user and password went to the proxy before the user was asked, once.
  EXPECT_TRUE(authorizations.contains("Basic " + QByteArray("stored:pw").toBase64()));
  EXPECT_EQ(prompts, 1);
  EXPECT_EQ(shown.host, QStringLiteral("127.0.0.1"));
  EXPECT_EQ(shown.port, proxy.port());
  // The dialog's number for an HTTP proxy, as in the type table tested above.
  EXPECT_EQ(shown.dialogType, 2);
  // The prompt starts out filled with the user that has just been refused.
  EXPECT_EQ(shown.user, QStringLiteral("stored"));
  EXPECT_TRUE(manager.IsPromptCancelled());
  EXPECT_FALSE(CFxNetworkAccessManagerImpl::StoredCredentialsUsed());

  // After the cancel, a failed request is no longer repeated through the system proxy.
  LoopbackHttpServer systemProxy([](const LoopbackRequest&) { return LoopbackResponse::answer(200, "repeated"); });
  systemProxies = {httpProxy(systemProxy)};
  // Takes the refusing proxy away, so the next request reaches the stalled server directly and
  // fails by time-out, the one failure that is otherwise repeated.
  manager.SetProxy(QNetworkProxy(QNetworkProxy::NoProxy));
  LoopbackHttpServer stalled([](const LoopbackRequest&) { return LoopbackResponse::stall(); });
  EXPECT_EQ(get(stalled.url(QStringLiteral("/s")), true)->error(), QNetworkReply::OperationCanceledError);
  // This proxy would have answered, so an empty list means that it was not tried.
  EXPECT_TRUE(systemProxy.requests().isEmpty());
}

TEST_F(Manager, AcceptedProxyPromptSetsTheProxy)
{
  LoopbackHttpServer proxy([](const LoopbackRequest& request) {
    // Lets only this one user through, so "welcome" can be read only if the prompted values were
    // sent.
    if (request.headers.value("proxy-authorization") == "Basic " + QByteArray("ann:pw2").toBase64())
      return LoopbackResponse::answer(200, "welcome");
    return LoopbackResponse::answer(407, "", {{"Proxy-Authenticate", "Basic realm=\"p\""}});
  });
  // Carries no credentials, so the first 407 leads to the prompt.
  manager.SetProxy(httpProxy(proxy));
  manager.SetCredentialsPrompt([this](bool, const QString&, const QString&,
                                      CFxNetworkAccessManagerImpl::Credentials& credentials) {
    ++prompts;
    credentials.user = QStringLiteral("ann");
    credentials.password = QStringLiteral("pw2");
    credentials.dialogType = 2;
    // Accepts the values filled in above; the manager then sends the request's credentials to the
    // proxy again.
    return true;
  });
  LoopbackHttpServer origin([](const LoopbackRequest&) { return LoopbackResponse::answer(200, "never direct"); });
  QNetworkReply* reply = get(origin.url(QStringLiteral("/a")), true);
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(reply->readAll(), "welcome");
  EXPECT_EQ(prompts, 1);
  // The entered user becomes part of the manager's proxy, not just of this one reply.
  EXPECT_EQ(manager.GetProxy().user(), QStringLiteral("ann"));
  EXPECT_EQ(manager.GetProxy().type(), QNetworkProxy::HttpProxy);
  EXPECT_FALSE(manager.IsPromptCancelled());
}

TEST_F(Manager, ServerCredentialsAreAskedWithTheEscapedAddress)
{
  LoopbackHttpServer server([](const LoopbackRequest& request) {
    if (request.headers.value("authorization") == "Basic " + QByteArray("u:p").toBase64())
      return LoopbackResponse::answer(200, "inside");
    return LoopbackResponse::answer(401, "", {{"WWW-Authenticate", "Basic realm=\"s\""}});
  });
  QString description;
  manager.SetCredentialsPrompt([this, &description](bool server, const QString& title, const QString& text,
                                                    CFxNetworkAccessManagerImpl::Credentials& credentials) {
    ++prompts;
    // True for a 401 of the server itself, where the proxy tests above see false for a 407.
    EXPECT_TRUE(server);
    EXPECT_EQ(title, QStringLiteral("Authentication Required"));
    description = text;
    credentials.user = QStringLiteral("u");
    credentials.password = QStringLiteral("p");
    return true;
  });
  // The address holds an ampersand and angle brackets, characters that have a meaning in marked-up
  // text.
  QNetworkReply* reply = get(server.url(QStringLiteral("/a?x=1&y=<2>")), true);
  EXPECT_EQ(reply->readAll(), "inside");
  EXPECT_EQ(prompts, 1);
  EXPECT_TRUE(description.startsWith(QStringLiteral("Specify username and password for \"http://127.0.0.1:")));
  EXPECT_TRUE(description.contains(QStringLiteral("&amp;"))) << qPrintable(description);
  // A bare "&y" would mean that the address went into the description unescaped; the escaped form
  // has "&amp;y" instead.
  EXPECT_FALSE(description.contains(QStringLiteral("&y"))) << qPrintable(description);
}

TEST_F(Manager, ConnectionCheck)
{
  // The check asks for the home address through the proxy, so the request target is the full
  // address.
  const QByteArray home = "http://" + CFxResources().getUrl().toQString().toLatin1() + "/";
  LoopbackHttpServer good([](const LoopbackRequest&) { return LoopbackResponse::answer(200, "home"); });
  LoopbackHttpServer bad([](const LoopbackRequest&) { return LoopbackResponse::answer(502); });
  LoopbackHttpServer stalled([](const LoopbackRequest&) { return LoopbackResponse::stall(); });

  // Each case sets a loopback proxy first, so it is that proxy which answers in place of the home
  // address.
  manager.SetProxy(httpProxy(good));
  EXPECT_TRUE(manager.CheckConnection());
  ASSERT_EQ(good.requests().size(), 1);
  EXPECT_EQ(good.requests()[0].target, home);
  EXPECT_EQ(good.requests()[0].headers.value("user-agent"), "CAD Browser 1.0");

  // Fails, no system proxy: the proxy it started with stays, the user is warned.
  manager.SetProxy(httpProxy(bad));
  // The system proxy list is still empty here, so there is nothing to fall back on after the 502.
  EXPECT_FALSE(manager.CheckConnection());
  EXPECT_EQ(manager.GetProxy().port(), bad.port());
  EXPECT_EQ(services.warnings.size(), 1);

  // Fails, then works through the system proxy, which stays in force.
  systemProxies = {httpProxy(good)};
  // The stalled proxy fails by time-out, then the good one from the system list is tried.
  manager.SetProxy(httpProxy(stalled));
  EXPECT_TRUE(manager.CheckConnection());
  EXPECT_EQ(manager.GetProxy().port(), good.port());
  // Still the one warning from the case before: a check that succeeds in the end does not warn.
  EXPECT_EQ(services.warnings.size(), 1);

  // Fails twice: back to the proxy it started with.
  systemProxies = {httpProxy(bad)};
  manager.SetProxy(httpProxy(stalled));
  EXPECT_FALSE(manager.CheckConnection());
  // Neither the failing system proxy nor the good one from the earlier case is left in force.
  EXPECT_EQ(manager.GetProxy().port(), stalled.port());
  EXPECT_EQ(services.warnings.size(), 2);
}
