#include "CFxDBusSignalSender.h"

#include <QDBusMessage>

#include <chrono>

CFxDBusSignalSender::CFxDBusSignalSender(const QDBusConnection& connection)
    : m_connection(connection)
{
  m_thread = std::thread([this] { run(); });
}

CFxDBusSignalSender::~CFxDBusSignalSender()
{
  {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_stop = true;
  }
  m_wake.notify_one();
  m_thread.join();
  Flush();
}

void CFxDBusSignalSender::Post(const QString& path, const QString& interfaceName, const char* name)
{
  post(Signal{ path, interfaceName, name, QString(), false });
}

void CFxDBusSignalSender::Post(const QString& path, const QString& interfaceName, const char* name, const QString& text)
{
  post(Signal{ path, interfaceName, name, text, true });
}

void CFxDBusSignalSender::post(Signal&& signal)
{
  std::size_t size = 0;
  {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_queue.push_back(std::move(signal));
    size = m_queue.size();
  }
  if (size >= kMaxQueued)
    Flush();
  else if (size == 1 || size == kBatch)
    m_wake.notify_one();
}

void CFxDBusSignalSender::Flush()
{
  std::lock_guard<std::mutex> send(m_sendMutex);
  std::vector<Signal> batch;
  sendQueued(batch);
}

quint64 CFxDBusSignalSender::SentCount() const
{
  std::lock_guard<std::mutex> lock(m_queueMutex);
  return m_sent;
}

void CFxDBusSignalSender::sendQueued(std::vector<Signal>& batch)
{
  {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    batch.swap(m_queue);
  }
  // The connection turns a message into its wire form within send, so one message per object
  // and signal is kept and only its argument changes (batches are sent one at a time, under
  // m_sendMutex).
  QVariantList arguments(1);
  // Paths of closed drawings are never used again: the kept messages are dropped now and then.
  if (m_messages.size() > kMaxKeptMessages)
    m_messages.clear();
  for (Signal& signal : batch) {
    QDBusMessage& message = m_messages[{ signal.path, signal.name }];
    if (message.type() != QDBusMessage::SignalMessage)
      message = QDBusMessage::createSignal(signal.path, signal.interfaceName, QString::fromLatin1(signal.name));
    if (signal.hasText) {
      arguments[0] = std::move(signal.text);
      message.setArguments(arguments);
    }
    m_connection.send(message);
  }
  std::lock_guard<std::mutex> lock(m_queueMutex);
  m_sent += batch.size();
  batch.clear();
}

void CFxDBusSignalSender::run()
{
  // The batch's storage goes back and forth with the queue's, so neither grows again.
  std::vector<Signal> batch;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(m_queueMutex);
      m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
      // What the raising thread adds meanwhile goes in the same batch.
      m_wake.wait_for(lock, std::chrono::milliseconds(kGatherMs), [this] { return m_stop || m_queue.size() >= kBatch; });
      if (m_stop)
        return;
    }
    std::lock_guard<std::mutex> send(m_sendMutex);
    sendQueued(batch);
  }
}
