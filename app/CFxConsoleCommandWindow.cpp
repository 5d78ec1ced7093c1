#include "CFxConsoleCommandWindow.h"

#include "CFxCoarseClock.h"
#include "CFxErrorStream.h"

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
  // Recursive: a message written meanwhile (Qt's, say) writes what is held first.
  std::recursive_mutex mutex;
  QString text;
  qint64 since = -1;   // when the oldest held text came (coarse clock), -1 while none is held

  void WriteLocked()
  {
    if (!text.isEmpty()) {
      const QByteArray bytes = text.toLocal8Bit();
      // The buffer is kept for the next piece: a script fills it many times over.
      text.resize(0);
      CFxErrorStream::Write(bytes);
    }
    since = -1;
  }
  HeldOutput() { CFxErrorStream::SetHeldOutputWriter(&CFxConsoleCommandWindow::Flush); }
  ~HeldOutput()
  {
    CFxErrorStream::SetHeldOutputWriter(nullptr);
    std::lock_guard<std::recursive_mutex> lock(mutex);
    WriteLocked();
    // The program ends: its last line is ended too.
    CFxErrorStream::EndLine();
  }
};

HeldOutput& held()
{
  static HeldOutput output;
  return output;
}

// Text up to its first zero character, as the stream's own writing takes it.
QStringView upToZero(const QString& text)
{
  const qsizetype zero = text.indexOf(QChar(u'\0'));
  return zero < 0 ? QStringView(text) : QStringView(text).left(zero);
}

} // namespace

void CFxConsoleCommandWindow::OutputText(const CFxString& text, CFxDocument*)
{
  const QByteArray bytes = upToZero(text.toQString()).toLocal8Bit();
  HeldOutput& output = held();
  std::lock_guard<std::recursive_mutex> lock(output.mutex);
  output.WriteLocked();
  CFxErrorStream::Write(bytes);
}

void CFxConsoleCommandWindow::OutputTextHeld(const CFxString& text)
{
  HeldOutput& output = held();
  std::lock_guard<std::recursive_mutex> lock(output.mutex);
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
  std::lock_guard<std::recursive_mutex> lock(output.mutex);
  output.WriteLocked();
}
