/*
 * Serves the automation objects on the user's session bus and decides how long the program lives
 * for its clients. Start connects, checks that the bus runs as this user, registers one virtual
 * object for the whole tree and gathers the connections that may hear signals. A call arrives in
 * handleMessage, is checked in Dispatch and runs in callMember or properties, where runHandler
 * turns exceptions into error replies. Locks count what keeps the program alive, and ReleaseClient
 * gives back what a client held once its connection ends. Stop sends waiting signals and answers
 * before it disconnects.
 */
#include "CFxDBusServer.h"

#include <QPointer>
#include <memory>
#include <algorithm>

#include "CFxAutomationContract.h"
#include "CFxAutomationObject.h"
#include "CFxDBusSignalSender.h"
#include "CFxDBusValue.h"
#include "CFxMessageBox.h"
#include "OdError.h"
#include "CFxSystemServices.h"
#include "CFxUI.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFileInfo>
#include <QSet>
#include <QTimer>

#include <unistd.h>

namespace {

QString tr(const char* text)
{
  return QCoreApplication::translate("CFxDBusServer", text);
}

const QString kIntrospectable = QStringLiteral("org.freedesktop.DBus.Introspectable");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kPeer = QStringLiteral("org.freedesktop.DBus.Peer");

QDBusMessage errorReply(const QDBusMessage& message, const CFxAutomationError& error)
{
  return message.createErrorReply(error.name, error.text);
}

QDBusMessage errorReply(const QDBusMessage& message, const char* name, const QString& text)
{
  return message.createErrorReply(QString::fromLatin1(name), text);
}

// The value a handler gave, in the form its declared type travels in.
QVariant outgoing(const QVariant& value, const QString& signature)
{
  // Qt marshals a QVariant as its content's own type, so a member declared "v" needs the
  // QDBusVariant wrapper for the reply to carry a variant.
  if (signature == QLatin1String("v"))
    return QVariant::fromValue(QDBusVariant(value));
  return value;
}

// The in-arguments as handlers take them: a "v" unwrapped, a trailing a{sv} as the options.
// The arguments have been checked against the member's signature: one type per argument.
bool incoming(const QDBusMessage& message, const QStringList& types, CFxAutomationCall& call, QString& problem)
{
  const QVariantList args = message.arguments();
  for (int i = 0; i < args.size() && i < types.size(); ++i) {
    const QString& type = types.at(i);
    const QVariant& arg = args.at(i);
    if (type == QLatin1String("a{sv}")) {
      QVariantMap options;
      // Qt leaves a map received from the bus undecoded in a QDBusArgument, while a message built
      // inside the process may hold the map itself; both forms are read.
      if (arg.metaType() == QMetaType::fromType<QDBusArgument>()) {
        const QDBusArgument a = arg.value<QDBusArgument>();
        a >> options;
      } else {
        options = arg.toMap();
      }
      for (auto it = options.begin(); it != options.end(); ++it) {
        if (it.value().metaType() == QMetaType::fromType<QDBusVariant>())
          it.value() = it.value().value<QDBusVariant>().variant();
      }
      call.options = options;
      // An invalid placeholder keeps the positions in call.in equal to those of the signature: for
      // "sa{sv}" the text is the first entry, the second stays invalid, and the map's content is
      // in options.
      call.in << QVariant();
      continue;
    }
    if (type == QLatin1String("v")) {
      call.in << arg.value<QDBusVariant>().variant();
      continue;
    }
    if (type == QLatin1String("o")) {
      call.in << arg.value<QDBusObjectPath>().path();
      continue;
    }
    call.in << arg;
  }
  Q_UNUSED(problem);
  return true;
}

QString standardInterfaces()
{
  return QStringLiteral(
      "  <interface name=\"org.freedesktop.DBus.Introspectable\">\n"
      "    <method name=\"Introspect\"><arg name=\"xml_data\" type=\"s\" direction=\"out\"/></method>\n"
      "  </interface>\n"
      "  <interface name=\"org.freedesktop.DBus.Properties\">\n"
      "    <method name=\"Get\"><arg name=\"interface_name\" type=\"s\" direction=\"in\"/>"
      "<arg name=\"property_name\" type=\"s\" direction=\"in\"/><arg name=\"value\" type=\"v\" direction=\"out\"/></method>\n"
      "    <method name=\"Set\"><arg name=\"interface_name\" type=\"s\" direction=\"in\"/>"
      "<arg name=\"property_name\" type=\"s\" direction=\"in\"/><arg name=\"value\" type=\"v\" direction=\"in\"/></method>\n"
      "    <method name=\"GetAll\"><arg name=\"interface_name\" type=\"s\" direction=\"in\"/>"
      "<arg name=\"values\" type=\"a{sv}\" direction=\"out\"/></method>\n"
      "    <signal name=\"PropertiesChanged\"><arg name=\"interface_name\" type=\"s\"/>"
      "<arg name=\"changed_properties\" type=\"a{sv}\"/><arg name=\"invalidated_properties\" type=\"as\"/></signal>\n"
      "  </interface>\n");
}

} // namespace

CFxDBusServer::CFxDBusServer()
    : m_connection(QStringLiteral("vexil-automation-unconnected")),
      m_replyConnection(QStringLiteral("vexil-automation-unconnected"))
{
  m_quietTimer.setSingleShot(true);
  m_quietTimer.setInterval(kQuietPeriodMs);
  connect(&m_quietTimer, &QTimer::timeout, this, &CFxDBusServer::quietPeriodEnded);
  CFxDBusValue::RegisterTypes();
}

CFxDBusServer::~CFxDBusServer()
{
  // The clients' objects are destroyed while the server is still whole, because their destructors
  // call Remove and Unlock on it. Stop comes after, so signals raised on the way can still go out.
  m_clientObjects.clear();
  Stop();
}

QString CFxDBusServer::SessionBusAddress(QString* reason)
{
  QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
  if (address.isEmpty()) {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString socket = runtime + QStringLiteral("/bus");
    if (!runtime.isEmpty() && QFileInfo(socket).exists())
      address = QStringLiteral("unix:path=") + socket;
  }
  if (address.isEmpty()) {
    if (reason)
      *reason = tr("no session bus is set (DBUS_SESSION_BUS_ADDRESS) and $XDG_RUNTIME_DIR/bus does not exist");
    return QString();
  }
  // Every address of the list must be a local socket: the program neither starts a bus
  // (autolaunch:, launchd:) nor talks to one over the network.
  for (const QString& part : address.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    // One foreign entry refuses the whole list, since connecting may try each of them:
    // "unix:path=/a;tcp:host=b" gives an empty address.
    if (!part.startsWith(QLatin1String("unix:"))) {
      if (reason)
        *reason = tr("the session bus address \"%1\" is not a local socket").arg(address);
      return QString();
    }
  }
  return address;
}

bool CFxDBusServer::Start(const QString& address, QString* reason, bool claimName)
{
  Stop();
  // The server's own pointer makes the connection name distinct, so two servers in one process do
  // not share a QDBusConnection.
  m_connectionName = QStringLiteral("vexil-automation-%1").arg(quintptr(this), 0, 16);
  m_connection = QDBusConnection::connectToBus(address, m_connectionName);
  auto fail = [&](const QString& why) {
    if (reason)
      *reason = why;
    // disconnectFromBus closes the connection only when its last QDBusConnection is gone, so
    // m_connection is replaced as well. m_connectionName stays set, which makes the next Stop run
    // its course and clear it.
    QDBusConnection::disconnectFromBus(m_connectionName);
    m_connection = QDBusConnection(m_connectionName);
    return false;
  };
  if (!m_connection.isConnected())
    return fail(tr("the session bus at \"%1\" cannot be reached: %2").arg(address, m_connection.lastError().message()));
  // A bus run by another user would hand the model to that user's programs.
  const QDBusReply<uint> daemonUser = m_connection.interface()->serviceUid(QStringLiteral("org.freedesktop.DBus"));
  if (!daemonUser.isValid() || daemonUser.value() != uint(::getuid()))
    return fail(tr("the session bus at \"%1\" does not belong to this user").arg(address));
  if (!m_connection.registerVirtualObject(QString::fromLatin1(kRootPath), this, QDBusConnection::SubPath))
    return fail(tr("the object tree cannot be served: %1").arg(m_connection.lastError().message()));
  // The slot is found by name through the string form of SLOT, so nameOwnerChanged must remain a
  // slot taking three QStrings. The subscription precedes the listing of names below: a connection
  // that appears in between is announced, and one met twice is added once by Admit.
  m_connection.connect(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameOwnerChanged"), this,
                       SLOT(nameOwnerChanged(QString, QString, QString)));
  // With claimName false the tree is served under the connection's unique name only, until
  // ClaimName is called.
  if (claimName) {
    QString why;
    if (!RegisterName(&why))
      return fail(why);
  }
  m_signals = std::make_unique<CFxDBusSignalSender>(m_connection);
  // Signals carry command names and file paths: on a bus that admits other users too they go
  // to the connections of this user only (those there now, and those that come).
  m_audience.clear();
  m_signals->SetAudience(m_audience);
  const QDBusReply<QStringList> names = m_connection.interface()->registeredServiceNames();
  if (names.isValid())
    for (const QString& name : names.value())
      if (name.startsWith(QLatin1Char(':')))
        Hear(name);
  // Set last, because EmitSignal drops signals and ClaimName refuses until the start has
  // succeeded.
  m_serving = true;
  return true;
}

void CFxDBusServer::Hear(const QString& connection)
{
  // Admitting a connection of this user adds it.
  if (connection != m_connection.baseService())
    Admit(connection);
}

void CFxDBusServer::Unhear(const QString& connection)
{
  m_callerUsers.remove(connection);
  if (m_audience.removeAll(connection) && m_signals)
    m_signals->SetAudience(m_audience);
}

bool CFxDBusServer::RegisterName(QString* reason)
{
  // QueueService makes the bus put the program in line when the name is taken, and
  // AllowReplacement lets a later owner take it over. A valid reply therefore counts as success
  // whether the name is held now or only waited for.
  const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> name = m_connection.interface()->registerService(
      QString::fromLatin1(kService), QDBusConnectionInterface::QueueService, QDBusConnectionInterface::AllowReplacement);
  if (name.isValid())
    return true;
  if (reason)
    *reason = tr("the name %1 cannot be claimed: %2").arg(QString::fromLatin1(kService), name.error().message());
  return false;
}

bool CFxDBusServer::ClaimName(QString* reason)
{
  if (!m_serving) {
    if (reason)
      *reason = tr("the program is not connected to a session bus");
    return false;
  }
  if (RegisterName(reason))
    return true;
  Stop();
  return false;
}

void CFxDBusServer::Stop()
{
  // Repeated calls return here. A Start that failed leaves only the connection name set, and the
  // rest then runs with m_connection unconnected.
  if (!m_serving && m_connectionName.isEmpty())
    return;
  // What was raised before the end still goes out, and every call still waiting for its
  // answer gets one (the bus's own calls below go after them, so they are on their way before
  // the connection closes).
  m_signals.reset();
  AnswerPending();
  if (m_connection.isConnected()) {
    m_connection.unregisterObject(QString::fromLatin1(kRootPath), QDBusConnection::UnregisterTree);
    m_connection.interface()->unregisterService(QString::fromLatin1(kService));
  }
  QDBusConnection::disconnectFromBus(m_connectionName);
  m_connectionName.clear();
  // m_objects is not touched, so the objects stay registered and a later Start serves them again
  // under the same paths.
  m_serving = false;
}

void CFxDBusServer::Lock()
{
  ++m_locks;
  m_quietTimer.stop();
}

void CFxDBusServer::Unlock()
{
  // The test for a positive count comes before the decrement, so a surplus Unlock cannot make it
  // negative. With two locks held, the first Unlock leaves 1 and only the second starts the quiet
  // period.
  if (m_locks > 0 && --m_locks == 0 && m_endWhenUnused)
    m_quietTimer.start();
}

void CFxDBusServer::quietPeriodEnded()
{
  if (m_locks == 0 && m_endWhenUnused)
    QCoreApplication::quit();
}

void CFxDBusServer::Add(CFxAutomationObject* object)
{
  m_objects.insert(object->Path(), object);
}

void CFxDBusServer::Remove(CFxAutomationObject* object)
{
  auto it = m_objects.find(object->Path());
  // Another object may have taken the path since, as Add replaces entries; comparing the pointer
  // keeps the old object's destructor from removing the new one.
  if (it != m_objects.end() && it.value() == object)
    m_objects.erase(it);
}

CFxAutomationObject* CFxDBusServer::Find(const QString& path) const
{
  return m_objects.value(path);
}

void CFxDBusServer::HoldForClient(const QString& client, std::unique_ptr<CFxAutomationObject> object)
{
  // Ownership passes to the server, which destroys the object when the client leaves the bus or
  // when the server itself is destroyed.
  m_clientObjects[client].push_back(std::move(object));
}

bool CFxDBusServer::LockForClient(const QString& client, bool lock)
{
  if (lock) {
    // Counted per client as well as in m_locks, so that ReleaseClient can give back exactly what
    // this client still holds.
    ++m_clientLocks[client];
    Lock();
    return true;
  }
  auto it = m_clientLocks.find(client);
  // A client cannot unlock more than it locked: after two locks the third unlock returns false and
  // the locks of others remain.
  if (it == m_clientLocks.end() || it.value() == 0)
    return false;
  if (--it.value() == 0)
    m_clientLocks.erase(it);
  Unlock();
  return true;
}

void CFxDBusServer::ReleaseClient(const QString& client)
{
  m_callerUsers.remove(client);
  const int locks = m_clientLocks.take(client);
  // The objects go first (each lets go of its own lock), then the client's locks.
  auto it = m_clientObjects.find(client);
  if (it != m_clientObjects.end()) {
    // The list is moved out and its entry erased first, so the map is settled while the
    // destructors call back into the server. A client with two lock-holding objects and three
    // locks lowers m_locks by five, and the quiet period can begin only at the last step.
    std::vector<std::unique_ptr<CFxAutomationObject>> objects = std::move(it->second);
    m_clientObjects.erase(it);
    objects.clear();
  }
  for (int i = 0; i < locks; ++i)
    Unlock();
}

void CFxDBusServer::nameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner)
{
  Q_UNUSED(oldOwner);
  // Well-known names are skipped: only unique names, which begin with a colon, stand for one
  // connection. The bus reports an empty new owner when that connection ends.
  if (!name.startsWith(QLatin1Char(':')))
    return;
  if (newOwner.isEmpty()) {
    ReleaseClient(name);
    Unhear(name);
  } else {
    Hear(name);
  }
}

void CFxDBusServer::EmitSignal(const QString& path, const QString& interfaceName, const char* name)
{
  if (m_serving && m_signals)
    m_signals->Post(path, interfaceName, name);
}

void CFxDBusServer::EmitSignal(const QString& path, const QString& interfaceName, const char* name, const QString& text)
{
  if (m_serving && m_signals)
    m_signals->Post(path, interfaceName, name, text);
}

void CFxDBusServer::FlushSignals()
{
  if (m_signals)
    m_signals->Flush();
}

bool CFxDBusServer::Admit(const QString& sender)
{
  if (sender.isEmpty())
    return false;
  // The user id is asked once per connection, since the question blocks until the bus answers. A
  // unique name is not reused during a bus's life, and ReleaseClient and Unhear drop the entry
  // when its connection ends.
  auto it = m_callerUsers.constFind(sender);
  if (it == m_callerUsers.constEnd()) {
    const QDBusReply<uint> user = m_connection.interface()->serviceUid(sender);
    // A caller whose user the bus cannot tell is not admitted (and asked again next time).
    if (!user.isValid())
      return false;
    it = m_callerUsers.insert(sender, user.value());
  }
  static const uint kUser = uint(::getuid());
  if (it.value() != kUser)
    return false;
  // A caller of this user hears the signals its calls raise, even before the bus told of it.
  if (!m_audience.contains(sender) && sender != m_connection.baseService() && sender.startsWith(QLatin1Char(':'))) {
    m_audience << sender;
    if (m_signals)
      m_signals->SetAudience(m_audience);
  }
  return true;
}

// Compares both ways: what the contract declares without a handler, and handlers the contract does
// not declare. A property Visible that can be read and written expects "Get.Visible" and
// "Set.Visible". Only InterfaceName() and the object's own handler table are looked at, not what
// an override of HandlerFor or InterfaceNames adds.
QStringList CFxDBusServer::CompareWithContract(const CFxAutomationObject& object)
{
  QStringList problems;
  const CFxAutomationInterface* iface = CFxAutomationContract::Get().Find(object.InterfaceName());
  if (!iface)
    return { QStringLiteral("no interface file for %1").arg(object.InterfaceName()) };
  QSet<QString> expected;
  for (const auto& m : iface->methods)
    expected << m.name;
  for (const auto& p : iface->properties) {
    if (p.readable)
      expected << QStringLiteral("Get.") + p.name;
    if (p.writable)
      expected << QStringLiteral("Set.") + p.name;
  }
  for (const QString& name : expected) {
    if (!object.Handlers().contains(name))
      problems << QStringLiteral("%1: %2 has no handler").arg(object.InterfaceName(), name);
  }
  for (auto it = object.Handlers().constBegin(); it != object.Handlers().constEnd(); ++it) {
    if (!expected.contains(it.key()))
      problems << QStringLiteral("%1: %2 is not in the contract").arg(object.InterfaceName(), it.key());
  }
  problems.sort();
  return problems;
}

QString CFxDBusServer::introspect(const QString& path) const
{
  QString xml = QStringLiteral(
      "<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\"\n"
      " \"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd\">\n<node>\n");
  if (const CFxAutomationObject* object = Find(path)) {
    xml += standardInterfaces();
    for (const QString& name : object->InterfaceNames())
      if (const CFxAutomationInterface* iface = CFxAutomationContract::Get().Find(name))
        xml += QStringLiteral("  ") + iface->xml + QLatin1Char('\n');
  }
  // The nodes below this path.
  const QString prefix = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
  QSet<QString> children;
  for (auto it = m_objects.constBegin(); it != m_objects.constEnd(); ++it) {
    // For the path "/org/vexil/Vexil" an object at "/org/vexil/Vexil/Application/3" yields the
    // child "Application", and the set folds its siblings into one node. A path without an object
    // still gets an answer listing its children, so a bus browser can walk down to the objects.
    if (it.key().startsWith(prefix))
      children << it.key().mid(prefix.size()).section(QLatin1Char('/'), 0, 0);
  }
  QStringList sorted(children.begin(), children.end());
  sorted.sort();
  for (const QString& child : sorted)
    xml += QStringLiteral("  <node name=\"%1\"/>\n").arg(child);
  xml += QStringLiteral("</node>\n");
  return xml;
}

bool CFxDBusServer::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
  if (message.type() != QDBusMessage::MethodCallMessage)
    return false;
  // Long work (a regeneration) looks at the waiting input and so lets this call in. What only
  // reads (a property, the interfaces, a ping) is answered at once; whatever else could change
  // the drawing under the work runs once the work is over, never in its middle.
  CFxSystemServices* services = GetFxSystemServices();
  if (CFxUI* ui = services ? services->GetUI() : nullptr; ui && ui->IsCollectingPendingInput() && !OnlyReads(message)) {
    // The delayed flag tells Qt that the reply will be sent by hand. The timer passes the call
    // through handleMessage again, where it is put off once more if the work still runs; the
    // server as the timer's context cancels it when the server is destroyed. Message and
    // connection are captured by value, since the references end with this call.
    message.setDelayedReply(true);
    QTimer::singleShot(0, this, [this, message, connection] { handleMessage(message, connection); });
    return true;
  }
  // A handler may run a nested event loop that brings in another call, so the outer call's
  // connection is put back afterwards and not simply cleared.
  const QDBusConnection saved = m_replyConnection;
  m_replyConnection = connection;
  const QDBusMessage reply = Dispatch(message);
  m_replyConnection = saved;
  // Answered later, once what the call started has ended.
  if (reply.type() == QDBusMessage::InvalidMessage)
    return true;
  if (!message.isReplyRequired() && reply.type() != QDBusMessage::ErrorMessage)
    return true;
  // The caller hears what its call raised before the answer.
  FlushSignals();
  QDBusConnection(connection).send(reply);
  return true;
}

bool CFxDBusServer::OnlyReads(const QDBusMessage& message)
{
  const QString iface = message.interface(), member = message.member();
  // The interface must be named for a call to count as reading: "Get" without one is put off like
  // a method, and so is Set of the Properties interface.
  return (iface == kProperties && (member == QLatin1String("Get") || member == QLatin1String("GetAll")))
         || (iface == kIntrospectable && member == QLatin1String("Introspect")) || iface == kPeer;
}

QDBusMessage CFxDBusServer::Dispatch(const QDBusMessage& message)
{
  // Admission comes before everything else, so a caller of another user gets AccessDenied for
  // introspection and pings too, and cannot tell which paths exist.
  if (!Admit(message.service()))
    return errorReply(message, CFxAutomationError::kAccessDenied,
                      tr("Only programs of the user who runs Vexil may use its automation."));
  const QString path = message.path();
  const QString iface = message.interface();
  if (iface == kIntrospectable && message.member() == QLatin1String("Introspect"))
    return message.createReply(introspect(path));
  if (iface == kPeer) {
    if (message.member() == QLatin1String("Ping"))
      return message.createReply();
    if (message.member() == QLatin1String("GetMachineId"))
      return message.createReply(QString::fromLatin1(QDBusConnection::localMachineId()));
  }
  CFxAutomationObject* object = Find(path);
  QString gone;
  if (!object || object->Gone(&gone))
    return errorReply(message, CFxAutomationError::kUnknownObject,
                      object ? gone : tr("There is no object at %1; the drawing or object it stood for is gone.").arg(path));
  const QStringList names = object->InterfaceNames();
  // The interface asked for (of a method, or the first argument of Properties), else the first
  // of the object's that declares the member.
  const bool properties = iface == kProperties;
  const QString asked = properties ? message.arguments().value(0).toString() : iface;
  if (!asked.isEmpty() && !names.contains(asked))
    return errorReply(message, CFxAutomationError::kUnknownInterface,
                      tr("The object at %1 has no interface %2.").arg(path, asked));
  // Ends as the interface that declares the member, or as the first candidate when none does, so
  // that callMember or properties can answer with its own error. With interfaces A and B and a
  // method only B declares, it starts as A and the second pass makes it B. GetAll has no second
  // argument, so member is empty there and the first candidate serves.
  const CFxAutomationInterface* contract = nullptr;
  const QString member = properties ? message.arguments().value(1).toString() : message.member();
  for (const QString& name : names) {
    if (!asked.isEmpty() && name != asked)
      continue;
    const CFxAutomationInterface* candidate = CFxAutomationContract::Get().Find(name);
    if (!candidate)
      return errorReply(message, CFxAutomationError::kFailed, tr("The interface %1 is not described.").arg(name));
    if (!contract)
      contract = candidate;
    if (properties ? candidate->properties.contains(member) : candidate->methods.contains(member)) {
      contract = candidate;
      break;
    }
  }
  if (properties)
    return this->properties(message, *object, *contract);
  return callMember(message, *object, *contract);
}

namespace {

// Runs a handler in the member frame: failures become error replies.
// The client cannot answer a message box, and no one may be at the screen: the boxes of the
// call are closed as Escape would close them, and a failure tells what they said.
QDBusMessage runHandler(const QDBusMessage& message, const CFxAutomationObject::Handler& handler, CFxAutomationCall& call,
                        const QString& what)
{
  // Lives for the whole call, so that boxes opened while the handler runs are recorded and told
  // can add their texts, one per line, after the failure's own text.
  CFxMessageBox::Unattended boxes;
  auto told = [&boxes](const QString& text) {
    QStringList lines{ text };
    for (const QString& box : boxes.Texts())
      lines << box;
    return lines.join(QLatin1Char('\n'));
  };
  try {
    handler(call);
  } catch (const CFxAutomationError& error) {
    return message.createErrorReply(error.name, told(error.text));
  } catch (const OdError& error) {
    return errorReply(message, CFxAutomationError::kFailed,
                      told(QCoreApplication::translate("CFxDBusServer", "%1 failed: %2").arg(what, error.description().qstr())));
  } catch (const std::exception& error) {
    return errorReply(message, CFxAutomationError::kFailed,
                      told(QCoreApplication::translate("CFxDBusServer", "%1 failed: %2").arg(what, QString::fromLocal8Bit(error.what()))));
  }
  // A default QDBusMessage has the type InvalidMessage, which the callers read as success; the
  // out-values are in call.
  return QDBusMessage();
}

} // namespace

// Shared by callMember, the function that Later hands out, and m_pending. The flag wanted says
// that the handler asked to answer later, returned that it has come back to callMember, and
// answered that a reply is settled and further answers are ignored. Before returned is set the
// reply goes back through callMember; after that the answering side sends it.
struct CFxDBusServer::PendingReply
{
  bool wanted = false, returned = false, answered = false;
  QDBusMessage message;
  QDBusConnection connection{ QString() };
  QDBusMessage reply;
};

void CFxDBusServer::KeepPending(const std::shared_ptr<PendingReply>& pending)
{
  // Those answered (or dropped) meanwhile go first: the list stays as long as what is pending.
  m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                 [](const std::weak_ptr<PendingReply>& p) {
                                   const auto kept = p.lock();
                                   return !kept || kept->answered;
                                 }),
                  m_pending.end());
  m_pending.push_back(pending);
}

void CFxDBusServer::AnswerPending()
{
  std::vector<std::weak_ptr<PendingReply>> pending;
  pending.swap(m_pending);
  for (const std::weak_ptr<PendingReply>& p : pending) {
    const auto later = p.lock();
    if (!later || later->answered)
      continue;
    // Marked here so that work ending after the stop finds its answer already given and sends
    // nothing.
    later->answered = true;
    later->reply = errorReply(later->message, CFxAutomationError::kFailed,
                              tr("The program quit before %1 ended.").arg(later->message.member()));
    // A call still in its handler gets the answer when the handler returns.
    if (later->returned)
      QDBusConnection(later->connection).send(later->reply);
  }
}

QDBusMessage CFxDBusServer::callMember(const QDBusMessage& message, CFxAutomationObject& object,
                                       const CFxAutomationInterface& iface)
{
  const QString member = message.member();
  auto m = iface.methods.constFind(member);
  if (m == iface.methods.constEnd())
    return errorReply(message, CFxAutomationError::kUnknownMethod,
                      tr("%1 has no method %2.").arg(object.InterfaceName(), member));
  // The signature has to match exactly, which is what lets incoming pair arguments and types by
  // position. A member declared "sa{sv}" is refused for "s" alone: the options map has to be sent
  // even when it is empty.
  if (message.signature() != m->inSignature)
    return errorReply(message, CFxAutomationError::kInvalidArgs,
                      tr("%1 takes arguments of type \"%2\", not \"%3\".").arg(member, m->inSignature, message.signature()));
  // This is a copy of the handler: if the object is destroyed during the call its table goes, but
  // this function stays.
  const CFxAutomationObject::Handler run = object.HandlerFor(member);
  if (!run)
    return errorReply(message, CFxAutomationError::kNotSupported, tr("%1 is not offered.").arg(member));
  CFxAutomationCall call;
  call.sender = message.service();
  QString problem;
  incoming(message, m->inTypes, call, problem);
  // The handler may run a nested event loop, in which the object can go (a drawing closed).
  const QStringList outTypes = m->outTypes;
  // Captures copies because a late answer runs after callMember has returned. A value beyond the
  // declared out-types gets an empty type and passes unwrapped.
  auto replyOf = [message, outTypes](const QVariantList& values, const QString& errorName, const QString& errorText) {
    if (!errorName.isEmpty())
      return message.createErrorReply(errorName, errorText);
    QVariantList out;
    for (int i = 0; i < values.size(); ++i)
      out << outgoing(values.at(i), outTypes.value(i));
    return message.createReply(out);
  };
  // An answer the handler leaves for later: sent when it comes, or by this function when it
  // came before the handler returned.
  const auto later = std::make_shared<PendingReply>();
  later->message = message;
  // The answer can come after the server's destruction; the QPointer then reads null and the flush
  // is left out.
  const QPointer<CFxDBusServer> server(this);
  // Taken now, since m_replyConnection belongs to the call being dispatched and may have changed
  // by the time a late answer comes.
  const QDBusConnection connection = m_replyConnection.isConnected() ? m_replyConnection : m_connection;
  later->connection = connection;
  call.Later = [later, server, replyOf]() -> CFxAutomationCall::Answer {
    // A call can be answered late only once; a second request gets an empty function.
    if (later->wanted)
      return {};
    later->wanted = true;
    if (server)
      server->KeepPending(later);
    return [later, server, replyOf](const QVariantList& values, const QString& errorName, const QString& errorText) {
      if (later->answered)
        return;
      later->answered = true;
      later->reply = replyOf(values, errorName, errorText);
      // An answer given inside the handler is only stored: callMember returns it and handleMessage
      // sends it, so one reply goes out.
      if (!later->returned)
        return;
      if (server)
        server->FlushSignals();
      QDBusConnection(later->connection).send(later->reply);
    };
  };
  QDBusMessage failed = runHandler(message, run, call, member);
  later->returned = true;
  if (failed.type() == QDBusMessage::ErrorMessage) {
    // A handler that asked for a late answer and then threw is answered by the error; the mark
    // keeps the late answer from becoming a second reply.
    later->answered = true;
    return failed;
  }
  if (later->wanted) {
    if (later->answered)
      return later->reply;
    // The InvalidMessage returned here tells handleMessage to send nothing; the answer function or
    // AnswerPending sends the reply.
    message.setDelayedReply(true);
    return QDBusMessage();
  }
  return replyOf(call.out, QString(), QString());
}

QDBusMessage CFxDBusServer::properties(const QDBusMessage& message, CFxAutomationObject& object,
                                       const CFxAutomationInterface& iface)
{
  const QVariantList args = message.arguments();
  const QString member = message.member();
  const QString interfaceName = args.value(0).toString();
  if (member == QLatin1String("GetAll") && message.signature() == QLatin1String("s")) {
    QVariantMap all;
    // One interface's, or every interface's when none is named.
    for (const QString& name : object.InterfaceNames()) {
      const CFxAutomationInterface* contract = CFxAutomationContract::Get().Find(name);
      if (!contract || (!interfaceName.isEmpty() && name != interfaceName))
        continue;
      for (const auto& p : contract->properties) {
        const CFxAutomationObject::Handler handler = p.readable ? object.HandlerFor(QStringLiteral("Get.") + p.name)
                                                                : CFxAutomationObject::Handler();
        if (!handler)
          continue;
        CFxAutomationCall call;
        call.sender = message.service();
        // Properties that cannot be read now are left out of the answer.
        if (runHandler(message, handler, call, p.name).type() != QDBusMessage::ErrorMessage && !call.out.isEmpty())
          all.insert(p.name, call.out.first());
      }
    }
    return message.createReply(QVariant::fromValue(all));
  }
  const bool get = member == QLatin1String("Get") && message.signature() == QLatin1String("ss");
  const bool set = member == QLatin1String("Set") && message.signature() == QLatin1String("ssv");
  if (!get && !set)
    return errorReply(message, CFxAutomationError::kInvalidArgs, tr("Properties has no method %1 taking \"%2\".")
                                                                     .arg(member, message.signature()));
  const QString name = args.value(1).toString();
  auto p = iface.properties.constFind(name);
  if (p == iface.properties.constEnd())
    return errorReply(message, CFxAutomationError::kUnknownProperty, tr("%1 has no property %2.").arg(object.InterfaceName(), name));
  if ((get && !p->readable) || (set && !p->writable))
    return errorReply(message, CFxAutomationError::kPropertyReadOnly,
                      get ? tr("The property %1 cannot be read.").arg(name) : tr("The property %1 is read-only.").arg(name));
  const CFxAutomationObject::Handler handler = object.HandlerFor((get ? QStringLiteral("Get.") : QStringLiteral("Set.")) + name);
  if (!handler)
    return errorReply(message, CFxAutomationError::kNotSupported, tr("The property %1 is not offered.").arg(name));
  // Later stays empty here, because a property is answered as soon as its handler returns.
  CFxAutomationCall call;
  call.sender = message.service();
  if (set) {
    const QDBusVariant value = args.value(2).value<QDBusVariant>();
    const QString type = QString::fromLatin1(QDBusMetaType::typeToSignature(value.variant().metaType()));
    QVariant plain = value.variant();
    QString actual = type;
    // Simple types show their type in the QVariant, but a struct, for example, arrives undecoded
    // in a QDBusArgument, which knows its own signature. A text sent to a property of type "i"
    // gives "s" and is refused, while a property declared "v" skips the comparison.
    if (plain.metaType() == QMetaType::fromType<QDBusArgument>())
      actual = plain.value<QDBusArgument>().currentSignature();
    if (p->inSignature != QLatin1String("v") && actual != p->inSignature)
      return errorReply(message, CFxAutomationError::kInvalidArgs,
                        tr("The property %1 takes a value of type \"%2\", not \"%3\".").arg(name, p->inSignature, actual));
    if (p->inSignature == QLatin1String("o"))
      plain = plain.value<QDBusObjectPath>().path();
    call.in << plain;
  }
  QDBusMessage failed = runHandler(message, handler, call, name);
  if (failed.type() == QDBusMessage::ErrorMessage)
    return failed;
  if (set)
    return message.createReply();
  // The Properties interface declares the result of Get as "v", so the value is wrapped whatever
  // type the property has.
  return message.createReply(QVariant::fromValue(QDBusVariant(call.out.value(0))));
}
