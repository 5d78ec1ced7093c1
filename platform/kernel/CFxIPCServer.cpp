#include "CFxIPCServer.h"

#include "CFxIPCProtocol.h"
#include "CFxPrivateFolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMutexLocker>
#include <QPointer>
#include <QThread>
#include <QtEndian>

#include <memory>

#include <sys/socket.h>
#include <unistd.h>

namespace
{
quint32 maxPayload(quint32 type)
{
  switch (type)
  {
  case CFxIPCServer::kHello:
    return CFxIPCServer::kMaxProtocolName;
  case CFxIPCServer::kMessage:
  case CFxIPCServer::kReply:
    return CFxIPCServer::kMaxMessage;
  default:
    return 0;
  }
}

// Whether the peer at the other end of the socket runs as this user.
bool peerIsThisUser(const QLocalSocket* socket)
{
  struct ucred credentials = {};
  socklen_t size = sizeof credentials;
  const int fd = int(socket->socketDescriptor());
  if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
    return false;
  return credentials.uid == geteuid();
}

// Served peers: what each has sent that is not a whole frame yet, and its protocol.
struct Peer
{
  QByteArray received;
  QString protocol;
  bool greeted = false;
};
} // namespace

// Lives on the server's thread: the listening socket and the peers' connections.
class CFxIPCServerWorker : public QObject
{
public:
  explicit CFxIPCServerWorker(CFxIPCServer* owner) : m_owner(owner) {}

  bool listen(const QString& name)
  {
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->setMaxPendingConnections(CFxIPCServer::kMaxConnections);
    // A socket of an ended process of the same id may still lie in the private folder.
    QLocalServer::removeServer(name);
    if (!m_server->listen(name))
    {
      qWarning("CFxIPCServer: cannot listen on %s: %s", qPrintable(name), qPrintable(m_server->errorString()));
      delete m_server;
      m_server = nullptr;
      return false;
    }
    QObject::connect(m_server, &QLocalServer::newConnection, this, [this] { accept(); });
    return true;
  }

  // Serves what already arrived, then closes everything.
  void close()
  {
    const QList<QLocalSocket*> sockets = m_peers.keys();
    for (QLocalSocket* socket : sockets)
    {
      // Bounded: each round takes what the system holds for the socket now.
      for (int round = 0; round < 16 && m_peers.contains(socket); ++round)
      {
        serve(socket);
        if (!m_peers.contains(socket) || !socket->waitForReadyRead(0))
          break;
      }
      if (m_peers.contains(socket))
        drop(socket, QString());
    }
    if (m_server)
    {
      m_server->close();
      delete m_server;
      m_server = nullptr;
    }
  }

private:
  void accept()
  {
    while (QLocalSocket* socket = m_server->nextPendingConnection())
    {
      if (m_peers.size() >= CFxIPCServer::kMaxConnections || !peerIsThisUser(socket))
      {
        socket->abort();
        socket->deleteLater();
        continue;
      }
      socket->setReadBufferSize(CFxIPCServer::kHeaderSize + CFxIPCServer::kMaxMessage);
      m_peers.insert(socket, Peer());
      QObject::connect(socket, &QLocalSocket::readyRead, this, [this, socket] { serve(socket); });
      QObject::connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
        // What it sent before it went is still served.
        if (m_peers.contains(socket))
        {
          serve(socket);
          if (m_peers.contains(socket))
            drop(socket, QString());
        }
      });
    }
  }

  void serve(QLocalSocket* socket)
  {
    if (!m_peers.contains(socket))
      return;
    for (;;)
    {
      Peer& peer = m_peers[socket];
      const qint64 room = CFxIPCServer::kHeaderSize + CFxIPCServer::kMaxMessage - peer.received.size();
      if (room > 0 && socket->bytesAvailable() > 0)
        peer.received += socket->read(room);
      quint32 type = 0;
      QByteArray payload;
      qsizetype size = 0;
      const CFxIPCServer::FrameState state = CFxIPCServer::DecodeFrame(peer.received, type, &payload, &size);
      if (state == CFxIPCServer::FrameState::Refused)
        return drop(socket, QStringLiteral("malformed frame (type %1)").arg(type));
      if (state == CFxIPCServer::FrameState::NeedMore)
      {
        if (socket->bytesAvailable() > 0)
          continue;
        return;
      }
      peer.received.remove(0, size);
      if (type == CFxIPCServer::kHello)
      {
        const QString name = QString::fromUtf8(payload);
        if (peer.greeted || !m_owner->protocol(name))
          return drop(socket, peer.greeted ? QStringLiteral("second greeting") : QStringLiteral("unknown protocol \"%1\"").arg(name));
        peer.greeted = true;
        peer.protocol = name;
        continue;
      }
      if (type != CFxIPCServer::kMessage || !peer.greeted)
        return drop(socket, peer.greeted ? QStringLiteral("unexpected frame type %1").arg(type) : QStringLiteral("no greeting"));
      const QString protocolName = peer.protocol;
      QString reply;
      {
        QMutexLocker lock(&m_dispatch);
        CFxIPCProtocol* protocol = m_owner->protocol(protocolName);
        if (!protocol)
          return drop(socket, QString());
        reply = protocol->HandleMessage(QString::fromUtf8(payload));
      }
      QByteArray answer = reply.toUtf8();
      if (answer.size() > qsizetype(CFxIPCServer::kMaxMessage))
        answer.truncate(CFxIPCServer::kMaxMessage);
      socket->write(CFxIPCServer::EncodeFrame(CFxIPCServer::kReply, answer));
      if (socket->bytesToWrite() > CFxIPCServer::kMaxUnreadReplies)
        return drop(socket, QStringLiteral("replies not read"));
    }
  }

  void drop(QLocalSocket* socket, const QString& reason)
  {
    const Peer peer = m_peers.take(socket);
    if (!reason.isEmpty())
    {
      QMutexLocker lock(&m_dispatch);
      CFxIPCProtocol* protocol = peer.greeted ? m_owner->protocol(peer.protocol) : nullptr;
      if (!protocol || !protocol->OnPeerRefused(reason))
        qWarning("CFxIPCServer: peer cut off: %s", qPrintable(reason));
    }
    QObject::disconnect(socket, nullptr, this, nullptr);
    socket->abort();
    socket->deleteLater();
  }

public:
  // Held while a protocol handles a message, so that a protocol removed by SetProtocol is never
  // called afterwards.
  QMutex m_dispatch;

private:
  CFxIPCServer* m_owner;
  QLocalServer* m_server = nullptr;
  QHash<QLocalSocket*, Peer> m_peers;
};

CFxIPCServer::FrameState CFxIPCServer::DecodeFrame(const QByteArray& received, quint32& type, QByteArray* payload,
                                                   qsizetype* frameSize)
{
  if (received.size() < kHeaderSize)
    return FrameState::NeedMore;
  type = qFromLittleEndian<quint32>(received.constData());
  const quint32 length = qFromLittleEndian<quint32>(received.constData() + 4);
  const quint32 limit = maxPayload(type);
  if (limit == 0 || length > limit)
    return FrameState::Refused;
  if (received.size() < kHeaderSize + qsizetype(length))
    return FrameState::NeedMore;
  if (payload)
    *payload = received.mid(kHeaderSize, length);
  if (frameSize)
    *frameSize = kHeaderSize + qsizetype(length);
  return FrameState::Complete;
}

QByteArray CFxIPCServer::EncodeFrame(quint32 type, const QByteArray& payload)
{
  QByteArray out(kHeaderSize, '\0');
  qToLittleEndian<quint32>(type, out.data());
  qToLittleEndian<quint32>(quint32(payload.size()), out.data() + 4);
  return out + payload;
}

CFxIPCServer* CFxIPCServer::get()
{
  static CFxIPCServer server;
  return &server;
}

CFxIPCServer::CFxIPCServer() = default;

CFxIPCServer::~CFxIPCServer()
{
  Shutdown();
}

QString CFxIPCServer::ServerNameFor(qint64 processId)
{
  const QString folder = CFxPrivateFolder::UserTempFolder();
  if (folder.isEmpty())
    return QString();
  return folder + QStringLiteral("/ipc-") + QString::number(processId);
}

bool CFxIPCServer::Start()
{
  if (m_thread)
    return true;
  const QString name = ServerNameFor(QCoreApplication::applicationPid());
  if (name.isEmpty())
    return false;
  auto* thread = new QThread;
  thread->setObjectName(QStringLiteral("CFxIPCServer"));
  auto* worker = new CFxIPCServerWorker(this);
  worker->moveToThread(thread);
  QObject::connect(thread, &QThread::finished, worker, &QObject::deleteLater);
  thread->start();
  bool listening = false;
  QMetaObject::invokeMethod(worker, [&] { listening = worker->listen(name); }, Qt::BlockingQueuedConnection);
  if (!listening)
  {
    thread->quit();
    thread->wait();
    delete thread;
    return false;
  }
  m_thread = thread;
  m_worker = worker;
  return true;
}

void CFxIPCServer::SetProtocol(const QString& name, CFxIPCProtocol* protocol)
{
  // Waits for a message being handled, so that a removed protocol is never called again.
  std::unique_ptr<QMutexLocker<QMutex>> dispatch;
  if (m_worker)
    dispatch = std::make_unique<QMutexLocker<QMutex>>(&m_worker->m_dispatch);
  QMutexLocker lock(&m_mutex);
  if (protocol)
    m_protocols.insert(name, protocol);
  else
    m_protocols.remove(name);
}

CFxIPCProtocol* CFxIPCServer::protocol(const QString& name) const
{
  QMutexLocker lock(&m_mutex);
  return m_protocols.value(name);
}

bool CFxIPCServer::Shutdown()
{
  const bool running = m_thread != nullptr;
  if (running)
  {
    CFxIPCServerWorker* worker = m_worker;
    QMetaObject::invokeMethod(worker, [worker] { worker->close(); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_worker = nullptr;
  }
  QMutexLocker lock(&m_mutex);
  m_protocols.clear();
  return running;
}

bool CFxIPCServer::IsRunning() const
{
  return m_thread != nullptr;
}

CFxIPCClient::CFxIPCClient() = default;

CFxIPCClient::~CFxIPCClient()
{
  Disconnect();
}

bool CFxIPCClient::Connect(const QString& serverName, const QString& protocol, int timeoutMs)
{
  Disconnect();
  const QByteArray name = protocol.toUtf8();
  if (serverName.isEmpty() || name.size() > qsizetype(CFxIPCServer::kMaxProtocolName))
    return false;
  m_socket = new QLocalSocket;
  m_socket->connectToServer(serverName);
  if (!m_socket->waitForConnected(timeoutMs))
  {
    Disconnect();
    return false;
  }
  m_socket->write(CFxIPCServer::EncodeFrame(CFxIPCServer::kHello, name));
  if (!m_socket->waitForBytesWritten(timeoutMs) && m_socket->bytesToWrite() > 0)
  {
    Disconnect();
    return false;
  }
  return true;
}

bool CFxIPCClient::IsConnected() const
{
  return m_socket && m_socket->state() == QLocalSocket::ConnectedState;
}

bool CFxIPCClient::Send(const QString& message, QString* reply, int timeoutMs)
{
  const QByteArray payload = message.toUtf8();
  if (!IsConnected() || payload.size() > qsizetype(CFxIPCServer::kMaxMessage))
    return false;
  QDeadlineTimer deadline(timeoutMs);
  m_socket->write(CFxIPCServer::EncodeFrame(CFxIPCServer::kMessage, payload));
  while (m_socket->bytesToWrite() > 0)
  {
    if (!m_socket->waitForBytesWritten(int(deadline.remainingTime())))
    {
      Disconnect();
      return false;
    }
  }
  for (;;)
  {
    quint32 type = 0;
    QByteArray answer;
    qsizetype size = 0;
    const CFxIPCServer::FrameState state = CFxIPCServer::DecodeFrame(m_received, type, &answer, &size);
    if (state == CFxIPCServer::FrameState::Complete && type == CFxIPCServer::kReply)
    {
      m_received.remove(0, size);
      if (reply)
        *reply = QString::fromUtf8(answer);
      return true;
    }
    if (state != CFxIPCServer::FrameState::NeedMore || deadline.hasExpired())
      break;
    if (m_socket->bytesAvailable() == 0 && !m_socket->waitForReadyRead(int(deadline.remainingTime())))
      break;
    m_received += m_socket->read(CFxIPCServer::kHeaderSize + CFxIPCServer::kMaxMessage - m_received.size());
  }
  Disconnect();
  return false;
}

void CFxIPCClient::Disconnect()
{
  if (!m_socket)
    return;
  m_socket->abort();
  delete m_socket;
  m_socket = nullptr;
  m_received.clear();
}
