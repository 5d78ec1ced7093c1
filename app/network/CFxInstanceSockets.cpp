// The single-instance channel's sockets (Qt Network), in the network module: the listening
// server and the sender's half of CFxInstanceChannel::send.
#include "CFxInstanceChannel.h"

#include "CFxNetworkModule.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QtEndian>

#include <malloc.h>

namespace {

constexpr int kHeaderSize = 8;
// A connection that sends no complete frame within this time is closed.
constexpr int kIdleTimeoutMs = 5000;

QByteArray frame(quint32 tag, const QByteArray& payload)
{
    QByteArray out(kHeaderSize, '\0');
    qToLittleEndian<quint32>(tag, out.data());
    qToLittleEndian<quint32>(quint32(payload.size()), out.data() + 4);
    return out + payload;
}

class InstanceServer : public CFxInstanceServer
{
public:
    InstanceServer(const QString& path, const CFxInstanceChannel::Handler& handler, QObject* parent)
        : CFxInstanceServer(parent)
        , m_handler(handler)
    {
        QLocalServer::removeServer(path);
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        if (!m_server->listen(path)) {
            delete m_server;
            m_server = nullptr;
            return;
        }
        connect(m_server, &QLocalServer::newConnection, this, &InstanceServer::onNewConnection);
    }
    ~InstanceServer() override
    {
        if (m_server)
            m_server->close();
    }

    bool isListening() const override { return m_server && m_server->isListening(); }
    int connectionCount() const override { return m_connections; }

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket* socket);

    QLocalServer* m_server = nullptr;
    CFxInstanceChannel::Handler m_handler;
    int m_connections = 0;
};

void InstanceServer::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (m_connections >= CFxInstanceChannel::kMaxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_connections;
        connect(socket, &QObject::destroyed, this, [this] {
            // The buffers of closed connections go back to the system, not only to the heap.
            if (--m_connections == 0)
                ::malloc_trim(0);
        });
        // Nothing past one frame is taken from the peer.
        socket->setReadBufferSize(kHeaderSize + CFxInstanceChannel::kMaxPayload);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, socket, [socket] { socket->abort(); socket->deleteLater(); });
        idle->start(kIdleTimeoutMs);
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void InstanceServer::onReadyRead(QLocalSocket* socket)
{
    quint32 tag = 0;
    // The header tells the length; the whole frame is taken only once it is all there.
    const QByteArray head = socket->peek(kHeaderSize);
    if (CFxInstanceChannel::decode(head, tag, nullptr) == CFxInstanceChannel::FrameState::Refused) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    if (head.size() < kHeaderSize)
        return;
    const qint64 whole = kHeaderSize + qint64(qFromLittleEndian<quint32>(head.constData() + 4));
    QByteArray payload;
    if (socket->bytesAvailable() < whole || CFxInstanceChannel::decode(socket->read(whole), tag, &payload) != CFxInstanceChannel::FrameState::Complete)
        return;
    // One frame per connection: further bytes are ignored. The handler may run a nested
    // event loop (a message box), so the idle time-out stops here and the socket is watched.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    if (auto* idle = socket->findChild<QTimer*>())
        idle->stop();
    QPointer<QLocalSocket> guard(socket);
    const bool handled = m_handler ? m_handler(tag, payload) : false;
    if (guard && socket->state() == QLocalSocket::ConnectedState) {
        socket->write(handled ? "\1" : "\0", 1);
        socket->flush();
        socket->disconnectFromServer();
    }
}

CFxInstanceChannel::SendResult sendTo(const QStringList& paths, quint32 tag, const QByteArray& payload,
                                      const QDeadlineTimer& deadline, const std::function<void()>& connected)
{
    for (const QString& path : paths) {
        QLocalSocket socket;
        socket.connectToServer(path);
        if (!socket.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime())))) {
            // Nobody listens there any more (an instance that ended without cleaning up).
            if (socket.error() == QLocalSocket::ConnectionRefusedError)
                QFile::remove(path);
            continue;
        }
        connected();
        socket.write(frame(tag, payload));
        while (socket.bytesToWrite() > 0) {
            if (!socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime()))))
                return CFxInstanceChannel::SendResult::Failed;
        }
        while (socket.bytesAvailable() < 1) {
            if (deadline.hasExpired() || !socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
                return CFxInstanceChannel::SendResult::Failed;
        }
        char answer = 0;
        socket.read(&answer, 1);
        return answer == 1 ? CFxInstanceChannel::SendResult::Delivered : CFxInstanceChannel::SendResult::NotHandled;
    }
    return CFxInstanceChannel::SendResult::NoReceiver;
}

CFxInstanceServer* listenOn(const QString& path, const CFxInstanceChannel::Handler& handler, QObject* parent)
{
    return new InstanceServer(path, handler, parent);
}

} // namespace

VX_NETWORK_FUNCTION("instance.listen", static_cast<CFxInstanceChannel::ListenFunc>(&listenOn));
VX_NETWORK_FUNCTION("instance.send", static_cast<CFxInstanceChannel::SendFunc>(&sendTo));
