#include "CFxInstanceChannel.h"

#include "CFxPrivateFolder.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <QtEndian>

#include "CFxNetworkModule.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace {

constexpr int kHeaderSize = 8;
// How long a sender waits before it looks again for an instance that holds the id but does not
// listen yet.
constexpr int kRetryMs = 20;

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

// The descriptor of the instance lock of the id, held shared; -1 when it cannot be had.
int holdShared(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    while (::flock(fd, LOCK_SH) != 0) {
        if (errno != EINTR) {
            ::close(fd);
            return -1;
        }
    }
    return fd;
}

// Whether an instance holds the lock: it is, unless an exclusive lock can be had at once. A
// file that cannot be opened tells nothing: the sockets are looked for then.
bool instanceHolds(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return true;
    int r;
    do
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    const bool held = r != 0;
    ::close(fd);
    return held;
}

} // namespace

CFxInstanceChannel::CFxInstanceChannel(const QString& id, QObject* parent)
    : QObject(parent)
    , m_id(id)
{
}

CFxInstanceChannel::~CFxInstanceChannel()
{
    const QString folder = (m_server || m_runningLock >= 0) ? socketFolder() : QString();
    ChannelLock lock(folder.isEmpty() ? QString() : lockPath(folder, m_id));
    delete m_server;   // closes the socket and takes its file away
    m_server = nullptr;
    if (m_runningLock >= 0)
        ::close(m_runningLock);   // lets the instance lock go
    m_runningLock = -1;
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

QString CFxInstanceChannel::runningPath(const QString& folder, const QString& id)
{
    return folder + QStringLiteral("/running-") + socketPrefix(id);
}

bool CFxInstanceChannel::hold()
{
    if (m_runningLock >= 0)
        return true;
    const QString folder = socketFolder();
    if (folder.isEmpty())
        return false;
    ChannelLock lock(lockPath(folder, m_id));
    m_runningLock = holdShared(runningPath(folder, m_id));
    return m_runningLock >= 0;
}

bool CFxInstanceChannel::listen(const Handler& handler)
{
    if (m_server)
        return m_server->isListening();
    const QString folder = socketFolder();
    if (folder.isEmpty())
        return false;
    // Qt Network is the network module's, loaded here.
    const auto listenOn = CFxNetworkModule::Get<ListenFunc>(CFxNetworkModule::kProgram, "instance.listen");
    if (!listenOn) {
        qWarning("The single-instance channel cannot listen: %s", qPrintable(CFxNetworkModule::Reason()));
        return false;
    }
    ChannelLock lock(lockPath(folder, m_id));
    if (m_runningLock < 0)
        m_runningLock = holdShared(runningPath(folder, m_id));
    const QString path = folder + QLatin1Char('/') + socketPrefix(m_id) + QString::number(::getpid());
    m_server = listenOn(path, handler, nullptr);
    if (m_server && !m_server->isListening()) {
        delete m_server;
        m_server = nullptr;
    }
    return m_server != nullptr;
}

bool CFxInstanceChannel::isListening() const
{
    return m_server && m_server->isListening();
}

int CFxInstanceChannel::connectionCount() const
{
    return m_server ? m_server->connectionCount() : 0;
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

CFxInstanceChannel::SendResult CFxInstanceChannel::send(const QString& id, quint32 tag,
                                                        const QByteArray& payload, int timeoutMs)
{
    if (quint32(payload.size()) > kMaxPayload)
        return SendResult::Failed;
    const QString folder = socketFolder();
    if (folder.isEmpty())
        return SendResult::NoReceiver;

    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        {
            // Lookups are serialised with the start and end of instances of the same id.
            ChannelLock lock(lockPath(folder, id));
            const QStringList names = QDir(folder).entryList({ socketPrefix(id) + QLatin1Char('*') },
                                                             QDir::System | QDir::Files, QDir::Time);
            if (!instanceHolds(runningPath(folder, id))) {
                // Nobody runs: the sockets left are those of instances that ended without
                // cleaning up.
                for (const QString& name : names)
                    QFile::remove(folder + QLatin1Char('/') + name);
                return SendResult::NoReceiver;
            }
            if (!names.isEmpty()) {
                const auto sendTo = CFxNetworkModule::Get<SendFunc>(CFxNetworkModule::kProgram, "instance.send");
                if (!sendTo) {
                    qWarning("The single-instance channel cannot send: %s", qPrintable(CFxNetworkModule::Reason()));
                    return SendResult::Failed;
                }
                QStringList paths;
                for (const QString& name : names)
                    paths << folder + QLatin1Char('/') + name;
                const SendResult result = sendTo(paths, tag, payload, deadline, [&lock] { lock.unlock(); });
                if (result != SendResult::NoReceiver)
                    return result;
            }
        }
        // An instance runs but does not listen yet (it listens once its window is shown).
        if (deadline.hasExpired())
            return SendResult::NoReceiver;
        QThread::msleep(quint64(qBound(qint64(1), deadline.remainingTime(), qint64(kRetryMs))));
    }
}
