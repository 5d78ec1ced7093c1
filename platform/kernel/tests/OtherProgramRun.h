#pragma once
// A stand-in for another program run on this host that holds a drawing's edit lock: the lock
// file names a live process of another program, with the host's identification taken from a
// lock of our own. Ending that process leaves a stale lock behind.
#include <QByteArrayList>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QString>

class OtherProgramRun
{
public:
  explicit OtherProgramRun(const QString& drawing)
  {
    m_process.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    if (!m_process.waitForStarted())
      return;
    const QString probe = drawing + QStringLiteral(".probe");
    QByteArrayList lines;
    {
      QLockFile own(probe);
      if (!own.tryLock(0))
        return;
      QFile f(probe);
      if (f.open(QIODevice::ReadOnly))
        lines = f.readAll().split('\n');
    }
    if (lines.size() < 3)
      return;
    lines[0] = QByteArray::number(m_process.processId());
    lines[1] = "sleep";
    QFile lock(drawing + QStringLiteral(".lck"));
    m_holds = lock.open(QIODevice::WriteOnly) && lock.write(lines.join('\n')) > 0;
  }
  ~OtherProgramRun() { end(); }
  OtherProgramRun(const OtherProgramRun&) = delete;
  OtherProgramRun& operator=(const OtherProgramRun&) = delete;

  // Whether the lock file was written.
  bool holds() const { return m_holds; }
  void end()
  {
    if (m_process.state() != QProcess::NotRunning)
    {
      m_process.kill();
      m_process.waitForFinished();
    }
  }

private:
  QProcess m_process;
  bool m_holds = false;
};
