/*
 * Runs both ends of the channel in one process: a channel object listens under an id, and the
 * static send looks for it by that id and reports whether the message was delivered, not handled,
 * without a receiver or failed. The listener is served by this thread's event loop while send
 * blocks, so a test that expects an answer sends from a second thread and keeps processing events
 * here. Tests that expect no receiver call send directly. Some tests skip send and work on the
 * socket files themselves, to show half-sent, oversized or abandoned connections.
 */
#include "CFxInstanceChannel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QtEndian>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <future>
#include <memory>
#include <vector>
#include <thread>

namespace {

// Runs the blocking send on another thread while this thread serves the listener.
CFxInstanceChannel::SendResult sendWhileServing(const QString& id, quint32 tag, const QByteArray& payload,
                                                int timeoutMs = 5000)
{
    // The lambda borrows the arguments by reference, which holds because the function does not
    // return before the send has ended.
    auto result = std::async(std::launch::async, [&] { return CFxInstanceChannel::send(id, tag, payload, timeoutMs); });
    // Waiting and serving take turns in steps of about 5 ms. Waiting without serving would leave
    // the sender with no answer until its time-out.
    while (result.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return result.get();
}

// The process id keeps two test runs at the same time from reaching each other's channels.
QString uniqueId(const char* name)
{
    return QStringLiteral("test %1 %2").arg(QLatin1String(name)).arg(QCoreApplication::applicationPid());
}

TEST(CFxInstanceChannel, SocketFolderIsPrivateToTheUser)
{
    const QString folder = CFxInstanceChannel::socketFolder();
    ASSERT_FALSE(folder.isEmpty());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    // The mask keeps the nine permission bits; 0700 means that the owner has full access and group
    // and others have none.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::getuid());
}

TEST(CFxInstanceChannel, NoReceiverAnswersAtOnce)
{
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(CFxInstanceChannel::send(uniqueId("nobody"), CFxInstanceChannel::kInstanceTag, "x", 5000),
              CFxInstanceChannel::SendResult::NoReceiver);
    // Well below the 5000 ms allowed, so the sender did not wait out its time when nobody holds
    // the id.
    EXPECT_LT(timer.elapsed(), 1000);
}

TEST(CFxInstanceChannel, AnInstanceOnAnotherDisplayIsNotReached)
{
    // qgetenv gives a null array for a variable that is not set and an empty one for a variable
    // set to nothing; the restore at the end depends on that difference.
    const QByteArray savedWayland = qgetenv("WAYLAND_DISPLAY");
    const QByteArray savedDisplay = qgetenv("DISPLAY");
    // With the Wayland variable out of the way, DISPLAY alone tells the two displays apart.
    qunsetenv("WAYLAND_DISPLAY");
    qputenv("DISPLAY", ":41");
    const QString id = uniqueId("display");
    {
        CFxInstanceChannel channel(id);
        ASSERT_TRUE(channel.listen([](quint32, const QByteArray&) { return true; }));
        // The channel began to listen under ":41". The id stays the same, so the display is the
        // one thing that hides the channel from the sender here.
        qputenv("DISPLAY", ":42");
        EXPECT_EQ(CFxInstanceChannel::send(id, CFxInstanceChannel::kInstanceTag, "x", 2000),
                  CFxInstanceChannel::SendResult::NoReceiver);
        qputenv("DISPLAY", ":41");
        // Back on ":41" the same channel answers, which shows that it was listening all along.
        EXPECT_EQ(sendWhileServing(id, CFxInstanceChannel::kInstanceTag, "x"),
                  CFxInstanceChannel::SendResult::Delivered);
    }
    auto restore = [](const char* name, const QByteArray& value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    restore("WAYLAND_DISPLAY", savedWayland);
    restore("DISPLAY", savedDisplay);
}

TEST(CFxInstanceChannel, DeliversTagAndPayloadAndReportsHandled)
{
    const QString id = uniqueId("deliver");
    CFxInstanceChannel channel(id);
    quint32 seenTag = 0;
    QByteArray seenPayload;
    // The handler reads this by reference at each call, so changing it later changes the reply
    // without listening again.
    bool answer = true;
    ASSERT_TRUE(channel.listen([&](quint32 tag, const QByteArray& payload) {
        seenTag = tag;
        seenPayload = payload;
        return answer;
    }));
    // The zero byte in the middle shows that the payload goes by length and not as a C string. The
    // 8 counts four letters, the zero and "xyz"; without it the array would end after "LINE".
    EXPECT_EQ(sendWhileServing(id, CFxInstanceChannel::kCommandTag, QByteArray("LINE\0xyz", 8)),
              CFxInstanceChannel::SendResult::Delivered);
    EXPECT_EQ(seenTag, CFxInstanceChannel::kCommandTag);
    EXPECT_EQ(seenPayload, QByteArray("LINE\0xyz", 8));

    answer = false;
    // The message still arrives; NotHandled passes on the handler's false and is distinct from
    // Failed.
    EXPECT_EQ(sendWhileServing(id, CFxInstanceChannel::kInstanceTag, "abc"),
              CFxInstanceChannel::SendResult::NotHandled);
}

TEST(CFxInstanceChannel, OversizedFramesAreRefusedOnBothSides)
{
    const QString id = uniqueId("oversize");
    CFxInstanceChannel channel(id);
    int calls = 0;
    ASSERT_TRUE(channel.listen([&](quint32, const QByteArray&) { ++calls; return true; }));

    // One byte over the limit, the smallest size that must be refused.
    const QByteArray big(int(CFxInstanceChannel::kMaxPayload) + 1, 'a');
    EXPECT_EQ(CFxInstanceChannel::send(id, CFxInstanceChannel::kCommandTag, big, 1000),
              CFxInstanceChannel::SendResult::Failed);

    // A peer that announces too long a frame is cut off without being handled.
    const QStringList names = QDir(CFxInstanceChannel::socketFolder())
                                  .entryList({ CFxInstanceChannel::socketPrefix(id) + "*" }, QDir::System);
    // QDir lists sockets under its System filter. One match is expected, as the id belongs to this
    // test and has one listener.
    ASSERT_EQ(names.size(), 1);
    QLocalSocket raw;
    raw.connectToServer(CFxInstanceChannel::socketFolder() + "/" + names.first());
    ASSERT_TRUE(raw.waitForConnected(1000));
    // The frame header has 8 bytes: the tag in the first four and the payload length in the last
    // four, both little-endian. No payload follows, so the announced length alone must end the
    // connection.
    QByteArray header(8, '\0');
    qToLittleEndian<quint32>(CFxInstanceChannel::kCommandTag, header.data());
    qToLittleEndian<quint32>(CFxInstanceChannel::kMaxPayload + 1, header.data() + 4);
    raw.write(header);
    raw.flush();
    QElapsedTimer timer;
    timer.start();
    // Both ends live in this thread: processEvents lets the listener read the header and hang up,
    // and waitForDisconnected lets the raw socket notice it. The 3 seconds keep a failure from
    // hanging the test.
    while (raw.state() == QLocalSocket::ConnectedState && timer.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        raw.waitForDisconnected(10);
    }
    EXPECT_NE(raw.state(), QLocalSocket::ConnectedState);
    EXPECT_EQ(calls, 0);
}

TEST(CFxInstanceChannel, StaleSocketOfAnEndedInstanceIsSkippedAndRemoved)
{
    const QString id = uniqueId("stale");
    // Uses the prefix that send searches by, with an ending of its own, so the sender comes across
    // this file.
    const QString stale = CFxInstanceChannel::socketFolder() + "/" + CFxInstanceChannel::socketPrefix(id) + "999999";
    // A socket bound and closed without listening: what an instance that crashed leaves.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(stale);
    // Strictly less, so that a zero from the cleared structure still ends the path.
    ASSERT_LT(size_t(path.size()), sizeof(addr.sun_path));
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    // bind creates the socket's file, and closing the descriptor does not remove it.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(stale));

    EXPECT_EQ(CFxInstanceChannel::send(id, CFxInstanceChannel::kInstanceTag, "x", 2000),
              CFxInstanceChannel::SendResult::NoReceiver);
    // No channel object exists in this test, so it was the sender that removed the file.
    EXPECT_FALSE(QFileInfo::exists(stale));
}

} // namespace

TEST(CFxInstanceChannel, HalfSentFramesHoldNoMoreThanTheConnectionCap)
{
    const QString id = uniqueId("halfsent");
    CFxInstanceChannel channel(id);
    int calls = 0;
    ASSERT_TRUE(channel.listen([&](quint32, const QByteArray&) { ++calls; return true; }));
    const QStringList names = QDir(CFxInstanceChannel::socketFolder())
                                  .entryList({ CFxInstanceChannel::socketPrefix(id) + "*" }, QDir::System);
    ASSERT_EQ(names.size(), 1);

    // Peers that announce a full frame and send half of it, far more than the cap.
    const int peers = CFxInstanceChannel::kMaxConnections * 4;
    std::vector<std::unique_ptr<QLocalSocket>> raw;
    // The header announces kMaxPayload bytes but just half of them follow, so the listener has to
    // go on waiting for the rest.
    QByteArray half(8 + CFxInstanceChannel::kMaxPayload / 2, 'h');
    qToLittleEndian<quint32>(CFxInstanceChannel::kCommandTag, half.data());
    qToLittleEndian<quint32>(CFxInstanceChannel::kMaxPayload, half.data() + 4);
    for (int i = 0; i < peers; ++i) {
        raw.push_back(std::make_unique<QLocalSocket>());
        raw.back()->connectToServer(CFxInstanceChannel::socketFolder() + "/" + names.first());
        raw.back()->write(half);
        raw.back()->flush();
        // Lets the listener accept what is pending after each peer, so the cap is checked all the
        // way and not just at the end.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        EXPECT_LE(channel.connectionCount(), CFxInstanceChannel::kMaxConnections);
    }
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // After 300 ms to settle, the count is exactly the cap: connections beyond it were dropped,
    // while those within it are still held.
    EXPECT_EQ(channel.connectionCount(), CFxInstanceChannel::kMaxConnections);
    // A frame that is not complete must not reach the handler.
    EXPECT_EQ(calls, 0);

    // Once they close, nothing is held, and a whole message gets through again.
    raw.clear();
    // Closing is noticed through events, so the count falls to zero over several rounds.
    timer.restart();
    while (channel.connectionCount() > 0 && timer.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(channel.connectionCount(), 0);
    EXPECT_EQ(sendWhileServing(id, CFxInstanceChannel::kCommandTag, "LINE"), CFxInstanceChannel::SendResult::Delivered);
    EXPECT_EQ(calls, 1);
}

// An instance holds its id from its start but listens only once its window is shown: a sender
// that comes between waits for it, and one that finds nobody listening in its time gets no
// receiver (and starts on its own), but never a failure that would lose what it carries.
TEST(CFxInstanceChannel, ASenderWaitsForAnInstanceThatDoesNotListenYet)
{
    const QString id = uniqueId("late");
    CFxInstanceChannel channel(id);
    // hold claims the id without accepting messages, which is the state between start and shown
    // window.
    ASSERT_TRUE(channel.hold());
    QByteArray seen;
    // Started by hand instead of through sendWhileServing, because the test has to act while the
    // sender is still waiting.
    auto result = std::async(std::launch::async, [&] {
        return CFxInstanceChannel::send(id, CFxInstanceChannel::kInstanceTag, "files", 5000);
    });
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // A wait of zero just asks for the state. After 300 of its 5000 ms the sender must still be
    // trying.
    ASSERT_EQ(result.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout)
        << "the sender gave up while the instance held its id";
    ASSERT_TRUE(channel.listen([&](quint32, const QByteArray& payload) { seen = payload; return true; }));
    while (result.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(result.get(), CFxInstanceChannel::SendResult::Delivered);
    EXPECT_EQ(seen, QByteArray("files"));
}

TEST(CFxInstanceChannel, AHeldIdThatNobodyAnswersEndsWithNoReceiverAtTheTimeOut)
{
    const QString id = uniqueId("silent");
    CFxInstanceChannel channel(id);
    ASSERT_TRUE(channel.hold());
    QElapsedTimer timer;
    timer.start();
    // Can run on this thread, since a channel that does not listen has nothing to serve.
    EXPECT_EQ(CFxInstanceChannel::send(id, CFxInstanceChannel::kInstanceTag, "x", 400),
              CFxInstanceChannel::SendResult::NoReceiver);
    // The lower limit shows that the sender really waited for the held id; it sits 50 ms under the
    // time-out to leave room for timer differences.
    EXPECT_GE(timer.elapsed(), 350);
    EXPECT_LT(timer.elapsed(), 3000);
}

TEST(CFxInstanceChannel, AnInstanceThatEndedIsKnownAtOnce)
{
    const QString id = uniqueId("ended");
    {
        CFxInstanceChannel channel(id);
        // The end of the block destroys the channel and with it gives up the id.
        ASSERT_TRUE(channel.hold());
    }
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(CFxInstanceChannel::send(id, CFxInstanceChannel::kInstanceTag, "x", 5000),
              CFxInstanceChannel::SendResult::NoReceiver);
    // Had the id still been held, the sender would have waited towards its 5000 ms as in the test
    // before.
    EXPECT_LT(timer.elapsed(), 1000);
}
