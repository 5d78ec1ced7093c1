// The update check: the feed read from the profile's address on a loopback server, hostile
// feeds bounded, the notice of a newer version printed once the command window shows, and
// nothing contacted without an address.
#include "CFxAutoUpdateManager.h"
#include "CFxCustomEventType.h"
#include "CFxSystemServicesFake.h"
#include "LoopbackHttpServer.h"
#include "MemorySettings.h"
#include "VxFakeProfile.h"
#include "VxFakeProfileManager.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace
{
// The items go in unescaped, so a test can pass broken or deeply nested markup.
QByteArray feed(const QByteArray& items)
{
  return "<?xml version=\"1.0\"?>\n<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">"
         "<channel><title>Updates</title>" + items + "</channel></rss>";
}

QByteArray item(const QByteArray& version, const QByteArray& url)
{
  return "<item><title>Release " + version + "</title><enclosure url=\"" + url + "\" sparkle:version=\"" + version +
         "\" length=\"1\" type=\"application/octet-stream\"/></item>";
}

// Keeps the settings in memory, where a test can set the feed address and look at what a check has
// stored.
class SettingsProfile : public VxFakeProfile
{
public:
  CFxSettings* GetSettings() override { return &settings; }
  MemorySettings settings;
};

class AutoUpdateTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The fakes form a chain from the services through the profile manager to the profile, whose
    // settings hold the address given to configure().
    manager.current = &profile;
    services.profiles = &manager;
    SetFxSystemServices(&services);
    // The installed version that the feeds' releases are measured against.
    updates.SetCurrentVersion(QStringLiteral("2.4.1"));
  }
  // The global pointer must not outlive the services object, which is destroyed with the fixture.
  void TearDown() override { SetFxSystemServices(nullptr); }
  void configure(const QString& url) { profile.settings.values.insert(QStringLiteral("autoupdate/appcasturl"), url); }
  // Runs a check and waits for its end.
  CFxAutoUpdateManager::Status check()
  {
    // The spy is connected before the start, so a signal emitted early is not missed.
    QSignalSpy done(&updates, &CFxAutoUpdateManager::checkFinished);
    const CFxAutoUpdateManager::Status started = updates.StartAppCast(0);
    // A check that did not start is reported at once instead of waiting ten seconds for its end.
    if (started != CFxAutoUpdateManager::kChecking)
      return started;
    EXPECT_TRUE(done.wait(10000));
    return updates.GetStatus();
  }

  SettingsProfile profile;
  VxFakeProfileManager manager;
  CFxSystemServicesFake services;
  CFxAutoUpdateManager updates;
};
} // namespace

TEST(AutoUpdateFeedTest, FeedsAreReadWithinBounds)
{
  struct Case { const char* name; QByteArray feed; bool ok; int releases; };
  QByteArray many;
  // The <= makes kMaxItems + 1 items, one more than is allowed.
  for (int i = 0; i <= CFxAutoUpdateManager::kMaxItems; ++i)
    many += item("1." + QByteArray::number(i), "https://example.invalid/a");
  // An item without a version is passed over, but a broken or oversized feed fails as a whole and
  // yields no releases. In "too deep" the kMaxDepth elements already sit inside rss and channel,
  // so the limit is passed by two. The entities would grow to only 8 * 8 * 8 * 10 = 5120
  // characters, yet the feed must be refused.
  const Case cases[] = {
    {"two releases", feed(item("2.5", "https://example.invalid/2.5") + item("2.4.1", "https://example.invalid/2.4.1")), true, 2},
    {"version as an element", feed("<item><title>x</title><version>3.0</version><link>https://example.invalid/3</link></item>"), true, 1},
    {"item without a version", feed("<item><title>news</title></item>"), true, 0},
    {"empty channel", feed(""), true, 0},
    {"not closed", "<rss><channel><item><title>x", false, 0},
    {"not XML", "HTTP/1.1 200 OK", false, 0},
    {"too deep", feed(QByteArray("<a>").repeated(CFxAutoUpdateManager::kMaxDepth) + QByteArray("</a>").repeated(CFxAutoUpdateManager::kMaxDepth)), false, 0},
    {"too many items", feed(many), false, 0},
    {"entity bomb", "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
                    "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
                    "<rss><channel><item><version>&d;</version></item></channel></rss>", false, 0},
  };
  for (const Case& c : cases)
  {
    std::vector<CFxAutoUpdateManager::Release> releases;
    QString error;
    EXPECT_EQ(CFxAutoUpdateManager::ParseAppCast(c.feed, releases, error), c.ok) << c.name << ": " << error.toStdString();
    EXPECT_EQ(int(releases.size()), c.releases) << c.name;
    // The error text is filled exactly when parsing fails.
    EXPECT_EQ(error.isEmpty(), c.ok) << c.name;
  }
  // Only web addresses are taken from a feed.
  std::vector<CFxAutoUpdateManager::Release> releases;
  QString error;
  // A link of another scheme does not fail the feed: the release stays, with its link left empty.
  ASSERT_TRUE(CFxAutoUpdateManager::ParseAppCast(feed(item("9", "file:///etc/passwd")), releases, error));
  ASSERT_EQ(releases.size(), 1u);
  EXPECT_TRUE(releases[0].link.isEmpty());
}

TEST(AutoUpdateFeedTest, VersionsCompareNumberByNumber)
{
  struct Case { const char* a; const char* b; int sign; };
  // 1.10 is above 1.9 because 10 > 9, though as text it would sort below. Missing parts count as
  // zero, so 2.4 equals 2.4.0, an empty version equals 0, and the suffix of 3.0-beta carries no
  // weight.
  const Case cases[] = {{"1.10", "1.9", 1}, {"2.4", "2.4.0", 0}, {"2.4.1", "2.4.2", -1},
                        {"3.0-beta", "3", 0},  {"", "0", 0},         {"10", "9.99", 1}};
  for (const Case& c : cases)
  {
    const int r = CFxAutoUpdateManager::CompareVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b));
    // Reduces the result to -1, 0 or 1, so CompareVersions may return any number of the right
    // sign.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " " << c.b;
  }
}

TEST_F(AutoUpdateTest, ANewerReleaseIsToldOnceTheCommandWindowShowsAndNothingIsFetchedBesideTheFeed)
{
  QList<QByteArray> asked;
  LoopbackHttpServer server([&](const LoopbackRequest& request) {
    asked << request.target;
    // The newest release stands in the middle: taking the first item would give 2.4.1, while
    // taking the last one or comparing as text would give 2.5.
    return LoopbackResponse::answer(200, feed(item("2.4.1", "https://example.invalid/old") +
                                              item("2.10", "https://example.invalid/2.10") +
                                              item("2.5", "https://example.invalid/2.5")));
  });
  configure(server.url(QStringLiteral("/appcast.xml")));
  EXPECT_EQ(check(), CFxAutoUpdateManager::kNewerVersion);
  EXPECT_EQ(updates.GetNewestRelease().version, QStringLiteral("2.10"));
  EXPECT_EQ(asked, QList<QByteArray>{"/appcast.xml"});
  // Held until the command window shows, then printed once.
  EXPECT_TRUE(services.printed.isEmpty());
  // sendEvent runs the handler before it returns, so the printed lines can be checked straight
  // away.
  QCoreApplication::sendEvent(&updates, new QEvent(QEvent::Type(EVENT_AUTO_UPDATE)));
  ASSERT_EQ(services.printed.size(), 1);
  EXPECT_TRUE(services.printed.first().contains(QStringLiteral("2.10")));
  EXPECT_TRUE(services.printed.first().contains(QStringLiteral("https://example.invalid/2.10")));
  // The first event used up the notice; a second must add nothing.
  QCoreApplication::sendEvent(&updates, new QEvent(QEvent::Type(EVENT_AUTO_UPDATE)));
  EXPECT_EQ(services.printed.size(), 1);

  // Checked a moment ago: not again before the interval is over.
  EXPECT_EQ(updates.StartAppCast(-1), CFxAutoUpdateManager::kNotDue);
  // The refused check must not have reached the server either.
  EXPECT_EQ(asked.size(), 1);
}

TEST_F(AutoUpdateTest, BadAnswersFailWithAReasonAndNoNotice)
{
  struct Case { const char* name; LoopbackResponse response; };
  LoopbackResponse huge = LoopbackResponse::answer(200, QByteArray(CFxAutoUpdateManager::kMaxFeedBytes + 10, ' '));
  LoopbackResponse cut;
  cut.mode = LoopbackResponse::DropAfter;
  // A complete feed with a release newer than 2.4.1: if the part received before the cut were
  // accepted as an answer, the check would not end as failed.
  cut.body = feed(item("9.0", "https://example.invalid/9"));
  cut.dropAfter = 40;
  const Case cases[] = {
    {"not found", LoopbackResponse::answer(404, "no")},
    {"larger than allowed", huge},
    {"not a feed", LoopbackResponse::answer(200, "<html><body>")},
    {"cut off", cut},
  };
  for (const Case& c : cases)
  {
    // The server lives for one case only, so its address has to be configured anew each time.
    LoopbackHttpServer server([&](const LoopbackRequest&) { return c.response; });
    configure(server.url(QStringLiteral("/feed")));
    EXPECT_EQ(check(), CFxAutoUpdateManager::kFailed) << c.name;
    EXPECT_FALSE(updates.GetMessage().isEmpty()) << c.name;
  }
  // The event that would print a waiting notice comes after all the failures, which shows that
  // none of them left one behind.
  QCoreApplication::sendEvent(&updates, new QEvent(QEvent::Type(EVENT_AUTO_UPDATE)));
  EXPECT_TRUE(services.printed.isEmpty());
}

namespace
{
// The process's peak resident memory in bytes.
qint64 Peak()
{
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly))
    return 0;
  // The kernel gives the value in kB: a line with "5120 kB" yields 5120 * 1024 = 5242880. Without
  // such a line, or without /proc, the result is 0.
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:"))
      return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
  return 0;
}
} // namespace

// An answer that never ends, in chunks and without a length: the check fails at the feed's cap
// holding little more than the cap, however fast the server sends.
TEST_F(AutoUpdateTest, AnEndlessAnswerStopsAtTheCapWithoutBufferingIt)
{
  LoopbackResponse endless;
  endless.mode = LoopbackResponse::Endless;
  endless.body = QByteArray(256 * 1024, 'x');
  LoopbackHttpServer server([&](const LoopbackRequest&) { return endless; });
  configure(server.url(QStringLiteral("/feed")));
  // A peak never falls, so it is read before the check, and the difference shows only growth
  // beyond the earlier high point.
  const qint64 before = Peak();
  EXPECT_EQ(check(), CFxAutoUpdateManager::kFailed);
  // The cap in the message shows that the size ended the check, not a time-out or the parser.
  EXPECT_TRUE(updates.GetMessage().contains(QString::number(CFxAutoUpdateManager::kMaxFeedBytes)))
      << updates.GetMessage().toStdString();
  // The factor 16 leaves room for network buffers and for the server, which runs in the same test,
  // while still catching a body that is collected without limit.
  EXPECT_LT(Peak() - before, 16 * CFxAutoUpdateManager::kMaxFeedBytes);
}

TEST_F(AutoUpdateTest, WithoutAWebAddressNothingIsContacted)
{
  // No address at all is a state of its own, whereas an address that is not a web address is a
  // failure whose message names it.
  EXPECT_EQ(updates.StartAppCast(-1), CFxAutoUpdateManager::kNotConfigured);
  configure(QStringLiteral("file:///tmp/feed.xml"));
  EXPECT_EQ(updates.StartAppCast(0), CFxAutoUpdateManager::kFailed);
  EXPECT_TRUE(updates.GetMessage().contains(QStringLiteral("file:///tmp/feed.xml")));
  // A refused start leaves no time of a last check, so it cannot hold back a later one.
  EXPECT_FALSE(profile.settings.values.contains(QStringLiteral("autoupdate/lastcheck")));
}
