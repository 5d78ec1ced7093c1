#pragma once
// A virtual X display (Xvfb) for tests that run the whole program as a user would, and the
// tools that drive it: xdotool for the mouse and keyboard, ImageMagick's import for pictures.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>
#include "FreshHome.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace vxtest {

// The python lines that wait until every program with a window on the display has handled the
// events sent to it so far. Each window below the root that takes _NET_WM_PING is pinged, and
// the answers are awaited, in several rounds: a program answers a ping from its event loop
// after the events that came before it, and the rounds let the events those handlers posted
// (the paint that a typed command asked for) run too. A window destroyed meanwhile needs no
// answer. Arguments: the limit in milliseconds and the number of rounds; exits with 1, naming
// the windows, when the limit passed.
inline const char* kSettleScript = R"PY(
import ctypes, select, sys, time
MS = int(sys.argv[1]) if len(sys.argv) > 1 else 600000
ROUNDS = int(sys.argv[2]) if len(sys.argv) > 2 else 3
x = ctypes.cdll.LoadLibrary("libX11.so.6")
V, U, L = ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long
x.XOpenDisplay.restype = V; x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = U; x.XDefaultRootWindow.argtypes = [V]
x.XConnectionNumber.argtypes = [V]
x.XInternAtom.restype = U; x.XInternAtom.argtypes = [V, ctypes.c_char_p, ctypes.c_int]
x.XSelectInput.argtypes = [V, U, L]
x.XQueryTree.argtypes = [V, U, ctypes.POINTER(U), ctypes.POINTER(U), ctypes.POINTER(ctypes.POINTER(U)), ctypes.POINTER(ctypes.c_uint)]
x.XGetWMProtocols.argtypes = [V, U, ctypes.POINTER(ctypes.POINTER(U)), ctypes.POINTER(ctypes.c_int)]
x.XFree.argtypes = [V]
x.XSendEvent.argtypes = [V, U, ctypes.c_int, L, V]
x.XFlush.argtypes = [V]; x.XPending.argtypes = [V]; x.XNextEvent.argtypes = [V, V]
x.XSync.argtypes = [V, ctypes.c_int]
class Client(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", U), ("send_event", ctypes.c_int), ("display", V),
                ("window", U), ("message_type", U), ("format", ctypes.c_int), ("data", L * 5)]
class Destroy(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", U), ("send_event", ctypes.c_int), ("display", V),
                ("event", U), ("window", U)]
class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("client", Client), ("destroy", Destroy), ("pad", L * 24)]
HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, V, V)(lambda d, e: 0)
x.XSetErrorHandler(HANDLER)
d = x.XOpenDisplay(None)
if not d:
    sys.exit("no display")
root = x.XDefaultRootWindow(d)
protocols_atom = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
ping_atom = x.XInternAtom(d, b"_NET_WM_PING", 0)
x.XSelectInput(d, root, (1 << 17) | (1 << 19))  # the answers, and the windows destroyed
x.XSync(d, 0)

def pinged():
    """The windows below the root that take pings."""
    r, p, kids, n = U(), U(), ctypes.POINTER(U)(), ctypes.c_uint()
    if not x.XQueryTree(d, root, ctypes.byref(r), ctypes.byref(p), ctypes.byref(kids), ctypes.byref(n)):
        return set()
    windows = [kids[i] for i in range(n.value)]
    if kids:
        x.XFree(kids)
    found = set()
    for w in windows:
        atoms, count = ctypes.POINTER(U)(), ctypes.c_int()
        if x.XGetWMProtocols(d, w, ctypes.byref(atoms), ctypes.byref(count)):
            if any(atoms[i] == ping_atom for i in range(count.value)):
                found.add(w)
            x.XFree(atoms)
    return found

deadline = time.monotonic() + MS / 1000.0
nonce = 0
for _ in range(ROUNDS):
    waiting = {}
    for w in pinged():
        nonce += 1
        e = Event()
        e.client.type = 33
        e.client.window = w
        e.client.message_type = protocols_atom
        e.client.format = 32
        e.client.data[0] = ping_atom
        e.client.data[1] = 0
        e.client.data[2] = w
        e.client.data[3] = nonce
        e.client.data[4] = 0x7e57
        x.XSendEvent(d, w, 0, 0, ctypes.byref(e))
        waiting[nonce] = w
    x.XFlush(d)
    while waiting:
        while x.XPending(d):
            e = Event()
            x.XNextEvent(d, ctypes.byref(e))
            if e.type == 33 and e.client.data[0] == ping_atom and e.client.data[4] == 0x7e57:
                waiting.pop(e.client.data[3], None)
            elif e.type == 17:
                waiting = {k: w for k, w in waiting.items() if w != e.destroy.window}
        if not waiting:
            break
        left = deadline - time.monotonic()
        if left <= 0:
            sys.exit("windows did not answer: " + " ".join(hex(w) for w in waiting.values()))
        if not select.select([x.XConnectionNumber(d)], [], [], min(left, 1.0))[0]:
            live = pinged()
            waiting = {k: w for k, w in waiting.items() if w in live}
)PY";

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
    // The server says its number once it listens; a busy machine may take long to start it.
    QElapsedTimer clock;
    clock.start();
    QByteArray said;
    while (!said.contains('\n') && m_server.state() != QProcess::NotRunning && clock.elapsed() < kHangMs) {
      m_server.waitForReadyRead(100);
      said += m_server.readAllStandardOutput();
    }
    bool number = false;
    const int n = said.trimmed().toInt(&number);
    if (number && said.contains('\n') && m_server.state() == QProcess::Running) {
      m_name = QStringLiteral(":%1").arg(n);
      while (!m_ok && m_server.state() == QProcess::Running && clock.elapsed() < kHangMs) {
        m_ok = QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n));
        if (!m_ok)
          QThread::msleep(50);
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
    m_server.waitForFinished(kHangMs);
  }
  bool ok() const { return m_ok; }
  const QString& name() const { return m_name; }
  // Ends the display server at once, as a display lost under running programs.
  void kill()
  {
    m_server.kill();
    m_server.waitForFinished(kHangMs);
  }

  // Runs a tool on the display; its standard output. The tool is ended after the limit: only a
  // tool that hangs reaches the default one.
  QString run(const QString& program, const QStringList& args, int ms = kHangMs) const
  {
    return runOn(m_name, program, args, ms);
  }
  static QString runOn(const QString& display, const QString& program, const QStringList& args, int ms = kHangMs)
  {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(ms);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
  }

  // Waits until every program with a window on the display has handled the keys and clicks
  // sent to it so far, and what they asked for at once (a paint, a prompt); false, with the
  // windows that did not answer, when a hang's limit passed. Work a program does later (a
  // timer, a thread) is not waited for: a test waits for what it shows.
  bool settled(QString* why = nullptr) const { return settledOn(m_name, why); }
  static bool settledOn(const QString& display, QString* why = nullptr)
  {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("/usr/bin/python3"), { "-c", QString::fromLatin1(kSettleScript), QString::number(kHangMs), "3" });
    const bool ended = p.waitForFinished(kHangMs + 60000);
    if (why)
      *why = ended ? QString::fromLocal8Bit(p.readAllStandardError()).trimmed() : QStringLiteral("the waiting did not end");
    return ended && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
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
    run("import", { "-window", "root", file });
    return QImage(file);
  }
  // Types the text and Return, then waits until the program has handled them. (The pause a
  // caller gives is not needed any more: the wait is for the program.)
  void type(const QString& text, int /*settleMs*/ = 0) const
  {
    if (!text.isEmpty())
      run("xdotool", { "type", "--delay", "40", "--", text });
    run("xdotool", { "key", "Return" });
    settle();
  }
  // Moves the pointer there and clicks the left button, each handled by the program before the
  // next; then waits until the click is handled.
  void click(int x, int y, int /*settleMs*/ = 0) const
  {
    run("xdotool", { "mousemove", QString::number(x), QString::number(y) });
    settle();
    run("xdotool", { "click", "1" });
    settle();
  }
  // settled(), failing the test when a program hangs.
  void settle() const
  {
    QString why;
    EXPECT_TRUE(settled(&why)) << "the programs on the display did not handle their input: " << why.toStdString();
  }

private:
  QProcess m_server;
  QString m_name;
  bool m_ok = false;
};

} // namespace vxtest
