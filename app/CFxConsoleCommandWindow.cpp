#include "CFxConsoleCommandWindow.h"

#include "CFxCoarseClock.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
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
  // Text up to its first zero character, as the stream's own writing takes it: the characters
  // are copied and looked at for the zero in one pass.
  const QString& whole = text.toQString();
  const qsizetype held = output.text.size();
  if (output.text.capacity() < std::max<qsizetype>(kHeldBytes, held + whole.size()) + 1024)
    output.text.reserve(std::max<qsizetype>(kHeldBytes, held + whole.size()) + 1024);
  output.text.resize(held + whole.size());
  const char16_t* from = reinterpret_cast<const char16_t*>(whole.constData());
  const char16_t* const end = from + whole.size();
  char16_t* to = reinterpret_cast<char16_t*>(output.text.data()) + held;
  while (from != end && *from)
    *to++ = *from++;
  if (from != end)
    output.text.truncate(to - reinterpret_cast<const char16_t*>(output.text.constData()));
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
