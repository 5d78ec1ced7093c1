#include "CFxDriverBlacklist.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMutex>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>
#include <QVersionNumber>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

struct ListedDriver
{
  const char* vendor;    // matched at the start of the vendor text, case ignored
  const char* renderer;  // contained in the renderer text, case ignored; empty: any
  const char* lastBad;   // the last version with the problem; empty: every version
  CFxDriverBlacklist::Problem problem;
};

// Drivers known to fail. None is listed at present.
constexpr ListedDriver kListed[] = { { nullptr, nullptr, nullptr, CFxDriverBlacklist::kUnstable } };

struct Recorded
{
  QMutex mutex;
  QString vendor, renderer, version;
  QString path;
};
Recorded& recorded()
{
  static Recorded r;
  return r;
}

// One background write at a time; waiters see it finish.
struct Writer
{
  std::mutex mutex;
  std::condition_variable finished;
  bool running = false;
  QString pendingText;  // what a running write puts into the file
  QString pendingPath;
};
Writer& writer()
{
  static Writer w;
  return w;
}

bool writeFile(const QString& path, const QString& text)
{
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
    return false;
  file.write(text.toUtf8());
  return file.commit();
}

// "key: value" lines of a file written by an earlier run; at most a small file is read.
QString valueOf(const QString& text, const QString& key)
{
  const QString prefix = key + QStringLiteral(": ");
  for (const QString& line : text.split(QLatin1Char('\n')))
    if (line.startsWith(prefix))
      return line.mid(prefix.size()).trimmed();
  return QString();
}

} // namespace

QString CFxDriverBlacklist::GLInfoFilePath()
{
  Recorded& r = recorded();
  QMutexLocker lock(&r.mutex);
  if (!r.path.isEmpty())
    return r.path;
  return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("glinfo.txt"));
}

void CFxDriverBlacklist::SetGLInfoFilePath(const QString& path)
{
  Recorded& r = recorded();
  QMutexLocker lock(&r.mutex);
  r.path = path;
}

void CFxDriverBlacklist::RecordContext(const QString& vendor, const QString& renderer, const QString& version)
{
  {
    Recorded& r = recorded();
    QMutexLocker lock(&r.mutex);
    if (r.vendor == vendor && r.renderer == renderer && r.version == version)
      return;
    r.vendor = vendor;
    r.renderer = renderer;
    r.version = version;
  }
  // Crash reports and the next start-up know the driver from now on.
  CFxDriverBlacklist().WriteGLInfoFile(true);
}

CFxDriverBlacklist::CFxDriverBlacklist()
{
  Recorded& r = recorded();
  {
    QMutexLocker lock(&r.mutex);
    m_vendor = r.vendor;
    m_renderer = r.renderer;
    m_version = r.version;
  }
  if (!m_vendor.isEmpty() || !m_renderer.isEmpty())
    return;
  QFile file(GLInfoFilePath());
  if (file.size() > 64 * 1024 || !file.open(QIODevice::ReadOnly | QIODevice::Text))
    return;
  const QString text = QString::fromUtf8(file.readAll());
  m_vendor = valueOf(text, QStringLiteral("GL vendor"));
  m_renderer = valueOf(text, QStringLiteral("GL renderer"));
  m_version = valueOf(text, QStringLiteral("GL version"));
}

bool CFxDriverBlacklist::Matches(Problem problem) const
{
  if (m_vendor.isEmpty() && m_renderer.isEmpty())
    return false;
  // The driver's own version number is the first dotted number of the version text.
  static const QRegularExpression number(QStringLiteral("(\\d+(?:\\.\\d+)+)"));
  const QRegularExpressionMatch found = number.match(m_version);
  const QVersionNumber version = QVersionNumber::fromString(found.hasMatch() ? found.captured(1) : QString());
  for (const ListedDriver& entry : kListed) {
    if (!entry.vendor || entry.problem != problem)
      continue;
    if (!m_vendor.startsWith(QLatin1String(entry.vendor), Qt::CaseInsensitive))
      continue;
    if (entry.renderer && *entry.renderer && !m_renderer.contains(QLatin1String(entry.renderer), Qt::CaseInsensitive))
      continue;
    if (entry.lastBad && *entry.lastBad
        && (version.isNull() || version > QVersionNumber::fromString(QLatin1String(entry.lastBad))))
      continue;
    return true;
  }
  return false;
}

bool CFxDriverBlacklist::IsDriverBlackListed() const { return Matches(kUnstable); }
bool CFxDriverBlacklist::IsBackBufferProblem() const { return Matches(kBackBuffer); }
bool CFxDriverBlacklist::IsIntelProblem() const { return Matches(kIntel); }

QString CFxDriverBlacklist::GetBlackListedDriverInfo() const
{
  QStringList parts;
  for (const QString& part : { m_vendor, m_renderer, m_version })
    if (!part.isEmpty())
      parts << part;
  return parts.join(QLatin1Char(' '));
}

void CFxDriverBlacklist::WriteGLInfoFile(bool inBackground)
{
  // Everything from the GUI is read here, on the calling thread.
  QString text;
  text += QStringLiteral("Platform: %1\n").arg(QGuiApplication::platformName());
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i)
      text += QStringLiteral("Screen %1: %2x%3, depth %4, ratio %5\n")
                .arg(i)
                .arg(screens[i]->size().width())
                .arg(screens[i]->size().height())
                .arg(screens[i]->depth())
                .arg(screens[i]->devicePixelRatio());
  }
  text += QStringLiteral("GL vendor: %1\nGL renderer: %2\nGL version: %3\n").arg(m_vendor, m_renderer, m_version);
  const QString path = GLInfoFilePath();

  Writer& w = writer();
  std::unique_lock<std::mutex> lock(w.mutex);
  // A write under way finishes first: the newer text follows it.
  w.finished.wait(lock, [&] { return !w.running; });
  if (!inBackground) {
    lock.unlock();
    writeFile(path, text);
    return;
  }
  w.running = true;
  w.pendingText = text;
  w.pendingPath = path;
  std::thread([text, path] {
    writeFile(path, text);
    Writer& w = writer();
    std::lock_guard<std::mutex> lock(w.mutex);
    if (w.running && w.pendingPath == path && w.pendingText == text) {
      w.running = false;
      w.pendingText.clear();
      w.pendingPath.clear();
    }
    w.finished.notify_all();
  }).detach();
}

bool CFxDriverBlacklist::WaitForGLInfoFileReady(int timeoutMs, bool force)
{
  Writer& w = writer();
  std::unique_lock<std::mutex> lock(w.mutex);
  if (w.finished.wait_for(lock, std::chrono::milliseconds(std::max(0, timeoutMs)), [&] { return !w.running; }))
    return true;
  if (!force)
    return false;
  // Finished here; the worker's late write leaves the same text.
  const QString text = w.pendingText, path = w.pendingPath;
  w.running = false;
  w.pendingText.clear();
  w.pendingPath.clear();
  w.finished.notify_all();
  lock.unlock();
  return writeFile(path, text);
}
