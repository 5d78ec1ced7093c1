#pragma once
// CFxDBusSignalSender: the model's signals leave the GUI thread through a queue. The raising
// thread only appends to the queue (the texts are shared, the name is a literal); a gathering
// thread of its own takes what was queued in batches, at most every kGatherMs, and hands each
// batch whole to the thread of the bus connection, where the messages are built and written.
// Built there, a message goes straight to the bus: the connection's thread is woken once per
// batch, not once per signal, and no event is posted per message.
//
// Nothing is dropped: a signal raised is always sent, in the order raised. Flush hands what is
// queued to the connection's thread at once; the connection's thread takes its work in the
// order it was given, so any message sent after Flush (the server's reply to a call) leaves
// after every signal raised before it (a SendCommand's EndCommand before SendCommand returns).
// The queue is bounded: when the connection's thread falls kMaxQueued signals behind, the
// raising thread waits for it.
#include <QDBusConnection>
#include <QPointer>
#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QObject;

class CFxDBusSignalSender
{
public:
  static constexpr std::size_t kMaxQueued = 20000;
  static constexpr std::size_t kBatch = 256;
  static constexpr int kGatherMs = 2;
  static constexpr int kMaxKeptMessages = 1024;
  static constexpr int kMaxWaitSeconds = 10;

  explicit CFxDBusSignalSender(const QDBusConnection& connection);
  // Hands over what is still queued, then ends the gathering thread.
  ~CFxDBusSignalSender();
  CFxDBusSignalSender(const CFxDBusSignalSender&) = delete;
  CFxDBusSignalSender& operator=(const CFxDBusSignalSender&) = delete;

  // A signal with no argument, or with one text. The name is a literal (it is kept as given).
  void Post(const QString& path, const QString& interfaceName, const char* name);
  void Post(const QString& path, const QString& interfaceName, const char* name, const QString& text);
  // Hands every signal posted so far to the connection's thread, ahead of anything the caller
  // sends afterwards.
  void Flush();
  // Signals written to the connection so far (tests).
  quint64 SentCount() const;

  struct Signal
  {
    QString path;
    QString interfaceName;
    const char* name;
    QString text;
    bool hasText;
  };
  // What the connection's thread shares with the posting threads; it outlives the sender while
  // batches are still on their way.
  struct Shared;

private:
  void post(Signal&& signal);
  void run();
  // Takes the queue and hands it over; the caller holds m_handOverMutex.
  void handOver(std::vector<Signal>& batch);

  std::shared_ptr<Shared> m_shared;
  // An object of the connection's thread, to which batches are handed; null when the
  // connection gives none (the batches are then sent by the thread that hands them over).
  QPointer<QObject> m_connectionThread;
  mutable std::mutex m_queueMutex;  // m_queue, m_stop
  std::condition_variable m_wake;
  std::vector<Signal> m_queue;
  bool m_stop = false;
  // Held from taking a batch to handing it over, so that batches are handed over in the order
  // they were queued whichever thread hands them.
  std::mutex m_handOverMutex;
  std::thread m_thread;
};
