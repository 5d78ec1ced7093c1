#pragma once
// Small helpers shared by every test executable.
#include <QElapsedTimer>
#include <QString>
#include <QThread>

namespace vxtest {

// How long a test may wait for a program, a helper or what they make: only a real hang reaches
// it, however busy the machine.
constexpr int kHangMs = 600000;

// Asks the condition again and again (every pollMs) until it holds or a hang's limit passed;
// whether it held.
template <typename Condition>
bool waitUntil(Condition condition, int pollMs = 200)
{
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    if (condition())
      return true;
    if (clock.elapsed() >= kHangMs)
      return false;
    QThread::msleep(pollMs);
  }
}

// The temporary home folder the test process runs in (fresh for every process).
QString homeDir();

// A file below the calling folder's tests/data.
#ifdef VX_TEST_DATA_DIR
inline QString dataPath(const QString& name) { return QStringLiteral(VX_TEST_DATA_DIR) + QLatin1Char('/') + name; }
#endif

// The folder holding the built program, its libraries and modules.
#ifdef VX_BIN_DIR
inline QString binDir() { return QStringLiteral(VX_BIN_DIR); }
#endif

} // namespace vxtest
