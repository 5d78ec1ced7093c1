#include "CFxConsoleCommandWindow.h"

#include "CFxCoarseClock.h"

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <mutex>

namespace {

// The text held for the standard error stream; written when the program ends at the latest.
// It is held as it comes and converted to the stream's 8-bit encoding once per piece written,
// not once per line.
struct HeldOutput
{
  std::mutex mutex;
  QString text;
  qint64 since = -1;   // when the oldest held text came (coarse clock), -1 while none is held

  void WriteLocked()
  {
    if (!text.isEmpty()) {
      const QByteArray bytes = text.toLocal8Bit();
      std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
      std::fflush(stderr);
      // The buffer is kept for the next piece: a script fills it many times over.
      text.resize(0);
    }
    since = -1;
  }
  ~HeldOutput()
  {
    std::lock_guard<std::mutex> lock(mutex);
    WriteLocked();
  }
};

HeldOutput& held()
{
  static HeldOutput output;
  return output;
}

} // namespace

void CFxConsoleCommandWindow::OutputText(const CFxString& text, CFxDocument*)
{
  const QByteArray bytes = text.toQString().toLocal8Bit();
  HeldOutput& output = held();
  std::lock_guard<std::mutex> lock(output.mutex);
  output.WriteLocked();
  std::fputs(bytes.constData(), stderr);
  std::fflush(stderr);
}

void CFxConsoleCommandWindow::OutputTextHeld(const CFxString& text)
{
  HeldOutput& output = held();
  std::lock_guard<std::mutex> lock(output.mutex);
  // Text up to its first zero character, as the stream's own writing takes it.
  const QString& whole = text.toQString();
  const qsizetype zero = whole.indexOf(QChar(u'\0'));
  if (output.text.capacity() < kHeldBytes)
    output.text.reserve(kHeldBytes + 1024);
  output.text.append(zero < 0 ? QStringView(whole) : QStringView(whole).left(zero));
  const qint64 now = CFxCoarseClock::Milliseconds();
  if (output.since < 0)
    output.since = now;
  if (output.text.size() >= kHeldBytes || now - output.since >= kHeldMilliseconds)
    output.WriteLocked();
}

void CFxConsoleCommandWindow::Flush()
{
  HeldOutput& output = held();
  std::lock_guard<std::mutex> lock(output.mutex);
  output.WriteLocked();
}
