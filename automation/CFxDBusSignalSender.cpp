#include "CFxDBusSignalSender.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <dlfcn.h>
#include <thread>
#include <vector>

namespace {

// How many bytes the connection holds that the bus has not read yet. QtDBus does not tell; the
// bus library it is built on does, and is loaded with it (looked up, so that nothing more is
// linked; without it every message is made at once and waits in the library instead).
using OutgoingSize = long (*)(void*);

OutgoingSize outgoingSize()
{
  static const OutgoingSize function =
      reinterpret_cast<OutgoingSize>(::dlsym(RTLD_DEFAULT, "dbus_connection_get_outgoing_size"));
  return function;
}

} // namespace

// One object's path and interface, and the messages made for it (one per signal name, on the
// connection's thread only: a message is turned into its wire form within send, so only its
// argument changes from one signal to the next).
struct CFxDBusSignalSender::Source
{
  QString path;
  QString interfaceName;
  // By signal name, then by the connection it goes to (empty: every listener).
  QHash<const char*, QHash<QString, QDBusMessage>> messages;
};

struct CFxDBusSignalSender::Shared
{
  // One queued signal: where from, which, and its text (null for none).
  struct Entry
  {
    Source* source;
    const char* name;
    const QString* text;
  };

  explicit Shared(const QDBusConnection& c, std::size_t bound) : connection(c), maxQueued(bound) {}

  long Unwritten() const
  {
    const OutgoingSize size = outgoingSize();
    void* raw = connection.internalPointer();
    return size && raw ? size(raw) : 0;
  }

  // On the connection's thread: makes and sends the queued signals in order, while the bus
  // keeps up (all of them when told to), and comes back later for the rest. Once the queue is
  // empty it comes back once more a moment later, so that a thread raising signals steadily
  // hands them over without waking this one for each.
  void Pump(bool everything, bool lingered = false)
  {
    std::vector<Entry> batch;
    batch.reserve(kBatch);
    for (bool first = true;; first = false) {
      if (!everything && Unwritten() > kMaxUnwritten) {
        // The bus reads what was written meanwhile; the pump stays scheduled.
        if (ComeBack(false))
          return;
      }
      {
        std::lock_guard<std::mutex> lock(queueMutex);
        if (queue.empty()) {
          if (!(first && lingered) && connectionThread) {
            // Stays scheduled: what is posted meanwhile waits for the next look.
            ComeBack(true);
            return;
          }
          pumpScheduled = false;
          return;
        }
        const std::size_t n = std::min(queue.size(), kBatch);
        batch.assign(queue.begin(), queue.begin() + std::ptrdiff_t(n));
        queue.erase(queue.begin(), queue.begin() + std::ptrdiff_t(n));
      }
      Send(batch);
    }
  }

  void Send(const std::vector<Entry>& batch)
  {
    {
      std::lock_guard<std::mutex> sending(sendMutex);
      static const QStringList kEveryone{ QString() };
      const QStringList& destinations = audience ? *audience : kEveryone;
      QVariantList arguments(1);
      for (const Entry& entry : batch) {
        QHash<QString, QDBusMessage>& messages = entry.source->messages[entry.name];
        for (const QString& destination : destinations) {
          QDBusMessage& message = messages[destination];
          if (message.type() != QDBusMessage::SignalMessage)
            message = destination.isEmpty()
                          ? QDBusMessage::createSignal(entry.source->path, entry.source->interfaceName,
                                                       QString::fromLatin1(entry.name))
                          : QDBusMessage::createTargetedSignal(destination, entry.source->path,
                                                               entry.source->interfaceName, QString::fromLatin1(entry.name));
          if (entry.text) {
            arguments[0] = *entry.text;
            message.setArguments(arguments);
          }
          connection.send(message);
        }
      }
    }
    std::lock_guard<std::mutex> lock(queueMutex);
    sent += batch.size();
    progressed.notify_all();
  }

  // Has the pump run again on the connection's thread after a moment; false when there is none.
  bool ComeBack(bool lingered)
  {
    QObject* target = connectionThread.data();
    if (!target)
      return false;
    QTimer::singleShot(kLingerMs, target, [shared = self.lock(), lingered] {
      if (shared)
        shared->Pump(false, lingered);
    });
    return true;
  }

  // Has the pump run on the connection's thread soon (everything: without regard to the bus),
  // or runs it here when the connection has no thread of its own.
  void Schedule(bool everything)
  {
    if (QObject* target = connectionThread.data()) {
      QMetaObject::invokeMethod(
          target, [shared = self.lock(), everything] {
            if (shared)
              shared->Pump(everything);
          },
          Qt::QueuedConnection);
      return;
    }
    Pump(true);
  }

  QDBusConnection connection;
  const std::size_t maxQueued;
  std::weak_ptr<Shared> self;
  // An object of the connection's thread; null when the connection gives none.
  QPointer<QObject> connectionThread;

  std::mutex queueMutex;  // queue, pumpScheduled, posted, sent
  std::condition_variable progressed;
  std::deque<Entry> queue;
  bool pumpScheduled = false;
  quint64 posted = 0;
  quint64 sent = 0;
  std::mutex sendMutex;  // the sources' messages, the audience; one batch sent at a time
  // The connections that hear the signals; null: every listener (a broadcast).
  std::shared_ptr<const QStringList> audience;
  // What the entries point to, kept until nothing queued refers to it.
  std::deque<QString> texts;
  std::deque<Source> sources;
};

CFxDBusSignalSender::CFxDBusSignalSender(const QDBusConnection& connection, std::size_t maxQueued)
    : m_shared(std::make_shared<Shared>(connection, std::max<std::size_t>(maxQueued, 1)))
{
  m_shared->self = m_shared;
  // The bus object of the connection lives on the connection's thread.
  QObject* busObject = m_shared->connection.interface();
  if (busObject && busObject->thread() != QThread::currentThread())
    m_shared->connectionThread = busObject;
}

CFxDBusSignalSender::~CFxDBusSignalSender()
{
  Drain();
}

void CFxDBusSignalSender::Post(const QString& path, const QString& interfaceName, const char* name)
{
  post(path, interfaceName, name, nullptr);
}

void CFxDBusSignalSender::Post(const QString& path, const QString& interfaceName, const char* name, const QString& text)
{
  post(path, interfaceName, name, &text);
}

void CFxDBusSignalSender::post(const QString& path, const QString& interfaceName, const char* name, const QString* text)
{
  // Forgotten before either is looked up, so that neither is freed under the other.
  if (m_texts.size() >= m_keepLimit || m_sources.size() >= m_keepLimit)
    forgetKept();
  Source* source = keptSource(path, interfaceName);
  if (text)
    text = keptText(*text);
  Shared& shared = *m_shared;
  bool schedule = false;
  {
    std::unique_lock<std::mutex> lock(shared.queueMutex);
    if (shared.queue.size() >= shared.maxQueued) {
      // Far behind: the raising thread waits until the bus has taken a batch (for a while at
      // most: a bus that reads nothing more is not waited for).
      if (!shared.pumpScheduled) {
        shared.pumpScheduled = true;
        lock.unlock();
        shared.Schedule(false);
        lock.lock();
      }
      shared.progressed.wait_for(lock, std::chrono::seconds(kMaxStallSeconds),
                                 [&] { return shared.queue.size() < shared.maxQueued; });
    }
    shared.queue.push_back(Shared::Entry{ source, name, text });
    ++shared.posted;
    if (!shared.pumpScheduled)
      schedule = shared.pumpScheduled = true;
  }
  if (schedule)
    shared.Schedule(false);
}

const QString* CFxDBusSignalSender::keptText(const QString& text)
{
  if (const QString* kept = m_texts.value(text))
    return kept;
  m_shared->texts.push_back(text);
  const QString* kept = &m_shared->texts.back();
  m_texts.insert(text, kept);
  return kept;
}

CFxDBusSignalSender::Source* CFxDBusSignalSender::keptSource(const QString& path, const QString& interfaceName)
{
  Source* source = m_sources.value(path);
  if (source && source->interfaceName == interfaceName)
    return source;
  m_shared->sources.push_back(Source{ path, interfaceName, {} });
  source = &m_shared->sources.back();
  m_sources.insert(path, source);
  return source;
}

void CFxDBusSignalSender::forgetKept()
{
  // Only once every entry that points to them has been sent.
  Flush();
  Shared& shared = *m_shared;
  {
    std::unique_lock<std::mutex> lock(shared.queueMutex);
    shared.progressed.wait_for(lock, std::chrono::seconds(kMaxStallSeconds), [&] { return shared.sent == shared.posted; });
    if (shared.sent != shared.posted) {
      // Kept longer: nothing is freed under a batch still on its way.
      m_keepLimit *= 2;
      return;
    }
  }
  m_keepLimit = kMaxKept;
  std::lock_guard<std::mutex> sending(shared.sendMutex);
  m_texts.clear();
  m_sources.clear();
  shared.texts.clear();
  shared.sources.clear();
}

void CFxDBusSignalSender::Flush()
{
  Shared& shared = *m_shared;
  {
    std::lock_guard<std::mutex> lock(shared.queueMutex);
    if (shared.queue.empty())
      return;
    shared.pumpScheduled = true;
  }
  shared.Schedule(true);
}

bool CFxDBusSignalSender::Drain()
{
  Flush();
  Shared& shared = *m_shared;
  // Made and sent; a bus that stalls for kMaxStallSeconds is given up on.
  {
    std::unique_lock<std::mutex> lock(shared.queueMutex);
    quint64 seen = shared.sent;
    while (shared.sent != shared.posted) {
      if (!shared.progressed.wait_for(lock, std::chrono::seconds(kMaxStallSeconds), [&] { return shared.sent != seen; }))
        return false;
      seen = shared.sent;
    }
  }
  // Written: the connection's thread writes as the bus reads.
  long left = shared.Unwritten();
  auto progress = std::chrono::steady_clock::now();
  while (left > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const long now = shared.Unwritten();
    if (now < left)
      progress = std::chrono::steady_clock::now();
    else if (std::chrono::steady_clock::now() - progress > std::chrono::seconds(kMaxStallSeconds))
      return false;
    left = now;
  }
  return true;
}

void CFxDBusSignalSender::SetAudience(const QStringList& connections)
{
  auto audience = std::make_shared<const QStringList>(connections);
  std::lock_guard<std::mutex> sending(m_shared->sendMutex);
  m_shared->audience = std::move(audience);
  // Messages made for connections that left are not kept.
  for (Source& source : m_shared->sources)
    for (QHash<QString, QDBusMessage>& messages : source.messages)
      for (auto it = messages.begin(); it != messages.end();)
        it = connections.contains(it.key()) ? std::next(it) : messages.erase(it);
}

quint64 CFxDBusSignalSender::SentCount() const
{
  std::lock_guard<std::mutex> lock(m_shared->queueMutex);
  return m_shared->sent;
}
