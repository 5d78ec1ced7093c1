/*
 * Turns termination signals into an ordinary call on the event loop, and keeps a newline-separated
 * list of files on disk between runs. The signal handler is a plain function and reaches the
 * object only through the process-wide g_pipe, which Install makes and the destructor closes. A
 * notifier on the read end leads to Arrived, which calls the stored handler at most once.
 */
#include "CFxEndSignals.h"

#include "CFxBoundedFile.h"
#include "CFxPrivateFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_pipe[2] = { -1, -1 };
constexpr int kSignals[] = { SIGTERM, SIGHUP, SIGINT };
// The longest list read back: a few thousand paths.
constexpr qint64 kRecordCap = 1024 * 1024;

extern "C" void onEndSignal(int signal)
{
  // Only what is safe in a signal handler: one write, errno kept.
  const int saved = errno;
  const unsigned char number = static_cast<unsigned char>(signal);
  [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &number, 1);
  errno = saved;
}

} // namespace

bool CFxEndSignals::Install(Handler handler)
{
  // An open pipe means that the signals are already caught, so a second Install fails.
  // Non-blocking ends keep the signal handler from hanging on a full pipe and let the read loop in
  // Arrived stop at an empty one.
  if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    return false;
  }
  m_handler = std::move(handler);
  m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
  connect(m_notifier, &QSocketNotifier::activated, this, [this] { Arrived(); });
  struct sigaction action {};
  action.sa_handler = onEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : kSignals)
    ::sigaction(signal, &action, nullptr);
  return true;
}

CFxEndSignals::~CFxEndSignals()
{
  if (!m_notifier)
    return;
  // From now on a signal ends the program as it would without this object.
  struct sigaction action {};
  // The default action returns before the pipe closes, so that no late signal writes to a closed
  // descriptor.
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int signal : kSignals)
    ::sigaction(signal, &action, nullptr);
  delete m_notifier;
  ::close(g_pipe[0]);
  ::close(g_pipe[1]);
  g_pipe[0] = g_pipe[1] = -1;
}

void CFxEndSignals::Arrived()
{
  unsigned char numbers[64];
  int last = 0;
  // Drains the pipe and keeps only the newest number: bytes 15 and then 2 leave last at 2.
  for (ssize_t got; (got = ::read(g_pipe[0], numbers, sizeof numbers)) > 0;)
    last = numbers[got - 1];
  if (last == 0 || m_handed)
    return;
  // Set before the call, so that a signal arriving while the handler runs an event loop is not
  // handed on again.
  m_handed = true;
  if (m_handler)
    m_handler(last);
}

QString CFxEndSignals::SignalName(int signal)
{
  switch (signal) {
  case SIGTERM:
    return QStringLiteral("SIGTERM");
  case SIGHUP:
    return QStringLiteral("SIGHUP");
  case SIGINT:
    return QStringLiteral("SIGINT");
  default:
    return QString::number(signal);
  }
}

QString CFxEndSignals::RecordPath()
{
  const QString folder = CFxPrivateFolder::Make(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
  return folder.isEmpty() ? QString() : folder + QStringLiteral("/recovered-at-end.txt");
}

bool CFxEndSignals::Record(const QStringList& files)
{
  const QString path = RecordPath();
  if (path.isEmpty())
    return false;
  if (files.isEmpty())
    return !QFileInfo::exists(path) || QFile::remove(path);
  // The old list is replaced only at commit, so a failed write leaves it whole.
  QSaveFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(files.join(QLatin1Char('\n')).toUtf8() + '\n') >= 0 &&
         file.commit();
}

QStringList CFxEndSignals::TakeRecord()
{
  const QString path = RecordPath();
  if (path.isEmpty() || !QFileInfo::exists(path))
    return {};
  QByteArray bytes;
  QString error;
  const bool read = CFxBoundedFile::Read(path, kRecordCap, bytes, &error);
  // Removed even when the read failed, so an unreadable or oversized list is not met again at the
  // next start.
  QFile::remove(path);
  if (!read)
    return {};
  QStringList files;
  for (const QString& line : QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    files << line;
  return files;
}
