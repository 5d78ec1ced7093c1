// Decodes the input as the bytes a helper program sent to the inter-process server, frame by
// frame as the server takes them, and checks what each decoded frame claims.
#include "CFxIPCServer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  QByteArray received = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  for (int frames = 0; frames < 1024; ++frames)
  {
    quint32 type = 0;
    QByteArray payload;
    qsizetype frameSize = 0;
    const CFxIPCServer::FrameState state = CFxIPCServer::DecodeFrame(received, type, &payload, &frameSize);
    if (state != CFxIPCServer::FrameState::Complete)
      break;
    if (frameSize < CFxIPCServer::kHeaderSize || frameSize > received.size() ||
        payload.size() != frameSize - CFxIPCServer::kHeaderSize || quint32(payload.size()) > CFxIPCServer::kMaxMessage)
      std::abort();
    if (type == CFxIPCServer::kHello && quint32(payload.size()) > CFxIPCServer::kMaxProtocolName)
      std::abort();
    (void)QString::fromUtf8(payload).split(QLatin1Char(':'));
    received.remove(0, frameSize);
  }
  return 0;
}
