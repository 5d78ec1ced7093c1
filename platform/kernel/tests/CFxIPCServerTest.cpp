// The inter-process server: frames checked as hostile input, messages served on the server's
// own thread while the caller waits, peers that break the rules cut off, nothing after Shutdown.
#include "CFxIPCProtocol.h"
#include "CFxIPCServer.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QtEndian>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace
{
// The server calls this from its own thread while the test reads the results from the main one, so
// the mutex guards both lists and the flag is atomic.
class RecordingProtocol : public CFxIPCProtocol
{
public:
  QString HandleMessage(const QString& message) override
  {
    QMutexLocker lock(&mutex);
    messages << message;
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
      onMainThread = true;
    // The prefix shows that a reply came from this handler, even for an empty message, which is
    // answered with "ok:".
    return QStringLiteral("ok:") + message;
  }
  bool OnPeerRefused(const QString& reason) override
  {
    QMutexLocker lock(&mutex);
    refusals << reason;
    return true;
  }
  QString GetProtocolName() const override { return QStringLiteral("recorder"); }

  // Returns a copy made under the lock, so a test can compare it while the server may still be
  // appending.
  QStringList taken()
  {
    QMutexLocker lock(&mutex);
    return messages;
  }

  QMutex mutex;
  QStringList messages;
  QStringList refusals;
  std::atomic<bool> onMainThread{false};
};

// Builds just the 8 bytes ahead of a payload: type, then length, both little-endian. Tests can so
// announce a length that does not match what follows; header(4, 1) gives 04 00 00 00 01 00 00 00.
QByteArray header(quint32 type, quint32 length)
{
  QByteArray out(8, '\0');
  qToLittleEndian<quint32>(type, out.data());
  qToLittleEndian<quint32>(length, out.data() + 4);
  return out;
}

// The name is built from this process's own id, so the tests connect to the server running inside
// them.
QString serverName()
{
  return CFxIPCServer::ServerNameFor(QCoreApplication::applicationPid());
}

// True once the server has closed the socket.
bool closedByServer(QLocalSocket& socket, int ms = vxtest::kHangMs)
{
  // No event loop runs here, so the socket learns of the close only inside the wait. Each round
  // waits up to 50 ms and discards what arrived; a server that never closes gives false at the
  // deadline.
  QDeadlineTimer deadline(ms);
  while (socket.state() != QLocalSocket::UnconnectedState && !deadline.hasExpired())
  {
    socket.waitForReadyRead(50);
    socket.readAll();
  }
  return socket.state() == QLocalSocket::UnconnectedState;
}

class IPCServerTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    server = CFxIPCServer::get();
    ASSERT_TRUE(server->Start());
    // The server is handed a plain pointer to a member of the fixture, so TearDown has to shut it
    // down before that member is destroyed.
    server->SetProtocol(protocol.GetProtocolName(), &protocol);
  }
  void TearDown() override { server->Shutdown(); }

  // A bare connection that has sent no greeting, so a test decides every byte the server sees.
  std::unique_ptr<QLocalSocket> raw()
  {
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(serverName());
    EXPECT_TRUE(socket->waitForConnected(5000));
    return socket;
  }

  CFxIPCServer* server = nullptr;
  RecordingProtocol protocol;
};
} // namespace

TEST(IPCFramesTest, FramesAreTakenOnlyWhenWholeAndWithinTheirLimits)
{
  const QByteArray big(CFxIPCServer::kMaxMessage, 'x');
  struct Case
  {
    const char* name;
    QByteArray bytes;
    CFxIPCServer::FrameState state;
    quint32 type;
    // Counts the header too, so a 3-byte message gives 11. It stays 0 unless the frame is
    // complete.
    qsizetype size;
  };
  using S = CFxIPCServer::FrameState;
  // The refused rows for excessive lengths hold a header and no payload: the announced length
  // alone decides, before any of the payload has come.
  const Case cases[] = {
    {"nothing", QByteArray(), S::NeedMore, 0, 0},
    {"half a header", header(CFxIPCServer::kMessage, 3).left(5), S::NeedMore, 0, 0},
    {"header only", header(CFxIPCServer::kMessage, 3), S::NeedMore, CFxIPCServer::kMessage, 0},
    {"message", header(CFxIPCServer::kMessage, 3) + "abc", S::Complete, CFxIPCServer::kMessage, 11},
    {"empty message", header(CFxIPCServer::kMessage, 0), S::Complete, CFxIPCServer::kMessage, 8},
    {"two frames", header(CFxIPCServer::kMessage, 1) + "a" + header(CFxIPCServer::kMessage, 1) + "b", S::Complete,
     CFxIPCServer::kMessage, 9},
    {"longest message", header(CFxIPCServer::kMessage, CFxIPCServer::kMaxMessage) + big, S::Complete,
     CFxIPCServer::kMessage, 8 + qsizetype(CFxIPCServer::kMaxMessage)},
    {"message too long", header(CFxIPCServer::kMessage, CFxIPCServer::kMaxMessage + 1), S::Refused,
     CFxIPCServer::kMessage, 0},
    {"length of 4 GB", header(CFxIPCServer::kReply, 0xFFFFFFFFu), S::Refused, CFxIPCServer::kReply, 0},
    {"hello", header(CFxIPCServer::kHello, 4) + "conv", S::Complete, CFxIPCServer::kHello, 12},
    {"hello too long", header(CFxIPCServer::kHello, CFxIPCServer::kMaxProtocolName + 1), S::Refused,
     CFxIPCServer::kHello, 0},
    {"type 0", header(0, 0), S::Refused, 0, 0},
    {"type 4", header(4, 1) + "x", S::Refused, 4, 0},
    {"type all ones", header(0xFFFFFFFFu, 0), S::Refused, 0xFFFFFFFFu, 0},
  };
  for (const Case& c : cases)
  {
    quint32 type = 0;
    QByteArray payload;
    qsizetype size = 0;
    EXPECT_EQ(CFxIPCServer::DecodeFrame(c.bytes, type, &payload, &size), c.state) << c.name;
    // With fewer than 8 bytes there is no whole header to take a type from.
    if (c.bytes.size() >= 8)
      EXPECT_EQ(type, c.type) << c.name;
    EXPECT_EQ(size, c.size) << c.name;
    // The payload is what lies between the header and the frame's end. For the two frames, size is
    // 9 and the payload "a"; the second frame is left for another call.
    if (c.state == S::Complete)
      EXPECT_EQ(payload, c.bytes.mid(8, size - 8)) << c.name;
  }
  // What EncodeFrame writes decodes to itself.
  quint32 type = 0;
  QByteArray payload;
  qsizetype size = 0;
  const QByteArray frame = CFxIPCServer::EncodeFrame(CFxIPCServer::kReply, "answer");
  ASSERT_EQ(CFxIPCServer::DecodeFrame(frame, type, &payload, &size), S::Complete);
  EXPECT_EQ(type, quint32(CFxIPCServer::kReply));
  EXPECT_EQ(payload, QByteArray("answer"));
  EXPECT_EQ(size, frame.size());
}

TEST_F(IPCServerTest, MessagesReachTheProtocolInOrderOnTheServersThread)
{
  CFxIPCClient client;
  ASSERT_TRUE(client.Connect(serverName(), QStringLiteral("recorder"), 5000));
  QStringList replies;
  // The texts cover characters outside ASCII and an empty message, which must still be delivered
  // and answered.
  for (const QString& text : {QStringLiteral("PROGRESS:10"), QStringLiteral("PRINTINFO:é C:/x"), QString()})
  {
    QString reply;
    ASSERT_TRUE(client.Send(text, &reply, 5000)) << text.toStdString();
    replies << reply;
  }
  EXPECT_EQ(protocol.taken(), (QStringList{"PROGRESS:10", QStringLiteral("PRINTINFO:é C:/x"), ""}));
  EXPECT_EQ(replies, (QStringList{"ok:PROGRESS:10", QStringLiteral("ok:PRINTINFO:é C:/x"), "ok:"}));
  // The main thread was inside Send while each message was served, so the handler must have run on
  // another thread.
  EXPECT_FALSE(protocol.onMainThread);

  // A message longer than a frame takes is refused by the client itself.
  EXPECT_FALSE(client.Send(QString(CFxIPCServer::kMaxMessage + 1, QLatin1Char('x')), nullptr, 5000));
}

TEST_F(IPCServerTest, PeersThatBreakTheRulesAreCutOff)
{
  struct Case
  {
    const char* name;
    QByteArray bytes;
    int handled;
    // Expected only where a greeting had already tied the peer to the protocol; the first two
    // cases fail before that.
    bool protocolTold;
  };
  const QByteArray hello = CFxIPCServer::EncodeFrame(CFxIPCServer::kHello, "recorder");
  const QByteArray message = CFxIPCServer::EncodeFrame(CFxIPCServer::kMessage, "m");
  // In the unknown type case the message ahead of the bad frame is handled and the one after it is
  // not, hence 1. The case announcing 1 GB sends only 64 bytes and must be refused on its header.
  const Case cases[] = {
    {"message before greeting", message, 0, false},
    {"unknown protocol", CFxIPCServer::EncodeFrame(CFxIPCServer::kHello, "other") + message, 0, false},
    {"unknown type", hello + message + header(9, 0) + message, 1, true},
    {"announces 1 GB", hello + header(CFxIPCServer::kMessage, 1u << 30) + QByteArray(64, 'x'), 0, true},
    {"second greeting", hello + hello + message, 0, true},
    {"sends replies", hello + CFxIPCServer::EncodeFrame(CFxIPCServer::kReply, "r"), 0, true},
  };
  for (const Case& c : cases)
  {
    protocol.messages.clear();
    protocol.refusals.clear();
    auto socket = raw();
    socket->write(c.bytes);
    socket->flush();
    // The close is awaited before the counts are read, since messages could still be in progress
    // earlier.
    EXPECT_TRUE(closedByServer(*socket)) << c.name;
    EXPECT_EQ(protocol.taken().size(), c.handled) << c.name;
    // Locked only after taken() has returned, because that takes the same non-recursive mutex and
    // would deadlock.
    QMutexLocker lock(&protocol.mutex);
    EXPECT_EQ(!protocol.refusals.isEmpty(), c.protocolTold) << c.name;
  }
  // The server still serves a well-behaved peer.
  CFxIPCClient client;
  ASSERT_TRUE(client.Connect(serverName(), QStringLiteral("recorder"), 5000));
  EXPECT_TRUE(client.Send(QStringLiteral("still here"), nullptr, 5000));
}

TEST_F(IPCServerTest, APeerThatGoesMidFrameOrFloodsCostsNothingLasting)
{
  {
    // Half a frame, then gone: the whole frames before it are served, the half is not.
    auto socket = raw();
    // The last header announces 100 bytes but only 4 follow, so that frame can never become whole.
    socket->write(CFxIPCServer::EncodeFrame(CFxIPCServer::kHello, "recorder") +
                  CFxIPCServer::EncodeFrame(CFxIPCServer::kMessage, "whole") + header(CFxIPCServer::kMessage, 100) + "half");
    socket->flush();
    socket->disconnectFromServer();
  }
  QDeadlineTimer deadline(vxtest::kHangMs);
  // This peer reads no reply that would tell when its message was served, so the list is polled.
  while (protocol.taken().isEmpty() && !deadline.hasExpired())
    QThread::msleep(10);
  EXPECT_EQ(protocol.taken(), QStringList{"whole"});

  // A peer that sends and never reads its replies is cut off once they pile up.
  protocol.messages.clear();
  auto flood = raw();
  flood->write(CFxIPCServer::EncodeFrame(CFxIPCServer::kHello, "recorder"));
  QByteArray batch;
  // One batch is 1000 frames of 9 bytes, 9000 bytes in all; the loop below sends at most 300
  // batches, or 300000 messages.
  for (int i = 0; i < 1000; ++i)
    batch += CFxIPCServer::EncodeFrame(CFxIPCServer::kMessage, "f");
  bool cut = false;
  for (int i = 0; i < 300 && !cut; ++i)
  {
    flood->write(batch);
    flood->waitForBytesWritten(100);
    cut = flood->state() != QLocalSocket::ConnectedState;
  }
  // The loop may end before the socket has noticed the close, so the wait gives it a further
  // chance.
  EXPECT_TRUE(cut || closedByServer(*flood));
  // Fewer than the full 300000 handled shows that the server stopped serving the peer part way.
  EXPECT_LT(protocol.taken().size(), 300000);
  {
    QMutexLocker lock(&protocol.mutex);
    EXPECT_TRUE(protocol.refusals.contains(QStringLiteral("replies not read")));
  }

  // Connections beyond the limit are closed as they come.
  std::vector<std::unique_ptr<QLocalSocket>> held;
  for (int i = 0; i < CFxIPCServer::kMaxConnections; ++i)
    held.push_back(raw());
  // Gives the server time to take in the held connections, so that the next one is the one over
  // the limit.
  QThread::msleep(200);
  auto extra = raw();
  // The extra peer does get connected, as raw() expects, and is closed only afterwards.
  EXPECT_TRUE(closedByServer(*extra));
  held.clear();
}

TEST_F(IPCServerTest, ShutdownServesWhatArrivedAndThenNothingMore)
{
  auto socket = raw();
  QByteArray bytes = CFxIPCServer::EncodeFrame(CFxIPCServer::kHello, "recorder");
  for (int i = 0; i < 50; ++i)
    bytes += CFxIPCServer::EncodeFrame(CFxIPCServer::kMessage, QByteArray::number(i));
  socket->write(bytes);
  // The bytes must have left this socket before Shutdown, or the server could not count them as
  // arrived.
  socket->waitForBytesWritten(5000);
  EXPECT_TRUE(server->Shutdown());
  // Read at once, without polling: Shutdown must not return before the messages that arrived are
  // handled.
  const QStringList taken = protocol.taken();
  // Stops the test on a wrong count, as last() may not be called on an empty list.
  ASSERT_EQ(taken.size(), 50);
  EXPECT_EQ(taken.last(), QStringLiteral("49"));
  EXPECT_FALSE(server->IsRunning());

  // Nothing listens any more, and a new start has no registration left over.
  CFxIPCClient client;
  EXPECT_FALSE(client.Connect(serverName(), QStringLiteral("recorder"), 1000));
  // SetProtocol is deliberately not called after this start, so the greeting below names a
  // protocol the server does not know. The peer is closed and the count stays at 50.
  ASSERT_TRUE(server->Start());
  auto late = raw();
  late->write(CFxIPCServer::EncodeFrame(CFxIPCServer::kHello, "recorder") + CFxIPCServer::EncodeFrame(CFxIPCServer::kMessage, "late"));
  late->flush();
  EXPECT_TRUE(closedByServer(*late));
  EXPECT_EQ(protocol.taken().size(), 50);
}
