// Decodes the input as the bytes a peer sent on the instance channel, then, for a hand-off
// frame, its text as the receiver does.
#include "CFxInstanceChannel.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  quint32 tag = 0;
  QByteArray payload;
  const CFxInstanceChannel::FrameState state = CFxInstanceChannel::decode(bytes, tag, &payload);
  if (state != CFxInstanceChannel::FrameState::Complete)
    return 0;
  if (quint32(payload.size()) > CFxInstanceChannel::kMaxPayload || payload.size() + 8 > bytes.size())
    std::abort();
  if (tag == CFxInstanceChannel::kInstanceTag && payload.size() % 2 == 0) {
    QString text(reinterpret_cast<const QChar*>(payload.constData()), payload.size() / 2);
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
      text.truncate(nul);
  }
  return 0;
}
