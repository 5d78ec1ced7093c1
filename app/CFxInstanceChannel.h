#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;
class QLocalSocket;

// The per-user channel between instances of the program and from other programs of the same
// user on the same display: a local socket in a folder that only this user can enter. A message is one frame
// (32-bit tag, 32-bit length, payload, little-endian); the receiver answers each frame with
// one byte, 1 when the message was handled and 0 otherwise.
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

    // Starts answering under the id. False when the socket could not be opened.
    bool listen(const Handler& handler);
    bool isListening() const;
    // The connections open now.
    int connectionCount() const { return m_connections; }

    // The private folder of the channel's sockets (created with mode 0700 when missing);
    // empty when no such folder can be had.
    static QString socketFolder();
    // Sends one frame to a running instance with this id and waits for its answer.
    static SendResult send(const QString& id, quint32 tag, const QByteArray& payload, int timeoutMs);
    // The prefix of the socket names of the id inside the folder: one per id and display.
    static QString socketPrefix(const QString& id);
    // The display the program shows on (WAYLAND_DISPLAY, else DISPLAY); empty without one.
    static QString displayName();

private:
    static QString lockPath(const QString& folder, const QString& id);
    void onNewConnection();
    void onReadyRead(QLocalSocket* socket);

    QString m_id;
    QLocalServer* m_server = nullptr;
    Handler m_handler;
    int m_connections = 0;
};
