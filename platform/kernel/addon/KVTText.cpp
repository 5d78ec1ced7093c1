#include "KVTText.h"

#include "KVTMemory.h"

#include <QTextCodec>

#include <algorithm>
#include <cstring>

namespace {
QTextCodec* g_codec = nullptr;

// The characters of an add-on's text before its terminator, reading no further than count (and
// the interface's limit): a text given with a length need not be terminated.
template <typename Char>
int boundedLength(const Char* text, int count)
{
  const int most = std::clamp(count, 0, KVTText::kMaxLength);
  int n = 0;
  while (n < most && text[n])
    ++n;
  return n;
}

// The text's first count units, one fewer when the last would split a surrogate pair.
QString CharactersOf(const QString& text, qsizetype count)
{
  if (count >= text.size())
    return text;
  if (count <= 0)
    return QString();
  if (text.at(count - 1).isHighSurrogate())
    --count;
  return text.left(count);
}
} // namespace

namespace KVTText {

QTextCodec* Codec()
{
  if (!g_codec)
    g_codec = QTextCodec::codecForLocale();
  return g_codec;
}

void SetCodec(QTextCodec* codec)
{
  g_codec = codec;
}

QString FromA(const char* text)
{
  return FromA(text, kMaxLength);
}

QString FromA(const char* text, int count)
{
  return text ? Codec()->toUnicode(text, boundedLength(text, count)) : QString();
}

QString FromW(const char16_t* text, int count)
{
  return text ? QString::fromUtf16(text, boundedLength(text, count)) : QString();
}

int LengthW(const char16_t* text)
{
  return text ? boundedLength(text, kMaxLength) : 0;
}

QString FromW(const char16_t* text)
{
  return text ? QString::fromUtf16(text, LengthW(text)) : QString();
}

QByteArray ToA(const QString& text)
{
  return Codec()->fromUnicode(text);
}

char* NewStringA(const QString& text)
{
  const QByteArray bytes = ToA(text);
  auto* out = static_cast<char*>(KVTMemory::Allocate(KVTMemory::Kind::StringA, std::size_t(bytes.size()) + 1));
  if (out)
    std::memcpy(out, bytes.constData(), std::size_t(bytes.size()));
  return out;
}

char16_t* NewStringW(const char16_t* text, int length)
{
  if (length < 0)
    length = 0;
  auto* out = static_cast<char16_t*>(
    KVTMemory::Allocate(KVTMemory::Kind::StringW, (std::size_t(length) + 1) * sizeof(char16_t)));
  if (out && length > 0 && text)
    std::memcpy(out, text, std::size_t(length) * sizeof(char16_t));
  return out;
}

char16_t* NewStringW(const QString& text)
{
  return NewStringW(reinterpret_cast<const char16_t*>(text.utf16()), int(text.size()));
}

bool CopyOutA(const QString& text, char* buffer, int size)
{
  if (!buffer || size < 1)
    return false;
  QByteArray bytes = ToA(text);
  if (bytes.size() > size - 1) {
    // Cut between characters, never inside the bytes of one: the most characters whose bytes
    // fit (their count grows with the characters taken).
    qsizetype fits = 0;
    qsizetype low = 1;
    qsizetype high = std::min<qsizetype>(text.size(), size - 1);
    while (low <= high) {
      const qsizetype middle = low + (high - low) / 2;
      if (ToA(CharactersOf(text, middle)).size() <= size - 1) {
        fits = middle;
        low = middle + 1;
      } else {
        high = middle - 1;
      }
    }
    bytes = ToA(CharactersOf(text, fits));
  }
  const int n = std::min(int(bytes.size()), size - 1);
  std::memcpy(buffer, bytes.constData(), std::size_t(n));
  buffer[n] = '\0';
  return true;
}

bool CopyOutW(const QString& text, char16_t* buffer, int size)
{
  if (!buffer || size < 1)
    return false;
  const QString cut = CharactersOf(text, size - 1);
  const int n = int(cut.size());
  std::memcpy(buffer, cut.utf16(), std::size_t(n) * sizeof(char16_t));
  buffer[n] = u'\0';
  return true;
}

} // namespace KVTText
