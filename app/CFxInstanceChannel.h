#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QDeadlineTimer;
#include <QStringList>

// The listening end of the channel: made by the network module (CFxNetworkModule,
// "instance.listen"), which alone maps Qt Network.
class CFxInstanceServer : public QObject
{
public:
    using QObject::QObject;
    virtual bool isListening() const = 0;
    // The connections open now.
    virtual int connectionCount() const = 0;
};

// The per-user channel between instances of the program and from other programs of the same
// user on the same display: a local socket in a folder that only this user can enter. A message is one frame
// (32-bit tag, 32-bit length, payload, little-endian); the receiver answers each frame with
// one byte, 1 when the message was handled and 0 otherwise.
//
// Whether an instance runs at all is known without the sockets: every instance holds a shared
// lock of the kernel on a file of its id ("running-...") from hold() to its end, so that a
// sender that finds the lock free knows at once that nobody will answer and never loads Qt
// Network. An instance listens later (once its window is shown); a sender that finds the lock
// held but nobody listening yet tries again until its time is up.
class CFxInstanceChannel : public QObject
{
    Q_OBJECT
public:
    // Tag of the single-instance hand-off (payload: UTF-16 text).
    static constexpr quint32 kInstanceTag = 0xBAD0BAD0u;
    // Tag of command strings from other programs (payload: 8-bit text).
    static constexpr quint32 kCommandTag = 0x434D4453u;
    // Largest payload accepted; longer frames are refused and the connection closed.
    static constexpr quint32 kMaxPayload = 256 * 1024;
    // Connections served at once; more are closed as they come. Each buffers one frame at
    // most, so the channel never holds more than kMaxConnections frames of kMaxPayload.
    static constexpr int kMaxConnections = 16;

    enum class SendResult { Delivered, NotHandled, NoReceiver, Failed };
    // What the bytes received from a peer so far hold: not yet a whole frame, a frame (its tag
    // and payload given), or a frame announcing more than kMaxPayload (the peer is cut off).
    enum class FrameState { NeedMore, Complete, Refused };
    static FrameState decode(const QByteArray& received, quint32& tag, QByteArray* payload);

    // handler(tag, payload) -> handled
    using Handler = std::function<bool(quint32, const QByteArray&)>;

    explicit CFxInstanceChannel(const QString& id, QObject* parent = nullptr);
    ~CFxInstanceChannel() override;

    // Makes this process an instance of the id (the lock above) without answering yet; false
    // when the lock could not be taken. listen() does it too.
    bool hold();
    bool isHeld() const { return m_runningLock >= 0; }
    // Starts answering under the id. False when the socket could not be opened (the network
    // module is missing, or the folder refuses it).
    bool listen(const Handler& handler);
    bool isListening() const;
    // The connections open now.
    int connectionCount() const;

    // The private folder of the channel's sockets (created with mode 0700 when missing);
    // empty when no such folder can be had.
    static QString socketFolder();
    // Sends one frame to a running instance with this id and waits for its answer. NoReceiver
    // at once when no instance holds the id; while one holds it but does not listen yet, the
    // look-up is repeated until the time is up.
    static SendResult send(const QString& id, quint32 tag, const QByteArray& payload, int timeoutMs);
    // The prefix of the socket names of the id inside the folder: one per id and display.
    static QString socketPrefix(const QString& id);
    // The display the program shows on (WAYLAND_DISPLAY, else DISPLAY); empty without one.
    static QString displayName();

    // The network module's halves of listen() and send().
    using ListenFunc = CFxInstanceServer* (*)(const QString& path, const Handler& handler, QObject* parent);
    using SendFunc = SendResult (*)(const QStringList& paths, quint32 tag, const QByteArray& payload,
                                    const QDeadlineTimer& deadline, const std::function<void()>& connected);

private:
    static QString lockPath(const QString& folder, const QString& id);
    static QString runningPath(const QString& folder, const QString& id);

    QString m_id;
    CFxInstanceServer* m_server = nullptr;
    int m_runningLock = -1;
};
