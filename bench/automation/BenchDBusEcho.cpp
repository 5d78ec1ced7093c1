// The peer of the automation benchmark: a bare QtDBus service on the session bus with one
// read-only text property and one method that answers a variant, served by an adaptor-less
// exported object, as QtDBus serves by itself.
// With "--signals N" it is the floor of the command-signal benchmark instead: it sends the
// signals of N commands as the program does (BeginCommand and EndCommand with the command's
// name, on the application and on a document), plainly with QDBusConnection::send, waits until
// the bus has read them all, and prints its elapsed and processor seconds.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QObject>

#include <cstdio>
#include <ctime>

class Echo : public QObject
{
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.vexil.BenchEcho")
  Q_PROPERTY(QString Version READ version)

public:
  QString version() const { return QStringLiteral("17.0"); }

public Q_SLOTS:
  QDBusVariant GetVariable(const QString& name) { return QDBusVariant(QVariant::fromValue(qint16(name.size()))); }
};

namespace {

double processorSeconds()
{
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

int sendSignals(long commands)
{
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.registerService(QStringLiteral("org.vexil.BenchEcho")))
    return 1;
  const QString paths[] = { QStringLiteral("/org/vexil/Vexil/Application"), QStringLiteral("/org/vexil/Vexil/Document/4") };
  const QString interfaces[] = { QStringLiteral("org.vexil.Vexil.Application"), QStringLiteral("org.vexil.Vexil.Document") };
  const QString names[] = { QStringLiteral("SETVAR"), QStringLiteral("LINE") };
  QElapsedTimer elapsed;
  elapsed.start();
  const double processor = processorSeconds();
  for (long i = 0; i < commands; ++i) {
    for (const char* member : { "BeginCommand", "EndCommand" })
      for (int object = 0; object < 2; ++object)
        bus.send(QDBusMessage::createSignal(paths[object], interfaces[object], QLatin1String(member)) << names[i % 2]);
  }
  // A call's answer comes after the bus has read everything sent before it.
  bus.interface()->serviceOwner(QStringLiteral("org.freedesktop.DBus"));
  std::printf("%.3f %.3f\n", double(elapsed.nsecsElapsed()) * 1e-9, processorSeconds() - processor);
  return 0;
}

} // namespace

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  if (argc == 3 && QByteArray(argv[1]) == "--signals")
    return sendSignals(QByteArray(argv[2]).toLong());
  Echo echo;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.registerObject(QStringLiteral("/"), &echo, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties)
      || !bus.registerService(QStringLiteral("org.vexil.BenchEcho")))
    return 1;
  return app.exec();
}

#include "BenchDBusEcho.moc"
