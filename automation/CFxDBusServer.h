#pragma once
// CFxDBusServer: the automation model on the user's session bus. It owns the connection and
// the service name "org.vexil.Vexil", and serves the whole tree below "/org/vexil/Vexil" as
// one virtual object, so that every message (methods, Properties, Introspect) passes one gate
// first: the caller's Unix user, asked of the bus once per unique name, must be the program's
// own, else AccessDenied before anything runs. A bus whose daemon runs as another user is not
// served at all.
//
// The server also keeps the lock count of the class objects' clients: every object of the
// model holds one lock while it lives, and a client's objects and LockServer locks are let go
// when the client leaves the bus. Started for clients ("embedding" or "h"), the program ends in
// order 5000 ms after the count last fell to 0 and nothing took a lock meanwhile.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QHash>
#include <QString>
#include <QTimer>

#include <map>
#include <memory>
#include <vector>

class CFxAutomationObject;
class CFxDBusSignalSender;
struct CFxAutomationInterface;

class CFxDBusServer : public QDBusVirtualObject
{
  Q_OBJECT

public:
  static constexpr const char* kService = "org.vexil.Vexil";
  static constexpr const char* kRootPath = "/org/vexil/Vexil";
  static constexpr int kQuietPeriodMs = 5000;

  CFxDBusServer();
  ~CFxDBusServer() override;

  // The bus address the program may use: DBUS_SESSION_BUS_ADDRESS, else the user's
  // $XDG_RUNTIME_DIR/bus when that socket exists; only "unix:" addresses (the program never
  // starts a bus nor uses one over TCP). Empty, with the reason, when there is none.
  static QString SessionBusAddress(QString* reason);

  // Connects, checks the bus daemon's user, serves the tree and, unless told to wait, claims
  // the service name. False with the reason when automation cannot run; nothing is served then.
  bool Start(const QString& address, QString* reason, bool claimName = true);
  // Claims the service name of a server started without it: the program's start-up calls it
  // once it is done, so that no client finds the program before its first drawing is there.
  bool ClaimName(QString* reason);
  // Drops the name and the connection; the objects stay but are reachable no more.
  void Stop();
  bool IsServing() const { return m_serving; }
  QDBusConnection Connection() const { return m_connection; }

  // Ends the program in order after the quiet period once the count falls to 0.
  void SetEndWhenUnused(bool end) { m_endWhenUnused = end; }
  void Lock();
  void Unlock();
  int LockCount() const { return m_locks; }

  // Objects of the model: a new serial for a path, and the path registry.
  quint64 NextSerial() { return ++m_serial; }
  void Add(CFxAutomationObject* object);
  void Remove(CFxAutomationObject* object);
  CFxAutomationObject* Find(const QString& path) const;

  // An object made for a client (CreateInstance), kept until the client leaves the bus.
  void HoldForClient(const QString& client, std::unique_ptr<CFxAutomationObject> object);
  // A client's LockServer; false for an unlock without a lock of that client.
  bool LockForClient(const QString& client, bool lock);
  // Lets go of everything held for the client.
  void ReleaseClient(const QString& client);

  // Queues a signal of an object (no argument, or one text; the name is a literal); it leaves before the next reply to any call (see
  // CFxDBusSignalSender). Nothing is sent while the server is not serving.
  void EmitSignal(const QString& path, const QString& interfaceName, const char* name);
  void EmitSignal(const QString& path, const QString& interfaceName, const char* name, const QString& text);
  // Hands every queued signal to the connection.
  void FlushSignals();

  // Whether the caller may use the model: its user is the program's own.
  bool Admit(const QString& sender);
  // Whether the call only reads (a property or all of an interface's, the introspection data, a
  // ping): answered even while long work runs, which others wait for.
  static bool OnlyReads(const QDBusMessage& message);

  // The member handlers of an object against its interface in the contract: a line for every
  // member without a handler and every handler without a member (empty when they agree).
  static QStringList CompareWithContract(const CFxAutomationObject& object);

  // The reply to a call, as the bus would carry it (tests use it without a bus).
  QDBusMessage Dispatch(const QDBusMessage& message);

  QString introspect(const QString& path) const override;
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private Q_SLOTS:
  void nameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);
  void quietPeriodEnded();

private:
  bool RegisterName(QString* reason);
  // The signals go only to connections of the program's own user: a connection that came to
  // the bus is added when it is one, one that left taken out.
  void Hear(const QString& connection);
  void Unhear(const QString& connection);
  QDBusMessage callMember(const QDBusMessage& message, CFxAutomationObject& object, const CFxAutomationInterface& iface);
  QDBusMessage properties(const QDBusMessage& message, CFxAutomationObject& object, const CFxAutomationInterface& iface);
  struct PendingReply;
  void KeepPending(const std::shared_ptr<PendingReply>& pending);
  void AnswerPending();

  QDBusConnection m_connection;
  QDBusConnection m_replyConnection;   // the connection of the message being dispatched
  QString m_connectionName;
  bool m_serving = false;
  bool m_endWhenUnused = false;
  int m_locks = 0;
  quint64 m_serial = 0;
  QTimer m_quietTimer;
  std::unique_ptr<CFxDBusSignalSender> m_signals;
  QHash<QString, CFxAutomationObject*> m_objects;
  QHash<QString, uint> m_callerUsers;
  // The connections of the program's own user on the bus (but its own): those that hear signals.
  QStringList m_audience;
  std::map<QString, std::vector<std::unique_ptr<CFxAutomationObject>>> m_clientObjects;
  QHash<QString, int> m_clientLocks;
  // Calls whose answer comes later, once what they started has ended: those not answered yet
  // when the server stops (the program quits) are answered then with an error, so no caller is
  // left with only the connection dropping.
  std::vector<std::weak_ptr<PendingReply>> m_pending;
};
