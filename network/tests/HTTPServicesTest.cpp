/*
 * Runs downloads over HTTP against a server inside the test process and checks the returned code,
 * the bytes on disk, the status bar record and the requests the server saw. Each test gives the
 * server a lambda that picks the answer, then calls DownloadFile, which comes back when the
 * transfer has ended, so the checks can follow directly. The services object of the fixture is the
 * shared state: its manager holds the inactivity time-out and its main frame collects texts and
 * progress. Several tests put old content in the target first, to show that a failed download
 * leaves it alone.
 */
#include "HTTPServices.h"
#include "LoopbackHttpServer.h"
#include "NetworkTestServices.h"
#include "WinHResult.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for each test, so the status bar counts start at zero and the
// folder starts empty.
class Download : public ::testing::Test
{
protected:
  NetworkTestServices services;
  QTemporaryDir dir;
  // Only the path is made here, not the file. It must stay declared after dir, because members are
  // initialised in the order of their declaration.
  QString target = dir.filePath(QStringLiteral("hatch.pat"));

  // Makes a new HTTPServices for each call, so a limit or error of one download cannot reach the
  // next. Tests that set limits or read LastError build their own object instead.
  int fetch(const QString& url, const QString& local)
  {
    HTTPServices download;
    return download.DownloadFile(CFxString(url), CFxString(local));
  }
};

} // namespace

TEST_F(Download, GoodAnswerLandsAndOthersLeaveTheOldFile)
{
  LoopbackHttpServer server([](const LoopbackRequest& request) {
    if (request.target == "/empty")
      return LoopbackResponse::answer(200);
    // The prefix is 8 characters long, so mid(8) turns "/status/404" into "404". The error page
    // has a body, which must not end up in the target.
    if (request.target.startsWith("/status/"))
      return LoopbackResponse::answer(request.target.mid(8).toInt(), "error page");
    return LoopbackResponse::answer(200, "*HATCH, pattern\n45, 0,0, 0,.125\n");
  });

  ASSERT_EQ(fetch(server.url(QStringLiteral("/hatch.pat")), target), 0);
  EXPECT_EQ(nettest::readAll(target), "*HATCH, pattern\n45, 0,0, 0,.125\n");
  EXPECT_EQ(server.requests().first().headers.value("user-agent"), "CAD Browser 1.0");
  EXPECT_EQ(services.mainFrame.bar.texts,
            QStringList{QStringLiteral("Downloading file: ") + server.url(QStringLiteral("/hatch.pat"))});
  EXPECT_EQ(services.mainFrame.bar.ended, 1);

  const QString empty = dir.filePath(QStringLiteral("empty.pat"));
  ASSERT_EQ(fetch(server.url(QStringLiteral("/empty")), empty), 0);
  // An empty body with status 200 is a success. readAll gives a marker text for a file it cannot
  // open, so equality with an empty array also proves that the file was made.
  EXPECT_EQ(nettest::readAll(empty), QByteArray());

  // Of the statuses tried here only 200 succeeds; even 201 and 204 fail. Each status is fetched
  // twice, once over an existing file and once to a name that does not exist yet.
  for (int status : {404, 500, 304, 201, 204}) {
    nettest::writeAll(target, "old");
    EXPECT_EQ(fetch(server.url(QStringLiteral("/status/%1").arg(status)), target), E_FAIL) << status;
    EXPECT_EQ(nettest::readAll(target), "old") << status;
    const QString fresh = dir.filePath(QStringLiteral("fresh%1").arg(status));
    EXPECT_EQ(fetch(server.url(QStringLiteral("/status/%1").arg(status)), fresh), E_FAIL) << status;
    EXPECT_FALSE(QFile::exists(fresh)) << status;
  }
  // One good download, one empty one and 5 statuses fetched twice make 1 + 1 + 10 = 12: a failed
  // download ends its progress display too.
  EXPECT_EQ(services.mainFrame.bar.ended, 12);
}

TEST_F(Download, RefusesWhatIsNoWebAddressWithoutSending)
{
  LoopbackHttpServer server([](const LoopbackRequest&) { return LoopbackResponse::answer(200, "x"); });
  // In turn: no scheme at all, two schemes that are not web ones, and a web scheme without a host.
  for (const QString& url : {QStringLiteral("not an address"), QStringLiteral("ftp://127.0.0.1/x.pat"),
                             QStringLiteral("file:///etc/hostname"), QStringLiteral("http:///x.pat")})
    EXPECT_EQ(fetch(url, target), E_FAIL) << qPrintable(url);
  EXPECT_FALSE(QFile::exists(target));
  // A local file that cannot be made.
  EXPECT_EQ(fetch(server.url(QStringLiteral("/x.pat")), dir.filePath(QStringLiteral("no/such/folder/x.pat"))), E_FAIL);
  // The last address was a valid one of this server, so the empty list also shows that an
  // impossible local file is found out before a request is sent.
  EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(Download, FollowsRedirectsResolvedAgainstTheBaseUpToALimit)
{
  LoopbackHttpServer server([](const LoopbackRequest& request) {
    if (request.target == "/a/start")
      return LoopbackResponse::answer(302, "", {{"Location", "moved/one"}});          // relative to /a/
    if (request.target == "/a/moved/one")
      return LoopbackResponse::answer(301, "", {{"Location", "/b/two"}});             // relative to the host
    // A bare name replaces the last part of the current address, so "three" seen from /b/two means
    // /b/three.
    if (request.target == "/b/two")
      return LoopbackResponse::answer(303, "", {{"Location", "three"}});
    if (request.target == "/b/three")
      return LoopbackResponse::answer(307, "", {{"Location", "/b/four"}});
    if (request.target == "/b/four")
      return LoopbackResponse::answer(308, "", {{"Location", "/final.pat"}});
    if (request.target == "/final.pat")
      return LoopbackResponse::answer(200, "arrived");
    // The prefix "/loop" has 5 characters, so /loop0 leads to /loop1, then /loop2 and so on. No
    // address comes twice, so only a count of redirects can end the chain.
    if (request.target.startsWith("/loop"))
      return LoopbackResponse::answer(302, "", {{"Location", "/loop" + QByteArray::number(request.target.mid(5).toInt() + 1)}});
    return LoopbackResponse::answer(302, "", {{"Location", "ftp://127.0.0.1/elsewhere"}});
  });

  ASSERT_EQ(fetch(server.url(QStringLiteral("/a/start")), target), 0);
  EXPECT_EQ(nettest::readAll(target), "arrived");
  QStringList targets;
  for (const LoopbackRequest& request : server.requests())
    targets << QString::fromLatin1(request.target);
  // The order matters: five redirects, one each of 302, 301, 303, 307 and 308, then the file
  // itself.
  EXPECT_EQ(targets, (QStringList{"/a/start", "/a/moved/one", "/b/two", "/b/three", "/b/four", "/final.pat"}));
  // The status bar names each address fetched.
  EXPECT_EQ(services.mainFrame.bar.texts.size(), 6);
  EXPECT_EQ(services.mainFrame.bar.texts.last(), QStringLiteral("Downloading file: ") + server.url(QStringLiteral("/final.pat")));

  // A chain without end stops after the limit; a redirect away from the web fails.
  const qsizetype before = server.requests().size();
  // The server keeps the requests of the first chain, so the new ones are counted as a difference.
  EXPECT_EQ(fetch(server.url(QStringLiteral("/loop0")), dir.filePath(QStringLiteral("loop"))), E_FAIL);
  // The first request is not a redirect, hence the + 1: with a limit of 3, the server would see
  // /loop0 to /loop3 and the redirect in the last answer would not be followed.
  EXPECT_EQ(server.requests().size() - before, HTTPServices::kMaxRedirects + 1);
  EXPECT_EQ(fetch(server.url(QStringLiteral("/other")), dir.filePath(QStringLiteral("other"))), E_FAIL);
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("loop"))));
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("other"))));
}

TEST_F(Download, StalledOrDroppedServerLeavesNoPartialFile)
{
  LoopbackHttpServer server([](const LoopbackRequest& request) {
    LoopbackResponse response = LoopbackResponse::answer(200, QByteArray(4096, 'd'));
    if (request.target == "/stall")
      response.mode = LoopbackResponse::Stall;
    if (request.target == "/drop") {
      response.mode = LoopbackResponse::DropAfter;
      // Less than the 4096 bytes of the body, so the connection ends while data is still due.
      response.dropAfter = 1000;
    }
    if (request.target == "/stall-mid") {   // half the body, then silence
      response.mode = LoopbackResponse::Trickle;
      response.pieceSize = 2048;
      // 4096 bytes in pieces of 2048 make two pieces a minute apart. The fixture's time-out of
      // 1000 ms falls into that gap, when half the body has already been received.
      response.pieceIntervalMs = 60000;
    }
    return response;
  });
  for (const char* path : {"/stall", "/drop", "/stall-mid"}) {
    nettest::writeAll(target, "old");
    EXPECT_EQ(fetch(server.url(QString::fromLatin1(path)), target), E_FAIL) << path;
    EXPECT_EQ(nettest::readAll(target), "old") << path;
  }
  // Only the final file is ever in the folder: no partial file is left beside it.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("hatch.pat")});
}

TEST_F(Download, SlowButSteadyServerIsNotCutOff)
{
  // Three seconds in all, far beyond the time-out, but never silent for long.
  services.manager.SetInactivityTimeout(1000);
  LoopbackHttpServer server([](const LoopbackRequest&) {
    LoopbackResponse response = LoopbackResponse::answer(200, QByteArray("0123456789abcdefghij"));
    response.mode = LoopbackResponse::Trickle;
    // 20 bytes, one every 150 ms, make up the three seconds, while each gap stays well under the
    // 1000 ms allowed.
    response.pieceSize = 1;
    response.pieceIntervalMs = 150;
    return response;
  });
  ASSERT_EQ(fetch(server.url(QStringLiteral("/slow")), target), 0);
  EXPECT_EQ(nettest::readAll(target), "0123456789abcdefghij");
  EXPECT_FALSE(services.mainFrame.bar.progress.isEmpty());
  // Progress is reported in percent, so the last value for a whole body is 100.
  EXPECT_EQ(services.mainFrame.bar.progress.last(), 100.0);
}

TEST_F(Download, HugeBodyArrivesWholeOrBeyondTheLimitNotAtAll)
{
  QByteArray huge(48 << 20, '\0');
  // Marks the start of each 4096-byte block with its number modulo 256, so that neighbouring
  // blocks differ and swapped pieces would show in the comparison.
  for (qsizetype i = 0; i < huge.size(); i += 4096)
    huge[i] = char(i / 4096);
  LoopbackHttpServer server([&huge](const LoopbackRequest&) { return LoopbackResponse::answer(200, huge); });
  // Time enough for a busy machine to move the bytes: a failure below is the limit's.
  services.manager.SetInactivityTimeout(10000);

  ASSERT_EQ(fetch(server.url(QStringLiteral("/huge.bin")), target), 0);
  // Compared as a truth value, so that a mismatch is reported without the contents.
  EXPECT_TRUE(nettest::readAll(target) == huge);

  HTTPServices limited;
  // The limit is 1 MiB against a body of 48 MiB. It belongs to this object alone; the download
  // above used another one.
  limited.SetMaximumSize(1 << 20);
  const QString other = dir.filePath(QStringLiteral("limited.bin"));
  EXPECT_EQ(limited.DownloadFile(CFxString(server.url(QStringLiteral("/huge.bin"))), CFxString(other)), E_FAIL);
  EXPECT_FALSE(QFile::exists(other));
}

TEST_F(Download, ATrickleBelowTheMinimumRateEndsWithAMessage)
{
  LoopbackHttpServer server([](const LoopbackRequest&) {
    // At one byte every 20 ms the whole body would take 2000 seconds, so the test depends on the
    // rate check to end it.
    LoopbackResponse response = LoopbackResponse::answer(200, QByteArray(100000, 't'));
    response.mode = LoopbackResponse::Trickle;
    response.pieceSize = 1;
    response.pieceIntervalMs = 20;
    return response;
  });
  services.manager.SetInactivityTimeout(10000);  // the trickle keeps the reply active
  nettest::writeAll(target, "old");
  HTTPServices download;
  download.SetMinimumRate(1000, 300);  // 1000 bytes per 0.3 s: the trickle gives about 15
  EXPECT_EQ(download.DownloadFile(CFxString(server.url(QStringLiteral("/slow.pat"))), CFxString(target)), E_FAIL);
  EXPECT_TRUE(download.LastError().contains(QStringLiteral("too slow"))) << download.LastError().toStdString();
  EXPECT_EQ(nettest::readAll(target), "old");
}

TEST_F(Download, EscapeOrCancelStopsADownloadAtOnce)
{
  LoopbackHttpServer server([](const LoopbackRequest&) { return LoopbackResponse::stall(); });
  // Far longer than the 10 seconds allowed below, so a quick return can only come from the cancel
  // and not from the time-out.
  services.manager.SetInactivityTimeout(60000);
  for (bool escape : {true, false}) {
    HTTPServices download;
    // Must be set before DownloadFile, which blocks: the timer fires from the event loop that runs
    // while the download waits. With the download as context object, the timer is dropped if the
    // download is destroyed first.
    QTimer::singleShot(200, &download, [&download, escape] {
      if (!escape) {
        download.Cancel();
        return;
      }
      // Escape pressed on whatever has the focus.
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      // sendEvent delivers before it returns, so the event may live on the stack.
      QCoreApplication::sendEvent(QCoreApplication::instance(), &press);
    });
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(download.DownloadFile(CFxString(server.url(QStringLiteral("/never"))), CFxString(target)), E_FAIL);
    EXPECT_LT(timer.elapsed(), 10000);
    EXPECT_TRUE(download.LastError().contains(QStringLiteral("cancelled"))) << download.LastError().toStdString();
  }
}
