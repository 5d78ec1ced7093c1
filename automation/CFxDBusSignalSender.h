#pragma once
// CFxDBusSignalSender: the model's signals leave the GUI thread through a queue. A thread of
// its own takes what was queued in batches, builds the messages and hands them to the bus
// connection in the order they were raised, so that a script of commands pays for a few
// string copies per signal on the GUI thread and not for building and sending the message.
//
// The raising thread allocates nothing per signal (the texts are shared, the name is a literal)
// and wakes the sender only when the queue was empty or a batch is full; the sender gathers
// what follows for at most kGatherMs before it sends, so a script's signals leave in batches.
//
// Nothing is dropped: a signal raised is always sent. Before the server answers a call it
// flushes the queue, so that a client hears every signal its call raised before the reply
// (a SendCommand's EndCommand before SendCommand returns). The queue is bounded: when a
// listener-heavy bus lets it grow past kMaxQueued, the thread that raises the signal sends the
// backlog itself.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class CFxDBusSignalSender
{
public:
  static constexpr std::size_t kMaxQueued = 20000;
  static constexpr std::size_t kBatch = 256;
  static constexpr int kGatherMs = 2;
  static constexpr qsizetype kMaxKeptMessages = 1024;

  explicit CFxDBusSignalSender(const QDBusConnection& connection);
  // Sends what is still queued, then ends the thread.
  ~CFxDBusSignalSender();
  CFxDBusSignalSender(const CFxDBusSignalSender&) = delete;
  CFxDBusSignalSender& operator=(const CFxDBusSignalSender&) = delete;

  // A signal with no argument, or with one text. The name is a literal (it is kept as given).
  void Post(const QString& path, const QString& interfaceName, const char* name);
  void Post(const QString& path, const QString& interfaceName, const char* name, const QString& text);
  // Returns once every signal posted before the call has been handed to the connection.
  void Flush();
  // Signals handed to the connection so far (tests).
  quint64 SentCount() const;

private:
  struct Signal
  {
    QString path;
    QString interfaceName;
    const char* name;
    QString text;
    bool hasText;
  };

  void post(Signal&& signal);
  void run();
  // Takes the queue and sends it; the caller holds m_sendMutex.
  void sendQueued(std::vector<Signal>& batch);

  QDBusConnection m_connection;
  // The message of each object's signal, made once (used under m_sendMutex).
  QHash<std::pair<QString, const char*>, QDBusMessage> m_messages;
  mutable std::mutex m_queueMutex;  // m_queue, m_stop, m_sent
  std::condition_variable m_wake;
  std::vector<Signal> m_queue;
  bool m_stop = false;
  quint64 m_sent = 0;
  // Held while a batch is sent, so that batches leave in the order they were queued whichever
  // thread sends them.
  std::mutex m_sendMutex;
  std::thread m_thread;
};
