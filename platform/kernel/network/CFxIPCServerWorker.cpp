// The IPC server's sockets: the worker that lives on the server's thread, in the network module.
#include "CFxIPCServer.h"

#include "CFxIPCProtocol.h"
#include "CFxNetworkModule.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QMutexLocker>

#include <sys/socket.h>
#include <unistd.h>

namespace
{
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
class CFxIPCServerSockets : public CFxIPCServerWorker
{
public:
  explicit CFxIPCServerSockets(CFxIPCServer* owner) : m_owner(owner) {}

  bool listen(const QString& name) override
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
  void close() override
  {
    // Peers that connected but were not taken yet are served too (bounded by the limit).
    if (m_server)
    {
      for (int i = 0; i < CFxIPCServer::kMaxConnections && m_peers.size() < CFxIPCServer::kMaxConnections; ++i)
      {
        bool timedOut = false;
        if (!m_server->hasPendingConnections() && !m_server->waitForNewConnection(0, &timedOut))
          break;
        accept();
      }
    }
    const QList<QLocalSocket*> sockets = m_peers.keys();
    for (QLocalSocket* socket : sockets)
    {
      // Bounded: each round takes what the system holds for the socket now.
      for (int round = 0; round < 16 && m_peers.contains(socket); ++round)
      {
        if (!socket->waitForReadyRead(0) && socket->bytesAvailable() == 0)
          break;
        serve(socket);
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

private:
  CFxIPCServer* m_owner;
  QLocalServer* m_server = nullptr;
  QHash<QLocalSocket*, Peer> m_peers;
};


namespace
{
CFxIPCServerWorker* makeWorker(CFxIPCServer* owner)
{
  return new CFxIPCServerSockets(owner);
}
} // namespace

VX_NETWORK_FUNCTION("ipc.worker", makeWorker);
