#include "CFxInstanceChannel.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>

#include <unistd.h>
#include <sys/stat.h>

namespace {

constexpr int kHeaderSize = 8;
// A connection that sends no complete frame within this time is closed.
constexpr int kIdleTimeoutMs = 5000;

// True when the folder belongs to this user and nobody else may enter it.
bool isPrivateFolder(const QString& path)
{
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    return st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

QString makePrivateFolder(const QString& path)
{
    QDir().mkpath(path);
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid())
        ::chmod(native.constData(), 0700);
    return isPrivateFolder(path) ? path : QString();
}

QByteArray frame(quint32 tag, const QByteArray& payload)
{
    QByteArray out(kHeaderSize, '\0');
    qToLittleEndian<quint32>(tag, out.data());
    qToLittleEndian<quint32>(quint32(payload.size()), out.data() + 4);
    return out + payload;
}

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
    QLockFile lock(lockPath(folder, m_id));
    if (!folder.isEmpty())
        lock.lock();
    m_server->close();
}

QString CFxInstanceChannel::socketFolder()
{
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && isPrivateFolder(runtime)) {
        const QString folder = makePrivateFolder(runtime + QStringLiteral("/vexil"));
        if (!folder.isEmpty())
            return folder;
    }
    return makePrivateFolder(QDir::tempPath() + QStringLiteral("/vexil-") + QString::number(::getuid()));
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
    QLockFile lock(lockPath(folder, m_id));
    lock.lock();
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

void CFxInstanceChannel::onReadyRead(QLocalSocket* socket)
{
    if (socket->bytesAvailable() < kHeaderSize)
        return;
    QByteArray header = socket->peek(kHeaderSize);
    const quint32 tag = qFromLittleEndian<quint32>(header.constData());
    const quint32 length = qFromLittleEndian<quint32>(header.constData() + 4);
    if (length > kMaxPayload) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    if (socket->bytesAvailable() < kHeaderSize + qint64(length))
        return;
    socket->read(kHeaderSize);
    const QByteArray payload = socket->read(length);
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
    QLockFile lock(lockPath(folder, id));
    lock.lock();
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
