#pragma once
// CFxDBusSignalSender: the model's signals leave the raising (GUI) thread through a queue of
// compact entries. The raising thread only appends an entry: the object it comes from, the
// signal's name and its text, each a pointer to what is kept once (an object's path and
// interface, a text seen before); no message is made there and nothing waits for the bus.
// The thread of the bus connection takes the entries in order, makes their messages and writes
// them, as fast as the bus reads them: it keeps at most kMaxUnwritten bytes the bus has not read
// yet, so that what waits is held as entries, not as whole messages.
//
// Nothing is dropped: a signal raised is always sent, in the order raised. Flush sends what is
// queued at once, ahead of any message the caller sends afterwards (the server's reply to a
// call: a SendCommand's EndCommand arrives before SendCommand returns). The queue is bounded:
// once maxQueued entries wait, the raising thread waits for the bus. The destructor sends and
// writes everything still waiting before it returns.
#include <QDBusConnection>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>

class QObject;

class CFxDBusSignalSender
{
public:
  // Entries waiting at most (24 bytes each).
  static constexpr std::size_t kMaxQueued = std::size_t(1) << 20;
  // Entries made into messages at a time on the connection's thread.
  static constexpr std::size_t kBatch = 512;
  // Bytes written to the connection that the bus has not read yet, at most, before more
  // messages are made (the rest waits as entries).
  static constexpr long kMaxUnwritten = 256 * 1024;
  // How long the connection's thread waits before it looks at the queue again, while signals
  // keep coming or the bus is behind.
  static constexpr int kLingerMs = 1;
  // Distinct texts and objects kept at most; past them the queue is drained and they are forgotten.
  static constexpr int kMaxKept = 4096;
  // A bus that reads nothing for this long is no longer waited for.
  static constexpr int kMaxStallSeconds = 10;

  explicit CFxDBusSignalSender(const QDBusConnection& connection, std::size_t maxQueued = kMaxQueued);
  ~CFxDBusSignalSender();
  CFxDBusSignalSender(const CFxDBusSignalSender&) = delete;
  CFxDBusSignalSender& operator=(const CFxDBusSignalSender&) = delete;

  // A signal with no argument, or with one text. The name is a literal (it is kept as given).
  void Post(const QString& path, const QString& interfaceName, const char* name);
  void Post(const QString& path, const QString& interfaceName, const char* name, const QString& text);
  // From now on the signals go to these connections only (unique names), each its own copy;
  // until this is called they are broadcast to every listener.
  void SetAudience(const QStringList& connections);
  // Sends every signal posted so far ahead of anything the caller sends afterwards.
  void Flush();
  // Flushes and waits until the connection has written every signal posted so far to the bus
  // (or the bus stalled for kMaxStallSeconds); false when it did not.
  bool Drain();
  // Signals made into messages and sent so far (tests).
  quint64 SentCount() const;

  // What the connection's thread shares with the posting thread.
  struct Shared;

private:
  struct Source;
  void post(const QString& path, const QString& interfaceName, const char* name, const QString* text);
  const QString* keptText(const QString& text);
  Source* keptSource(const QString& path, const QString& interfaceName);
  // Forgets the kept texts and objects once nothing queued refers to them.
  void forgetKept();

  std::shared_ptr<Shared> m_shared;
  // Raising thread only: the texts and objects seen, each kept once in m_shared.
  QHash<QString, const QString*> m_texts;
  QHash<QString, Source*> m_sources;
  qsizetype m_keepLimit = kMaxKept;
};
