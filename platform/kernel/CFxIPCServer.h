#pragma once
// CFxIPCServer: the program's inter-process server, one per process. Helper programs that the
// program starts (the drawing converter) connect to it over a local socket in the user's own
// temporary folder, name their protocol and send messages; the server hands each message to
// the protocol registered under that name, on a thread of its own, so that it is served while
// the thread that started the helper is blocked waiting for it.
//
// Frames in both directions: 32-bit type, 32-bit payload length (little-endian), payload.
// A peer's first frame is Hello (payload: the protocol's name, UTF-8); then Message frames
// (payload: UTF-8 text), each answered by a Reply frame. Everything a peer sends is taken as
// hostile: an unknown type, a frame longer than allowed, a Hello that is not first or names no
// registered protocol, or a peer that does not read its replies gets the connection closed.
#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>

class CFxIPCProtocol;
class CFxIPCServer;
class QThread;

// The server's sockets, on the server's thread: made by the network module (CFxNetworkModule,
// "ipc.worker"), so that Qt Network is mapped only once a server is started.
class CFxIPCServerWorker : public QObject
{
public:
  // Listens under the socket name; false (and a warning) when it cannot.
  virtual bool listen(const QString& name) = 0;
  // Serves what peers have already sent, then closes every connection and the socket.
  virtual void close() = 0;

  // Held while a protocol handles a message, so that a protocol removed by SetProtocol is never
  // called afterwards.
  QMutex m_dispatch;
};

class CFxIPCServer
{
public:
  enum FrameType : quint32 { kHello = 1, kMessage = 2, kReply = 3 };
  static constexpr int kHeaderSize = 8;
  // Longest payload of a Message or Reply frame, and of a Hello frame.
  static constexpr quint32 kMaxMessage = 64 * 1024;
  static constexpr quint32 kMaxProtocolName = 256;
  // Peers connected at once; more are closed as they come.
  static constexpr int kMaxConnections = 8;
  // Replies a peer has left unread, in bytes, before it is cut off.
  static constexpr qint64 kMaxUnreadReplies = 256 * 1024;

  // What the bytes received so far begin with: not yet a whole frame, a whole frame (its type,
  // payload and size given), or a frame that is refused (unknown type or too long).
  enum class FrameState { NeedMore, Complete, Refused };
  static FrameState DecodeFrame(const QByteArray& received, quint32& type, QByteArray* payload, qsizetype* frameSize);
  static QByteArray EncodeFrame(quint32 type, const QByteArray& payload);

  // The process-wide server.
  static CFxIPCServer* get();
  ~CFxIPCServer();
  CFxIPCServer(const CFxIPCServer&) = delete;
  CFxIPCServer& operator=(const CFxIPCServer&) = delete;

  // Starts listening (true when it listens, also when it already did).
  bool Start();
  // Registers the protocol under the name; a null protocol removes the name.
  void SetProtocol(const QString& name, CFxIPCProtocol* protocol);
  // Serves what peers have already sent, closes every connection and stops listening; no
  // message arrives afterwards. Registrations end with it. True when the server was running.
  bool Shutdown();
  bool IsRunning() const;

  // The socket name of the server of the process with this id (the program's, for a helper it
  // started); empty when the user has no private folder for it.
  static QString ServerNameFor(qint64 processId);

  // Used by the server's thread.
  CFxIPCProtocol* protocol(const QString& name) const;

private:
  CFxIPCServer();

  mutable QMutex m_mutex;
  QHash<QString, CFxIPCProtocol*> m_protocols;
  QThread* m_thread = nullptr;
  CFxIPCServerWorker* m_worker = nullptr;
};

// The peer's side (not in the kernel library: a helper program builds it in with Qt Network): a
// helper program connects to the server of the program that started it.
class QLocalSocket;
class CFxIPCClient
{
public:
  CFxIPCClient();
  ~CFxIPCClient();
  CFxIPCClient(const CFxIPCClient&) = delete;
  CFxIPCClient& operator=(const CFxIPCClient&) = delete;

  // Connects to the server socket and names the protocol. False when no server answers.
  bool Connect(const QString& serverName, const QString& protocol, int timeoutMs);
  bool IsConnected() const;
  // Sends one message and waits for its reply. False (and the connection closed) when the
  // message is too long, the server is gone or its reply is malformed or late.
  bool Send(const QString& message, QString* reply, int timeoutMs);
  void Disconnect();

private:
  QLocalSocket* m_socket = nullptr;
  QByteArray m_received;
};
