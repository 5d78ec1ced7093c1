// The listening client of the command-signal benchmark, in C++ with QtDBus: it hears every
// command signal (BeginCommand, EndCommand, CommandCancelled, CommandFailed) of the application
// and document interfaces sent by one bus name, checks their order and prints what it heard.
// Usage: bench_dbus_listen NAME EXPECTED
// It ends once it has heard EXPECTED signals of the script's commands (SETVAR and LINE), or after
// 10 seconds without a signal (a minute before the first). It prints one line: the script's signals heard, the script's
// commands the object with fewest began, whether every object's signals came in order (each
// BeginCommand closed by an end of the same command before the next begins, and the script's
// SETVAR and LINE alternating), and the seconds from the first signal to the last.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QTimer>

#include <cstdio>

class Listener : public QObject
{
  Q_OBJECT

public:
  explicit Listener(long expected) : m_expected(expected)
  {
    // A minute for the sender to start, then ten seconds between signals.
    m_idle.setInterval(60000);
    m_idle.setSingleShot(true);
    connect(&m_idle, &QTimer::timeout, this, &Listener::finish);
    m_idle.start();
  }

  void finish()
  {
    if (m_done)
      return;
    m_done = true;
    long commands = -1;
    for (auto it = m_objects.constBegin(); it != m_objects.constEnd(); ++it)
      commands = commands < 0 ? it->commands : std::min(commands, it->commands);
    std::printf("%ld %ld %s %.3f\n", m_scriptHeard, std::max(commands, 0L), m_inOrder ? "in-order" : "out-of-order",
                double(m_last) * 1e-9);
    std::fflush(stdout);
    QCoreApplication::quit();
  }

public Q_SLOTS:
  void hear(const QDBusMessage& message)
  {
    if (m_heard++ == 0) {
      m_clock.start();
      m_idle.setInterval(10000);
    }
    else
      m_last = m_clock.nsecsElapsed();
    Object& object = m_objects[message.path()];
    const QString name = message.arguments().value(0).toString();
    const bool script = name == QLatin1String("SETVAR") || name == QLatin1String("LINE");
    m_scriptHeard += script ? 1 : 0;
    if (message.member() == QLatin1String("BeginCommand")) {
      m_inOrder = m_inOrder && object.open.isNull();
      object.open = name;
      if (script) {
        ++object.commands;
        m_inOrder = m_inOrder && name != object.lastScriptCommand;
        object.lastScriptCommand = name;
      }
    } else {
      m_inOrder = m_inOrder && object.open == name;
      object.open = QString();
    }
    if (m_scriptHeard >= m_expected)
      finish();
    else if (m_heard % 64 == 0)
      m_idle.start();
  }

private:
  struct Object
  {
    QString open;
    QString lastScriptCommand;
    long commands = 0;
  };
  long m_expected;
  long m_heard = 0;
  long m_scriptHeard = 0;
  qint64 m_last = 0;
  bool m_inOrder = true;
  bool m_done = false;
  QElapsedTimer m_clock;
  QTimer m_idle;
  QHash<QString, Object> m_objects;
};

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: bench_dbus_listen NAME EXPECTED\n");
    return 2;
  }
  Listener listener(QByteArray(argv[2]).toLong());
  QDBusConnection bus = QDBusConnection::sessionBus();
  const QString sender = QString::fromLocal8Bit(argv[1]);
  for (const char* iface : { "org.vexil.Vexil.Application", "org.vexil.Vexil.Document" })
    for (const char* member : { "BeginCommand", "EndCommand", "CommandCancelled", "CommandFailed" })
      if (!bus.connect(sender, QString(), QLatin1String(iface), QLatin1String(member), &listener,
                       SLOT(hear(QDBusMessage)))) {
        std::fprintf(stderr, "bench_dbus_listen: cannot listen on the session bus\n");
        return 1;
      }
  // Ready: the benchmark starts the sender once this line is there.
  std::fprintf(stderr, "listening\n");
  return app.exec();
}

#include "BenchDBusListen.moc"
