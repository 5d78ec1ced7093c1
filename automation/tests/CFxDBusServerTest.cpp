#include "CFxAcadApplication.h"
#include "TestSupport.h"
#include "CFxAppInfo.h"
#include "CFxApplicationsImpl.h"
#include "CFxSystemServicesFake.h"
#include "CFxAcadDocument.h"
#include "CFxAcadDocuments.h"
#include "CFxAcadMenuGroups.h"
#include "CFxAcadMenus.h"
#include "CFxAcadToolbars.h"
#include "CFxAutomationContract.h"
#include "CFxAutomationFactory.h"
#include "CFxAcadLayerStateManager.h"
#include "CFxAcadSecurityParams.h"
#include "CFxAutomationValues.h"
#include "CFxDBusServer.h"
#include "CFxDBusSignalSender.h"
#include "CFxUI.h"
#include "PrivateBus.h"
#include "preferences/CFxAcadPreferences.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(CFxDBusServer, EveryMemberOfTheContractHasAHandlerAndEveryHandlerAMember)
{
  const CFxAutomationContract& contract = CFxAutomationContract::Get();
  ASSERT_TRUE(contract.Find(QString::fromLatin1(CFxAcadApplication::kInterface)));
  CFxAcadApplication application(nullptr, false);
  CFxAcadDocuments documents(nullptr, &application);
  CFxAcadDocument document(nullptr, &documents);
  CFxAutomationFactory factory(nullptr);
  CFxAcadMenuGroups menuGroups(nullptr, &application);
  CFxAcadMenuGroup menuGroup(nullptr, &menuGroups, nullptr);
  CFxAcadMenuBar menuBar(nullptr);
  CFxAcadPopupMenus popupMenus(nullptr, &menuGroup, nullptr);
  CFxAcadPopupMenu popupMenu(nullptr, &popupMenus, nullptr);
  CFxAcadPopupMenuItem popupMenuItem(nullptr, &popupMenu, nullptr);
  CFxAcadToolbars toolbars(nullptr, &menuGroup, nullptr);
  CFxAcadToolbar toolbar(nullptr, &toolbars, nullptr);
  CFxAcadToolbarItem toolbarItem(nullptr, &toolbar, nullptr);
  CFxAcadPreferences preferences(nullptr);
  CFxAcadPreferencesFiles files(nullptr);
  CFxAcadPreferencesDisplay display(nullptr);
  CFxAcadPreferencesOpenSave openSave(nullptr);
  CFxAcadPreferencesOutput output(nullptr);
  CFxAcadPreferencesSystem system(nullptr);
  CFxAcadPreferencesUser user(nullptr);
  CFxAcadPreferencesDrafting drafting(nullptr);
  CFxAcadPreferencesSelection selection(nullptr);
  CFxAcadPreferencesProfiles profiles(nullptr);
  CFxAcadSecurityParams securityParams(nullptr);
  CFxAcadLayerStateManager layerStates(nullptr);
  for (const CFxAutomationObject* object : std::initializer_list<const CFxAutomationObject*>{
           &application, &documents, &document, &factory, &menuGroups, &menuGroup, &preferences, &files, &display,
           &openSave, &output, &system, &user, &drafting, &selection, &profiles, &menuBar, &popupMenus,
           &popupMenu, &popupMenuItem, &toolbars, &toolbar, &toolbarItem, &securityParams, &layerStates })
    EXPECT_EQ(CFxDBusServer::CompareWithContract(*object).join(QLatin1Char('\n')).toStdString(), "");
}

TEST(CFxDBusServer, ContractFilesAreReadAsHostileInput)
{
  QTemporaryDir dir;
  QFile bad(dir.filePath(QStringLiteral("org.vexil.Vexil.Bad.xml")));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("<node><interface name=\"org.vexil.Vexil.Bad\"><method name=\"X\">");
  bad.close();
  QStringList errors;
  const CFxAutomationContract contract = CFxAutomationContract::Load(dir.path(), &errors);
  EXPECT_EQ(contract.Find(QStringLiteral("org.vexil.Vexil.Bad")), nullptr);
  EXPECT_EQ(errors.size(), 1);
}

TEST(CFxDBusServer, OnlyLocalSocketsAreUsed)
{
  const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
  qputenv("DBUS_SESSION_BUS_ADDRESS", "tcp:host=localhost,port=1234");
  QString reason;
  EXPECT_TRUE(CFxDBusServer::SessionBusAddress(&reason).isEmpty());
  EXPECT_TRUE(reason.contains(QLatin1String("not a local socket")));
  qputenv("DBUS_SESSION_BUS_ADDRESS", "autolaunch:");
  EXPECT_TRUE(CFxDBusServer::SessionBusAddress(&reason).isEmpty());
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/tmp/x");
  EXPECT_EQ(CFxDBusServer::SessionBusAddress(&reason), QStringLiteral("unix:path=/tmp/x"));
  qputenv("DBUS_SESSION_BUS_ADDRESS", saved);
}

// A document object that keeps the values it is given, to show how values cross the bus.
class EchoDocument : public CFxAutomationObject
{
public:
  explicit EchoDocument(CFxDBusServer* server)
      : CFxAutomationObject(server, QString::fromLatin1(CFxAcadDocument::kInterface), QStringLiteral("Echo"))
  {
    On("SetVariable", [this](CFxAutomationCall& call) {
      VariantClear(&m_value);
      CFxAutomationValues::FromBus(call.in.value(1), m_value, "Value");
    });
    On("GetVariable", [this](CFxAutomationCall& call) {
      const QString to = call.in.value(0).toString();
      CFxAutomationValues::Holder copy;
      VariantCopy(&copy, &m_value);
      if (to == QLatin1String("I2"))
        CFxAutomationValues::Change(copy, VT_I2, "Value");
      call.out << CFxAutomationValues::ToBus(copy);
    });
  }
  ~EchoDocument() override { VariantClear(&m_value); }
  VARTYPE Type() const { return m_value.vt; }

private:
  CFxAutomationValues::Holder m_value;
};

class ServerOnBus : public ::testing::Test
{
protected:
  void SetUp() override
  {
    if (m_bus.Address().isEmpty())
      GTEST_SKIP() << "dbus-daemon cannot be started";
    QString reason;
    ASSERT_TRUE(m_server.Start(m_bus.Address(), &reason)) << reason.toStdString();
    m_client = QDBusConnection::connectToBus(m_bus.Address(), QStringLiteral("test-client"));
    ASSERT_TRUE(m_client.isConnected());
  }
  void TearDown() override { QDBusConnection::disconnectFromBus(QStringLiteral("test-client")); }

  // A call on the server (served by this thread's event loop while the call waits).
  QDBusMessage Call(const QString& path, const QString& iface, const QString& member, const QVariantList& args = {})
  {
    QDBusMessage m = QDBusMessage::createMethodCall(QString::fromLatin1(CFxDBusServer::kService), path, iface, member);
    m.setArguments(args);
    return m_client.call(m, QDBus::BlockWithGui, 10000);
  }

  PrivateBus m_bus;
  CFxDBusServer m_server;
  QDBusConnection m_client{ QStringLiteral("none") };
};

TEST_F(ServerOnBus, ValuesCrossTheBusInTheirTypes)
{
  EchoDocument echo(&m_server);
  const QString iface = QString::fromLatin1(CFxAcadDocument::kInterface);
  const struct { QVariant sent; const char* signature; } cases[] = {
    { QVariant::fromValue(qint16(-3)), "n" },
    { QVariant::fromValue(qint32(70000)), "i" },
    { QVariant::fromValue(2.5), "d" },
    { QVariant::fromValue(QStringLiteral("text")), "s" },
    { QVariant::fromValue(true), "b" },
    { QVariant::fromValue(quint8(7)), "y" },
    { QVariant::fromValue(quint16(65535)), "q" },
    { QVariant::fromValue(QList<double>{ 1, 2, 3 }), "ad" },
    { QVariant::fromValue(QList<qint16>{ 1, -2 }), "an" },
    { QVariant::fromValue(QList<qint32>{ 4 }), "ai" },
    { QVariant::fromValue(QStringList{ QStringLiteral("a"), QStringLiteral("b") }), "as" },
    { QVariant::fromValue(QList<QList<double>>{ { 1, 2 }, { 3, 4 } }), "aad" },
    { QVariant::fromValue(QList<QDBusVariant>{ QDBusVariant(1.5), QDBusVariant(QStringLiteral("x")) }), "av" },
    { QVariant::fromValue(QList<QDBusVariant>{}), "av" },
  };
  for (const auto& c : cases) {
    const QDBusMessage set = Call(echo.Path(), iface, QStringLiteral("SetVariable"),
                                  { QStringLiteral("X"), QVariant::fromValue(QDBusVariant(c.sent)) });
    ASSERT_EQ(set.type(), QDBusMessage::ReplyMessage) << c.signature << " " << set.errorMessage().toStdString();
    const QDBusMessage get = Call(echo.Path(), iface, QStringLiteral("GetVariable"), { QStringLiteral("X") });
    ASSERT_EQ(get.type(), QDBusMessage::ReplyMessage) << c.signature << " " << get.errorMessage().toStdString();
    const QVariant back = get.arguments().value(0).value<QDBusVariant>().variant();
    const QString signature = back.metaType() == QMetaType::fromType<QDBusArgument>()
                                  ? back.value<QDBusArgument>().currentSignature()
                                  : QString::fromLatin1(QDBusMetaType::typeToSignature(back.metaType()));
    EXPECT_EQ(signature.toStdString(), c.signature);
    // The value arrives whole too (every row of an aad): read back as a VARIANT and compared
    // with what was sent wherever the type compares.
    CFxAutomationValues::Holder read;
    CFxAutomationValues::FromBus(back, read, "Value");
    const QVariant plain = CFxAutomationValues::ToBus(read);
    if (plain.metaType() == c.sent.metaType() && plain.metaType().isEqualityComparable())
      EXPECT_EQ(plain, c.sent) << c.signature;
    else
      EXPECT_EQ(std::string(c.signature), "av") << "no comparable value came back for " << c.signature;
  }
  // The empty av is the empty VARIANT.
  EXPECT_EQ(echo.Type(), VT_EMPTY);
}

TEST_F(ServerOnBus, FailedConversionsAndUnknownTypesNameTheirError)
{
  EchoDocument echo(&m_server);
  const QString iface = QString::fromLatin1(CFxAcadDocument::kInterface);
  Call(echo.Path(), iface, QStringLiteral("SetVariable"), { QStringLiteral("X"), QVariant::fromValue(QDBusVariant(70000)) });
  QDBusMessage get = Call(echo.Path(), iface, QStringLiteral("GetVariable"), { QStringLiteral("I2") });
  EXPECT_EQ(get.errorName(), QStringLiteral("org.vexil.Vexil.Error.Overflow"));
  Call(echo.Path(), iface, QStringLiteral("SetVariable"),
       { QStringLiteral("X"), QVariant::fromValue(QDBusVariant(QStringLiteral("x"))) });
  get = Call(echo.Path(), iface, QStringLiteral("GetVariable"), { QStringLiteral("I2") });
  EXPECT_EQ(get.errorName(), QStringLiteral("org.vexil.Vexil.Error.TypeMismatch"));
  // A 64-bit number has no automation form.
  const QDBusMessage set = Call(echo.Path(), iface, QStringLiteral("SetVariable"),
                                { QStringLiteral("X"), QVariant::fromValue(QDBusVariant(qint64(1))) });
  EXPECT_EQ(set.errorName(), QStringLiteral("org.vexil.Vexil.Error.TypeMismatch"));
}

TEST_F(ServerOnBus, CallsAreCheckedAgainstTheContract)
{
  EchoDocument echo(&m_server);
  const QString iface = QString::fromLatin1(CFxAcadDocument::kInterface);
  // Wrong argument types.
  QDBusMessage reply = Call(echo.Path(), iface, QStringLiteral("GetVariable"), { 5 });
  EXPECT_EQ(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
  // A member of the contract without a handler here.
  reply = Call(echo.Path(), iface, QStringLiteral("PurgeAll"));
  EXPECT_EQ(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.NotSupported"));
  reply = Call(echo.Path(), iface, QStringLiteral("NoSuchMember"));
  EXPECT_EQ(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"));
  // A path without an object: a closed drawing's.
  reply = Call(QStringLiteral("/org/vexil/Vexil/Document/999"), iface, QStringLiteral("Save"));
  EXPECT_EQ(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"));
  // Introspection answers the interface's file.
  reply = Call(echo.Path(), QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
  ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage);
  EXPECT_TRUE(reply.arguments().value(0).toString().contains(QLatin1String("<method name=\"SendCommand\">")));
  reply = Call(QString::fromLatin1(CFxDBusServer::kRootPath), QStringLiteral("org.freedesktop.DBus.Introspectable"),
               QStringLiteral("Introspect"));
  EXPECT_TRUE(reply.arguments().value(0).toString().contains(QLatin1String("<node name=\"Echo\"/>")));
}

TEST_F(ServerOnBus, ClientObjectsAndLocksGoWithTheirClient)
{
  CFxAutomationFactory factory(&m_server);
  const QString iface = QString::fromLatin1(CFxAutomationFactory::kInterface);
  const QString root = QString::fromLatin1(CFxDBusServer::kRootPath);
  QDBusMessage made = Call(root, iface, QStringLiteral("CreateInstance"), { QStringLiteral("Application") });
  ASSERT_EQ(made.type(), QDBusMessage::ReplyMessage) << made.errorMessage().toStdString();
  const QString path = made.arguments().value(0).value<QDBusObjectPath>().path();
  EXPECT_NE(m_server.Find(path), nullptr);
  EXPECT_EQ(Call(root, iface, QStringLiteral("LockServer"), { true }).type(), QDBusMessage::ReplyMessage);
  // The application and its documents collection hold a lock each, the client one more.
  EXPECT_EQ(m_server.LockCount(), 3);
  EXPECT_EQ(Call(root, iface, QStringLiteral("CreateInstance"), { QStringLiteral("Nothing") }).errorName(),
            QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
  m_server.ReleaseClient(m_client.baseService());
  EXPECT_EQ(m_server.Find(path), nullptr);
  EXPECT_EQ(m_server.LockCount(), 0);
  EXPECT_EQ(Call(root, iface, QStringLiteral("LockServer"), { false }).errorName(),
            QStringLiteral("org.vexil.Vexil.Error.Failed"));
}

// The two classes made for a client besides applications: found by their names, and held for
// the client until it leaves. Every member of the layer-state manager is published and answers
// NotSupported; the security parameters answer Failed while no drawing is open.
TEST_F(ServerOnBus, SecurityParamsAndLayerStateManagersAreMadeForTheirClient)
{
  CFxAutomationFactory factory(&m_server);
  const QString iface = QString::fromLatin1(CFxAutomationFactory::kInterface);
  const QString root = QString::fromLatin1(CFxDBusServer::kRootPath);
  QDBusMessage made = Call(root, iface, QStringLiteral("CreateInstance"), { QStringLiteral("LayerStateManager") });
  ASSERT_EQ(made.type(), QDBusMessage::ReplyMessage) << made.errorMessage().toStdString();
  const QString manager = made.arguments().value(0).value<QDBusObjectPath>().path();
  const QString managerIface = QString::fromLatin1(CFxAcadLayerStateManager::kInterface);
  const QString xml = Call(manager, QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"))
                          .arguments().value(0).toString();
  for (const char* member : { "SetDatabase", "SetMask", "GetMask", "Save", "Restore", "Delete", "Rename", "Import", "Export" })
    EXPECT_TRUE(xml.contains(QStringLiteral("<method name=\"%1\">").arg(QLatin1String(member)))) << member;
  EXPECT_EQ(Call(manager, managerIface, QStringLiteral("Save"), { QStringLiteral("Plan"), 65535 }).errorName(),
            QLatin1String(CFxAutomationError::kNotSupported));
  EXPECT_EQ(Call(manager, managerIface, QStringLiteral("GetMask"), { QStringLiteral("Plan") }).errorName(),
            QLatin1String(CFxAutomationError::kNotSupported));

  made = Call(root, iface, QStringLiteral("CreateInstance"), { QStringLiteral("SecurityParams") });
  ASSERT_EQ(made.type(), QDBusMessage::ReplyMessage) << made.errorMessage().toStdString();
  const QString params = made.arguments().value(0).value<QDBusObjectPath>().path();
  QDBusMessage got = Call(params, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                          { QString::fromLatin1(CFxAcadSecurityParams::kInterface), QStringLiteral("Password") });
  EXPECT_EQ(got.errorName(), QLatin1String(CFxAutomationError::kFailed));
  EXPECT_EQ(m_server.LockCount(), 2);
  m_server.ReleaseClient(m_client.baseService());
  EXPECT_EQ(m_server.Find(manager), nullptr);
  EXPECT_EQ(m_server.Find(params), nullptr);
  EXPECT_EQ(m_server.LockCount(), 0);
}

// GetInterfaceObject makes the program's own creatable classes by their ProgIDs (either prefix
// of the type library, any version) for the caller, and names every other ProgID it refuses.
TEST_F(ServerOnBus, GetInterfaceObjectMakesTheProgramsOwnClassesAndRefusesOthersByName)
{
  CFxAcadApplication application(&m_server, false);
  const QString iface = QString::fromLatin1(CFxAcadApplication::kInterface);
  const char* const failed = "org.vexil.Vexil.Error.Failed";
  const struct {
    const char* progId;
    const char* error;  // nullptr: a new application object
    const char* named;  // what the refusal names
  } cases[] = {
    { "TMAK_AC_X.AcadApplication", nullptr, "" },
    { "TMAK_AC_X.AcadApplication.16", nullptr, "" },
    { "TMAK_DB_X.AcadApplication.1", nullptr, "" },
    { "TMAK_AC_X.AcadSecurityParams", nullptr, "" },
    { "TMAK_DB_X.AcadLayerStateManager.1", nullptr, "" },
    { "tmak_ac_x.AcadApplication", failed, "tmak_ac_x.AcadApplication" },
    { "Other.Lib", failed, "Other.Lib" },
    { "TMAK_AC_X.Foo", failed, "TMAK_AC_X.Foo" },
    { "TMAK_AC_X", failed, "TMAK_AC_X" },
    { "", failed, "registered" },
  };
  QStringList made;
  for (const auto& c : cases) {
    const QDBusMessage reply =
        Call(application.Path(), iface, QStringLiteral("GetInterfaceObject"), { QString::fromLatin1(c.progId) });
    if (c.error) {
      EXPECT_EQ(reply.errorName(), QLatin1String(c.error)) << c.progId;
      EXPECT_TRUE(reply.errorMessage().contains(QLatin1String(c.named)))
          << c.progId << ": " << reply.errorMessage().toStdString();
      continue;
    }
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << c.progId << ": " << reply.errorMessage().toStdString();
    const QString path = reply.arguments().value(0).value<QDBusObjectPath>().path();
    const CFxAutomationObject* object = m_server.Find(path);
    const QString progId = QString::fromLatin1(c.progId);
    if (progId.contains(QLatin1String("SecurityParams")))
      EXPECT_TRUE(dynamic_cast<const CFxAcadSecurityParams*>(object)) << c.progId;
    else if (progId.contains(QLatin1String("LayerStateManager")))
      EXPECT_TRUE(dynamic_cast<const CFxAcadLayerStateManager*>(object)) << c.progId;
    else
      EXPECT_TRUE(dynamic_cast<const CFxAcadApplication*>(object)) << c.progId;
    EXPECT_NE(path, application.Path());
    EXPECT_FALSE(made.contains(path)) << "each call makes a new object";
    made << path;
  }
  // The objects made belong to the caller: they go with it.
  m_server.ReleaseClient(m_client.baseService());
  for (const QString& path : made)
    EXPECT_EQ(m_server.Find(path), nullptr);
}

// Hears a signal's text argument: how many, and whether they came numbered in order.
class SignalHearer : public QObject
{
  Q_OBJECT

public:
  int heard = 0;
  bool inOrder = true;

public Q_SLOTS:
  void hear(const QString& text)
  {
    inOrder = inOrder && text == QString::number(heard);
    ++heard;
  }
};

// An object whose SendCommand raises as many BeginCommand signals as its text says.
class ChattyDocument : public CFxAutomationObject
{
public:
  explicit ChattyDocument(CFxDBusServer* server)
      : CFxAutomationObject(server, QString::fromLatin1(CFxAcadDocument::kInterface), QStringLiteral("Chatty"))
  {
    On("SendCommand", [this](CFxAutomationCall& call) {
      for (int i = 0, n = call.in.value(0).toString().toInt(); i < n; ++i)
        Emit("BeginCommand", QString::number(m_next++));
    });
  }

private:
  int m_next = 0;
};

// Signals leave in the order they were raised, and every signal a call raised reaches its caller
// before the answer, also when they are more than the queue holds.
TEST_F(ServerOnBus, SignalsReachTheCallerInOrderBeforeTheAnswer)
{
  ChattyDocument chatty(&m_server);
  const QString iface = QString::fromLatin1(CFxAcadDocument::kInterface);
  SignalHearer hearer;
  ASSERT_TRUE(m_client.connect(QString::fromLatin1(CFxDBusServer::kService), chatty.Path(), iface,
                               QStringLiteral("BeginCommand"), &hearer, SLOT(hear(QString))));
  const int counts[] = { 1, 3, int(CFxDBusSignalSender::kBatch) * 8 + 5 };
  int total = 0;
  for (int n : counts) {
    total += n;
    EXPECT_EQ(Call(chatty.Path(), iface, QStringLiteral("SendCommand"), { QString::number(n) }).type(),
              QDBusMessage::ReplyMessage);
    EXPECT_EQ(hearer.heard, total) << "after " << n << " signals";
  }
  EXPECT_TRUE(hearer.inOrder);
}

// A sender whose queue holds few entries, fed faster than any bus reads, with more distinct
// texts than it keeps: the raising thread waits for the bus rather than dropping, the texts kept
// are forgotten only once sent, and once drained the listener has heard every signal, in order.
TEST_F(ServerOnBus, ASenderFarBehindLosesNothingAndKeepsTheOrder)
{
  const QString path = QStringLiteral("/org/vexil/Vexil/Chatty/1");
  const QString iface = QString::fromLatin1(CFxAcadDocument::kInterface);
  SignalHearer hearer;
  QDBusConnection sending = QDBusConnection::connectToBus(m_bus.Address(), QStringLiteral("test-sender"));
  ASSERT_TRUE(sending.isConnected());
  ASSERT_TRUE(m_client.connect(sending.baseService(), path, iface, QStringLiteral("BeginCommand"), &hearer,
                               SLOT(hear(QString))));
  const int total = CFxDBusSignalSender::kMaxKept * 2 + 100;
  {
    CFxDBusSignalSender sender(sending, 64);
    for (int i = 0; i < total; ++i)
      sender.Post(path, iface, "BeginCommand", QString::number(i));
    EXPECT_TRUE(sender.Drain());
    EXPECT_EQ(sender.SentCount(), quint64(total));
  }
  QElapsedTimer waited;
  waited.start();
  while (hearer.heard < total && waited.elapsed() < vxtest::kHangMs) {
    QCoreApplication::processEvents();
    QThread::msleep(5);
  }
  QDBusConnection::disconnectFromBus(QStringLiteral("test-sender"));
  EXPECT_EQ(hearer.heard, total);
  EXPECT_TRUE(hearer.inOrder);
}

// Told its audience, a sender's signals reach those connections only, each its own copy; a
// connection left out (another user's) hears nothing, though it listens for them.
TEST_F(ServerOnBus, SignalsReachOnlyTheConnectionsOfTheAudience)
{
  const QString path = QStringLiteral("/org/vexil/Vexil/Chatty/2");
  const QString iface = QString::fromLatin1(CFxAcadDocument::kInterface);
  QDBusConnection sending = QDBusConnection::connectToBus(m_bus.Address(), QStringLiteral("test-audience-sender"));
  QDBusConnection other = QDBusConnection::connectToBus(m_bus.Address(), QStringLiteral("test-stranger"));
  ASSERT_TRUE(sending.isConnected());
  ASSERT_TRUE(other.isConnected());
  SignalHearer owner, stranger;
  ASSERT_TRUE(m_client.connect(sending.baseService(), path, iface, QStringLiteral("EndSave"), &owner, SLOT(hear(QString))));
  ASSERT_TRUE(other.connect(sending.baseService(), path, iface, QStringLiteral("EndSave"), &stranger, SLOT(hear(QString))));
  {
    CFxDBusSignalSender sender(sending);
    sender.SetAudience({ m_client.baseService() });
    for (int i = 0; i < 3; ++i)
      sender.Post(path, iface, "EndSave", QStringLiteral("/home/owner/secret-%1.dxf").arg(i));
    EXPECT_TRUE(sender.Drain());
  }
  QElapsedTimer waited;
  waited.start();
  while (owner.heard < 3 && waited.elapsed() < vxtest::kHangMs) {
    QCoreApplication::processEvents();
    QThread::msleep(5);
  }
  // What the stranger would have heard has arrived by now (the bus keeps the order of a sender's messages).
  for (int i = 0; i < 20; ++i) {
    QCoreApplication::processEvents();
    QThread::msleep(5);
  }
  QDBusConnection::disconnectFromBus(QStringLiteral("test-audience-sender"));
  QDBusConnection::disconnectFromBus(QStringLiteral("test-stranger"));
  EXPECT_EQ(owner.heard, 3);
  EXPECT_EQ(stranger.heard, 0);
}

} // namespace

// A call whose answer is left for later and has not come when the server stops (the program
// quits with the command still waiting) is answered with an error saying so; one answered before
// is not answered twice.
class WaitingDocument : public CFxAutomationObject
{
public:
  WaitingDocument(CFxDBusServer* server, CFxAutomationCall::Answer& kept)
      : CFxAutomationObject(server, QString::fromLatin1(CFxAcadDocument::kInterface), QStringLiteral("Waiting"))
  {
    On("SendCommand", [&kept](CFxAutomationCall& call) { kept = call.Later(); });
  }
};

TEST_F(ServerOnBus, ACallStillWaitingWhenTheServerStopsIsAnsweredWithAnError)
{
  CFxAutomationCall::Answer kept;
  WaitingDocument waiting(&m_server, kept);
  const QString iface = QString::fromLatin1(CFxAcadDocument::kInterface);
  auto send = [&] {
    QDBusMessage m = QDBusMessage::createMethodCall(QString::fromLatin1(CFxDBusServer::kService), waiting.Path(), iface,
                                                    QStringLiteral("SendCommand"));
    m.setArguments({ QStringLiteral("_LINE") });
    return m_client.asyncCall(m, 10000);
  };
  QDBusPendingCall answered = send();
  QElapsedTimer clock;
  clock.start();
  while (!kept && clock.elapsed() < vxtest::kHangMs)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  ASSERT_TRUE(kept);
  kept({}, QString(), QString());
  answered.waitForFinished();
  EXPECT_FALSE(answered.isError()) << answered.error().message().toStdString();

  kept = nullptr;
  QDBusPendingCall pending = send();
  clock.restart();
  while (!kept && clock.elapsed() < vxtest::kHangMs)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  ASSERT_TRUE(kept);
  m_server.Stop();
  pending.waitForFinished();
  ASSERT_TRUE(pending.isError());
  EXPECT_EQ(pending.error().name(), QString::fromLatin1(CFxAutomationError::kFailed));
  EXPECT_TRUE(pending.error().message().contains(QStringLiteral("quit before SendCommand ended")))
      << pending.error().message().toStdString();
  kept({}, QString(), QString()); // the command ending afterwards sends nothing more
}

namespace {
// Services with the program's application loader.
class LoaderServices : public CFxSystemServicesFake
{
public:
  LoaderServices() : m_previous(GetFxSystemServices()) { SetFxSystemServices(this); }
  ~LoaderServices() override { SetFxSystemServices(m_previous); }
  CFxApplications* GetApplications() override { return &applications; }
  CFxApplicationsImpl applications;

private:
  CFxSystemServices* m_previous;
};
} // namespace

// ListArx answers one text per listed application, at the application's own place: the file of
// a loaded module, as LoadArx and UnloadArx take it, and an empty text for records of other
// kinds or that are not loaded.
TEST_F(ServerOnBus, ListArxNamesTheLoadedModules)
{
  LoaderServices services;
  services.applications.AddApplication(CFxString("/opt/lisp/tools.lsp"))->SetState(CFxAppInfo::kLoaded);
  services.applications.AddApplication(CFxString("/opt/mods/Shapes.tx"))->SetState(CFxAppInfo::kLoaded);
  services.applications.AddApplication(CFxString("/opt/mods/Idle.tx"));
  CFxAcadApplication application(&m_server, false);
  const QDBusMessage reply =
      Call(application.Path(), QString::fromLatin1(CFxAcadApplication::kInterface), QStringLiteral("ListArx"));
  ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
  // The list travels in a variant, as the interface gives it.
  const QVariant names = reply.arguments().value(0).value<QDBusVariant>().variant();
  EXPECT_EQ(qdbus_cast<QStringList>(names), QStringList({ "", "/opt/mods/Shapes.tx", "" }));
}

namespace {
// A customisation whose long work looks at the waiting input while the test says so.
class BusyUI : public CFxUI
{
public:
  bool IsWindowGeometryEmpty() const override { return true; }
  bool IsCollectingPendingInput() const override
  {
    ++asked;
    return busy;
  }
  bool busy = false;
  mutable int asked = 0;
};

class BusyServices : public CFxSystemServicesFake
{
public:
  BusyServices() : m_previous(GetFxSystemServices()) { ui = &busyUI; SetFxSystemServices(this); }
  ~BusyServices() override { SetFxSystemServices(m_previous); }
  BusyUI busyUI;

private:
  CFxSystemServices* m_previous;
};
} // namespace

// A call that comes while long work looks at the waiting input runs once the work is over,
// not in its middle, and is answered then.
TEST_F(ServerOnBus, ACallDuringLongWorkWaitsUntilTheWorkIsOver)
{
  BusyServices services;
  EchoDocument echo(&m_server);
  const QString iface = QString::fromLatin1(CFxAcadDocument::kInterface);
  QDBusMessage set = QDBusMessage::createMethodCall(QString::fromLatin1(CFxDBusServer::kService), echo.Path(), iface,
                                                    QStringLiteral("SetVariable"));
  set.setArguments({ QStringLiteral("X"), QVariant::fromValue(QDBusVariant(QVariant::fromValue(qint32(5)))) });
  services.busyUI.busy = true;
  QDBusPendingCall pending = m_client.asyncCall(set, 60000);
  // The work looks at its input again and again; the call arrives meanwhile and is put off
  // each time it comes up.
  QElapsedTimer clock;
  clock.start();
  while (services.busyUI.asked < 5 && echo.Type() == VT_EMPTY && clock.elapsed() < vxtest::kHangMs)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_GE(services.busyUI.asked, 5);
  EXPECT_FALSE(pending.isFinished()) << "answered in the middle of the work";
  EXPECT_EQ(echo.Type(), VT_EMPTY) << "ran in the middle of the work";

  services.busyUI.busy = false;
  clock.restart();
  while (!pending.isFinished() && clock.elapsed() < vxtest::kHangMs)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_TRUE(pending.isFinished());
  EXPECT_FALSE(pending.isError()) << pending.error().message().toStdString();
  EXPECT_EQ(echo.Type(), VT_I4);
}

// What only reads is answered in the middle of long work (a client asking a property while the
// program regenerates a large drawing is not held for all of it); a call that could change the
// drawing sent at the same time still waits for the end of the work.
TEST_F(ServerOnBus, ReadsAreAnsweredDuringLongWorkAndChangesWaitForItsEnd)
{
  BusyServices services;
  EchoDocument echo(&m_server);
  const QString iface = QString::fromLatin1(CFxAcadDocument::kInterface);
  QDBusMessage set = QDBusMessage::createMethodCall(QString::fromLatin1(CFxDBusServer::kService), echo.Path(), iface,
                                                    QStringLiteral("SetVariable"));
  set.setArguments({ QStringLiteral("X"), QVariant::fromValue(QDBusVariant(QVariant::fromValue(qint32(5)))) });
  QDBusMessage get = QDBusMessage::createMethodCall(QString::fromLatin1(CFxDBusServer::kService), echo.Path(),
                                                    QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
  get.setArguments({ iface, QStringLiteral("Name") });
  const QDBusMessage look = QDBusMessage::createMethodCall(QString::fromLatin1(CFxDBusServer::kService), echo.Path(),
                                                           QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                                           QStringLiteral("Introspect"));
  const QDBusMessage ping = QDBusMessage::createMethodCall(QString::fromLatin1(CFxDBusServer::kService), echo.Path(),
                                                           QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
  services.busyUI.busy = true;
  QDBusPendingCall changing = m_client.asyncCall(set, 60000);
  const std::vector<QDBusPendingCall> reads = { m_client.asyncCall(get, 60000), m_client.asyncCall(look, 60000),
                                                m_client.asyncCall(ping, 60000) };
  QElapsedTimer clock;
  clock.start();
  const auto allRead = [&reads] {
    return std::all_of(reads.begin(), reads.end(), [](const QDBusPendingCall& c) { return c.isFinished(); });
  };
  while (!allRead() && clock.elapsed() < 60000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_TRUE(allRead()) << "a read waited for the end of the work";
  // Answered, well or with the reason (the echo has no property of that name).
  for (const QDBusPendingCall& read : reads)
    EXPECT_NE(read.reply().type(), QDBusMessage::InvalidMessage);
  EXPECT_TRUE(reads[1].reply().arguments().value(0).toString().contains(QStringLiteral("SetVariable")));
  EXPECT_FALSE(changing.isFinished()) << "a change was answered in the middle of the work";
  EXPECT_EQ(echo.Type(), VT_EMPTY) << "a change ran in the middle of the work";

  services.busyUI.busy = false;
  clock.restart();
  while (!changing.isFinished() && clock.elapsed() < 60000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_TRUE(changing.isFinished());
  EXPECT_FALSE(changing.isError()) << changing.error().message().toStdString();
  EXPECT_EQ(echo.Type(), VT_I4);
}

#include "CFxDBusServerTest.moc"
