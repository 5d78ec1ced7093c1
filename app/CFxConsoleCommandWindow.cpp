#include "CFxConsoleCommandWindow.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <cstdio>
#include <mutex>

namespace {

// The bytes held for the standard error stream; written when the program ends at the latest.
struct HeldOutput
{
  std::mutex mutex;
  QByteArray bytes;
  QElapsedTimer since; // valid while something is held

  void WriteLocked()
  {
    if (!bytes.isEmpty()) {
      std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
      std::fflush(stderr);
      // The buffer is kept for the next piece: a script fills it many times over.
      bytes.resize(0);
    }
    since.invalidate();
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
  const QByteArray bytes = text.toQString().toLocal8Bit();
  if (output.bytes.capacity() < kHeldBytes)
    output.bytes.reserve(kHeldBytes + 1024);
  output.bytes.append(bytes.constData(), qsizetype(qstrlen(bytes.constData())));
  if (!output.since.isValid())
    output.since.start();
  if (output.bytes.size() >= kHeldBytes || output.since.elapsed() >= kHeldMilliseconds)
    output.WriteLocked();
}

void CFxConsoleCommandWindow::Flush()
{
  HeldOutput& output = held();
  std::lock_guard<std::mutex> lock(output.mutex);
  output.WriteLocked();
}
