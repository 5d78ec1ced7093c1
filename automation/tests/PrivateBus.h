#pragma once
// A private session bus for a test: a dbus-daemon of its own, ended with the fixture.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class PrivateBus
{
public:
  // Starts the daemon; Address() is empty when it could not be started. With everyone set,
  // the bus admits connections of every user (its socket is abstract, so that every user can
  // reach it).
  explicit PrivateBus(bool everyone = false)
  {
    QString config = QStringLiteral(
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig><type>session</type><listen>%1</listen>"
        "<auth>EXTERNAL</auth>"
        "<policy context=\"default\">%2<allow send_destination=\"*\" eavesdrop=\"true\"/>"
        "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                         .arg(everyone ? QStringLiteral("unix:abstract=vexil-test-%1").arg(QCoreApplication::applicationPid())
                                       : QStringLiteral("unix:tmpdir=") + m_dir.path(),
                              everyone ? QStringLiteral("<allow user=\"*\"/>") : QString());
    const QString file = m_dir.filePath(QStringLiteral("bus.conf"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly))
      return;
    f.write(config.toUtf8());
    f.close();
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   { QStringLiteral("--config-file=") + file, QStringLiteral("--nofork"), QStringLiteral("--print-address") });
    if (!m_daemon.waitForStarted(10000))
      return;
    QByteArray line;
    for (int i = 0; i < 100 && !line.contains('\n'); ++i) {
      m_daemon.waitForReadyRead(100);
      line += m_daemon.readAllStandardOutput();
    }
    m_address = QString::fromUtf8(line).trimmed();
  }
  ~PrivateBus()
  {
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(5000))
      m_daemon.kill();
    m_daemon.waitForFinished(5000);
  }
  const QString& Address() const { return m_address; }

private:
  QTemporaryDir m_dir;
  QProcess m_daemon;
  QString m_address;
};
