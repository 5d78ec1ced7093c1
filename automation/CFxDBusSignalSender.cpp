#include "CFxDBusSignalSender.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QHash>
#include <QMetaObject>
#include <QThread>

#include <chrono>

struct CFxDBusSignalSender::Shared
{
  explicit Shared(const QDBusConnection& c) : connection(c) {}

  // Builds and sends the batch's messages, in order; on the connection's thread (or, without
  // one, on the thread that hands the batch over, under the hand-over mutex).
  void Send(std::vector<Signal>& batch)
  {
    std::lock_guard<std::mutex> sending(sendMutex);
    // A message is turned into its wire form within send, so one message per object and
    // signal is kept and only its argument changes. Paths of closed drawings are never used
    // again: the kept messages are dropped now and then.
    if (messages.size() > kMaxKeptMessages)
      messages.clear();
    QVariantList arguments(1);
    for (Signal& signal : batch) {
      QDBusMessage& message = messages[{ signal.path, signal.name }];
      if (message.type() != QDBusMessage::SignalMessage)
        message = QDBusMessage::createSignal(signal.path, signal.interfaceName, QString::fromLatin1(signal.name));
      if (signal.hasText) {
        arguments[0] = std::move(signal.text);
        message.setArguments(arguments);
      }
      connection.send(message);
    }
    std::lock_guard<std::mutex> lock(mutex);
    sent += batch.size();
    progressed.notify_all();
  }

  QDBusConnection connection;
  std::mutex sendMutex;  // messages, and one batch sent at a time
  std::mutex mutex;      // handedOver, sent
  std::condition_variable progressed;
  quint64 handedOver = 0;
  quint64 sent = 0;
  QHash<std::pair<QString, const char*>, QDBusMessage> messages;
};

CFxDBusSignalSender::CFxDBusSignalSender(const QDBusConnection& connection)
    : m_shared(std::make_shared<Shared>(connection))
{
  // The bus object of the connection lives on the connection's thread.
  QObject* busObject = m_shared->connection.interface();
  if (busObject && busObject->thread() != QThread::currentThread())
    m_connectionThread = busObject;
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
  std::lock_guard<std::mutex> handOverLock(m_handOverMutex);
  std::vector<Signal> batch;
  handOver(batch);
}

quint64 CFxDBusSignalSender::SentCount() const
{
  std::lock_guard<std::mutex> lock(m_shared->mutex);
  return m_shared->sent;
}

void CFxDBusSignalSender::handOver(std::vector<Signal>& batch)
{
  {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    batch.swap(m_queue);
  }
  if (batch.empty())
    return;
  {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->handedOver += batch.size();
  }
  if (QObject* target = m_connectionThread.data()) {
    QMetaObject::invokeMethod(
        target, [shared = m_shared, pending = std::move(batch)]() mutable { shared->Send(pending); },
        Qt::QueuedConnection);
    batch = std::vector<Signal>();
  } else {
    m_shared->Send(batch);
    batch.clear();
  }
  // A connection's thread that falls far behind holds the raising thread back, so that the
  // batches on their way stay bounded (for a while at most: a connection's thread that has
  // ended sends nothing more).
  std::unique_lock<std::mutex> lock(m_shared->mutex);
  m_shared->progressed.wait_for(lock, std::chrono::seconds(kMaxWaitSeconds),
                                [this] { return m_shared->handedOver - m_shared->sent <= kMaxQueued; });
}

void CFxDBusSignalSender::run()
{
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
    std::lock_guard<std::mutex> handOverLock(m_handOverMutex);
    handOver(batch);
  }
}
