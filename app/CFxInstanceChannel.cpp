#include "CFxInstanceChannel.h"

#include "CFxPrivateFolder.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>

#include <cerrno>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>
#include <sys/file.h>
#include <sys/stat.h>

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

// The lock that serialises the look-ups of an id with the start and end of its instances: an
// exclusive lock of the kernel on a file in the channel's folder, held while the object lives
// or until unlock(). The kernel lets it go when the process ends, however it ends, so no stale
// lock is ever left; and unlike a lock file of Qt's it writes nothing and so never waits for
// the disk, which every start of the program would otherwise do. The file stays in the
// folder (taking it away would let a waiting process lock a file no other finds).
class ChannelLock
{
public:
    explicit ChannelLock(const QString& path)
    {
        if (path.isEmpty())
            return;
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd < 0)
            return;
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                unlock();
                return;
            }
        }
    }
    ~ChannelLock() { unlock(); }
    ChannelLock(const ChannelLock&) = delete;
    ChannelLock& operator=(const ChannelLock&) = delete;

    void unlock()
    {
        if (m_fd >= 0)
            ::close(m_fd);   // closing the descriptor lets the lock go
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

} // namespace

CFxInstanceChannel::CFxInstanceChannel(const QString& id, QObject* parent)
    : QObject(parent)
    , m_id(id)
{
}

CFxInstanceChannel::~CFxInstanceChannel()
{
    if (!m_server)
        return;
    const QString folder = socketFolder();
    ChannelLock lock(folder.isEmpty() ? QString() : lockPath(folder, m_id));
    m_server->close();
}

QString CFxInstanceChannel::socketFolder()
{
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && CFxPrivateFolder::IsPrivate(runtime)) {
        const QString folder = CFxPrivateFolder::Make(runtime + QStringLiteral("/vexil"));
        if (!folder.isEmpty())
            return folder;
    }
    return CFxPrivateFolder::UserTempFolder();
}

QString CFxInstanceChannel::displayName()
{
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    return wayland.isEmpty() ? qEnvironmentVariable("DISPLAY") : wayland;
}

QString CFxInstanceChannel::socketPrefix(const QString& id)
{
    // Instances showing on different displays belong to different sessions: the display is
    // part of the name, so that a program started on one display never hands its drawing to
    // an instance that shows on another. The id may hold any characters; a hash keeps the
    // socket name short and plain.
    const QString session = id + QLatin1Char('\n') + displayName();
    const QByteArray hash = QCryptographicHash::hash(session.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("instance-") + QString::fromLatin1(hash) + QLatin1Char('-');
}

QString CFxInstanceChannel::lockPath(const QString& folder, const QString& id)
{
    return folder + QStringLiteral("/lock-") + socketPrefix(id);
}

bool CFxInstanceChannel::listen(const Handler& handler)
{
    const QString folder = socketFolder();
    if (folder.isEmpty())
        return false;
    ChannelLock lock(lockPath(folder, m_id));
    m_handler = handler;
    const QString path = folder + QLatin1Char('/') + socketPrefix(m_id) + QString::number(::getpid());
    QLocalServer::removeServer(path);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &CFxInstanceChannel::onNewConnection);
    return true;
}

bool CFxInstanceChannel::isListening() const
{
    return m_server && m_server->isListening();
}

void CFxInstanceChannel::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (m_connections >= kMaxConnections) {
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
        socket->setReadBufferSize(kHeaderSize + kMaxPayload);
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

CFxInstanceChannel::FrameState CFxInstanceChannel::decode(const QByteArray& received, quint32& tag, QByteArray* payload)
{
    if (received.size() < kHeaderSize)
        return FrameState::NeedMore;
    tag = qFromLittleEndian<quint32>(received.constData());
    const quint32 length = qFromLittleEndian<quint32>(received.constData() + 4);
    if (length > kMaxPayload)
        return FrameState::Refused;
    if (received.size() < kHeaderSize + qint64(length))
        return FrameState::NeedMore;
    if (payload)
        *payload = received.mid(kHeaderSize, length);
    return FrameState::Complete;
}

void CFxInstanceChannel::onReadyRead(QLocalSocket* socket)
{
    quint32 tag = 0;
    // The header tells the length; the whole frame is taken only once it is all there.
    const QByteArray head = socket->peek(kHeaderSize);
    if (decode(head, tag, nullptr) == FrameState::Refused) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    if (head.size() < kHeaderSize)
        return;
    const qint64 whole = kHeaderSize + qint64(qFromLittleEndian<quint32>(head.constData() + 4));
    QByteArray payload;
    if (socket->bytesAvailable() < whole || decode(socket->read(whole), tag, &payload) != FrameState::Complete)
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

CFxInstanceChannel::SendResult CFxInstanceChannel::send(const QString& id, quint32 tag,
                                                        const QByteArray& payload, int timeoutMs)
{
    if (quint32(payload.size()) > kMaxPayload)
        return SendResult::Failed;
    const QString folder = socketFolder();
    if (folder.isEmpty())
        return SendResult::NoReceiver;

    // Lookups are serialised with the start and end of instances of the same id.
    ChannelLock lock(lockPath(folder, id));
    const QStringList names = QDir(folder).entryList({ socketPrefix(id) + QLatin1Char('*') },
                                                     QDir::System | QDir::Files, QDir::Time);
    QDeadlineTimer deadline(timeoutMs);
    for (const QString& name : names) {
        const QString path = folder + QLatin1Char('/') + name;
        QLocalSocket socket;
        socket.connectToServer(path);
        if (!socket.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime())))) {
            // Nobody listens there any more (an instance that ended without cleaning up).
            if (socket.error() == QLocalSocket::ConnectionRefusedError)
                QFile::remove(path);
            continue;
        }
        lock.unlock();
        socket.write(frame(tag, payload));
        while (socket.bytesToWrite() > 0) {
            if (!socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime()))))
                return SendResult::Failed;
        }
        while (socket.bytesAvailable() < 1) {
            if (deadline.hasExpired() || !socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
                return SendResult::Failed;
        }
        char answer = 0;
        socket.read(&answer, 1);
        return answer == 1 ? SendResult::Delivered : SendResult::NotHandled;
    }
    return SendResult::NoReceiver;
}
