#include "CFxDBusSignalSender.h"

#include <QDBusMessage>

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

void CFxDBusSignalSender::Post(const QString& path, const QString& interfaceName, const QString& name,
                               const QVariantList& arguments)
{
  bool full = false;
  {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_queue.push_back(Signal{ path, interfaceName, name, arguments });
    full = m_queue.size() >= kMaxQueued;
  }
  if (full)
    Flush();
  else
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
  for (Signal& signal : batch) {
    QDBusMessage message = QDBusMessage::createSignal(signal.path, signal.interfaceName, signal.name);
    message.setArguments(signal.arguments);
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
      if (m_stop)
        return;
    }
    std::lock_guard<std::mutex> send(m_sendMutex);
    sendQueued(batch);
  }
}
