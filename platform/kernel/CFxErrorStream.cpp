/*
 * Puts command-line text and log messages on stderr under one lock. Write passes bytes through and
 * may leave a line open; WriteLine and EndLine use the remembered state to close it first.
 */
#include "CFxErrorStream.h"

#include <QtGlobal>

#include <atomic>
#include <cstdio>
#include <mutex>

namespace {

// Plain globals, constant-initialised: the stream is written to until the process ends,
// also by the destructors of other statics.
std::recursive_mutex g_mutex;
bool g_lineOpen = false;
std::atomic<void (*)()> g_heldWriter{nullptr};

void writeLocked(const char* data, qsizetype size)
{
  if (size <= 0)
    return;
  std::fwrite(data, 1, size_t(size), stderr);
  g_lineOpen = data[size - 1] != '\n';
}

void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
  CFxErrorStream::WriteLine(qFormatLogMessage(type, context, text));
}

} // namespace

namespace CFxErrorStream {

void Write(const QByteArray& bytes)
{
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  writeLocked(bytes.constData(), bytes.size());
  std::fflush(stderr);
}

void WriteLine(const QString& text)
{
  // Called before g_lineOpen is read, because the held output may itself leave a line open.
  if (void (*writer)() = g_heldWriter.load())
    writer();
  QByteArray bytes = text.toLocal8Bit();
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  // After an open "Command:", the text abc goes out as a line break, abc and a line break; empty
  // text adds just one break.
  if (g_lineOpen)
    bytes.prepend('\n');
  if (!bytes.endsWith('\n'))
    bytes.append('\n');
  writeLocked(bytes.constData(), bytes.size());
  std::fflush(stderr);
}

void EndLine()
{
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (g_lineOpen) {
    writeLocked("\n", 1);
    std::fflush(stderr);
  }
}

bool IsLineOpen()
{
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return g_lineOpen;
}

void SetHeldOutputWriter(void (*writer)())
{
  g_heldWriter.store(writer);
}

void InstallMessageHandler()
{
  qInstallMessageHandler(messageHandler);
}

} // namespace CFxErrorStream
