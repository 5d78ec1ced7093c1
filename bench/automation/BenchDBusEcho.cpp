// The peer of the automation benchmark: a bare QtDBus service on the session bus with one
// read-only text property and one method that answers a variant, served by an adaptor-less
// exported object, as QtDBus serves by itself.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>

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

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  Echo echo;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.registerObject(QStringLiteral("/"), &echo, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties)
      || !bus.registerService(QStringLiteral("org.vexil.BenchEcho")))
    return 1;
  return app.exec();
}

#include "BenchDBusEcho.moc"
