#pragma once
// A virtual X display (Xvfb) for tests that run the whole program as a user would, and the
// tools that drive it: xdotool for the mouse and keyboard, ImageMagick's import for pictures.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>
#include "FreshHome.h"
#include "TestSupport.h"

namespace vxtest {

class VirtualDisplay
{
public:
  // Xvfb picks the first free display itself (-displayfd), under its own lock, so tests that
  // start at the same moment never share a display and send keys to each other's windows. It
  // does not reset when its last client leaves: the tools' look-ups connect and leave all the
  // time, and a program that connected while the server reset could not start ("could not
  // connect to display", seen when a test started the program again right after it quit).
  VirtualDisplay()
  {
    m_server.start(QStringLiteral("Xvfb"),
                   { "-displayfd", "1", "-screen", "0", "1600x1000x24", "-nolisten", "tcp", "-noreset" });
    QByteArray said;
    for (int i = 0; i < 200 && !said.contains('\n') && m_server.state() != QProcess::NotRunning; ++i) {
      m_server.waitForReadyRead(100);
      said += m_server.readAllStandardOutput();
    }
    bool number = false;
    const int n = said.trimmed().toInt(&number);
    if (number && said.contains('\n') && m_server.state() == QProcess::Running) {
      m_name = QStringLiteral(":%1").arg(n);
      for (int i = 0; i < 50 && !m_ok; ++i) {
        m_ok = QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n));
        if (!m_ok)
          QThread::msleep(100);
      }
    }
    if (!m_ok) {
      m_server.kill();
      m_server.waitForFinished();
    }
  }
  ~VirtualDisplay()
  {
    m_server.terminate();
    m_server.waitForFinished(5000);
  }
  bool ok() const { return m_ok; }
  const QString& name() const { return m_name; }
  // Ends the display server at once, as a display lost under running programs.
  void kill()
  {
    m_server.kill();
    m_server.waitForFinished(5000);
  }

  // Runs a tool on the display; its standard output.
  QString run(const QString& program, const QStringList& args, int ms = 20000) const
  {
    return runOn(m_name, program, args, ms);
  }
  static QString runOn(const QString& display, const QString& program, const QStringList& args, int ms = 20000)
  {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(ms);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
  }
#ifdef VX_BIN_DIR
  // Starts the built program on the display with a home folder of its own (made when missing):
  // its settings, data, cache and runtime folders all lie below that home, so that programs
  // started by other tests, in this test program or in one running beside it, never read
  // what this one wrote.
  void startProgram(QProcess& program, const QString& home, const QStringList& args) const
  {
    startProgramOn(m_name, program, home, args);
  }
  static void startProgramOn(const QString& display, QProcess& program, const QString& home, const QStringList& args)
  {
    program.setProcessEnvironment(programEnvironment(display, home));
    program.start(vxtest::binDir() + "/vexil", args);
  }
  // The environment of a program on the display in a home of its own (made when missing).
  static QProcessEnvironment programEnvironment(const QString& display, const QString& home)
  {
    QProcessEnvironment env = FreshHome(home);
    env.insert("DISPLAY", display);
    env.remove("QT_QPA_PLATFORM");
    const QString runtime = home + QStringLiteral("/.run");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert("XDG_RUNTIME_DIR", runtime);
    return env;
  }
#endif
  QImage screenshot(const QString& file) const
  {
    // A loaded machine can take many seconds for one; only a screenshot that never comes fails.
    run("import", { "-window", "root", file }, 120000);
    return QImage(file);
  }
  // Types the text and Return, then lets the program react.
  void type(const QString& text, int settleMs = 1200) const
  {
    if (!text.isEmpty())
      run("xdotool", { "type", "--delay", "40", "--", text });
    run("xdotool", { "key", "Return" });
    QThread::msleep(settleMs);
  }
  void click(int x, int y, int settleMs = 600) const
  {
    run("xdotool", { "mousemove", QString::number(x), QString::number(y) });
    QThread::msleep(150);
    run("xdotool", { "click", "1" });
    QThread::msleep(settleMs);
  }

private:
  QProcess m_server;
  QString m_name;
  bool m_ok = false;
};

} // namespace vxtest
