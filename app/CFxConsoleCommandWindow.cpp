#include "CFxConsoleCommandWindow.h"

#include "CFxCoarseClock.h"
#include "CFxErrorStream.h"

#include <QByteArray>
#include <QString>
#include <QtAlgorithms>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The place of the first zero character of the text, or its size.
qsizetype zeroAt(const char16_t* data, qsizetype size)
{
  qsizetype i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; i + 8 <= size; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    if (const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(v, zero)))
      return i + qCountTrailingZeroBits(quint32(mask)) / 2;
  }
#endif
  for (; i < size; ++i)
    if (!data[i])
      return i;
  return size;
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
  // Text up to its first zero character, as the stream's own writing takes it: the zero is
  // looked for eight characters a step, and what comes before it copied in one block.
  const QString& whole = text.toQString();
  const char16_t* from = reinterpret_cast<const char16_t*>(whole.constData());
  const qsizetype kept = zeroAt(from, whole.size());
  const qsizetype held = output.text.size();
  if (output.text.capacity() < std::max<qsizetype>(kHeldBytes, held + kept) + 1024)
    output.text.reserve(std::max<qsizetype>(kHeldBytes, held + kept) + 1024);
  output.text.resize(held + kept);
  std::memcpy(output.text.data() + held, from, size_t(kept) * sizeof(char16_t));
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
