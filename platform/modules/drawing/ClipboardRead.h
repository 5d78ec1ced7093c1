#pragma once
// ClipboardRead: the bytes of one type of data on the desktop's clipboard, read while the
// program goes on serving its windows and the bus. The toolkit's own read waits for the
// clipboard's owner without serving anything; here, on X11, the selection is asked for and its
// answer, whole or in pieces (INCR), taken as the display delivers it, each answer within a
// bound and the whole read within another: an owner that does not answer in time, stops
// between pieces or trickles them, ends the read. The
// command that reads waits as a prompt does: parked when it runs on a detached fiber, else in an
// event loop of its own.
//
// Data of this program's own (it owns the clipboard) and the clipboards of other platforms are
// read through the toolkit, which has them at hand.
#include <QByteArray>
#include <QString>

class ClipboardRead
{
public:
  enum Status {
    kDelivered,   // bytes holds the data
    kNotOffered,  // the clipboard is empty or holds no data of the type
    kTimedOut,    // the owner did not answer within the bound
    kTooLarge,    // the data are longer than the bytes allowed
    kFailed,      // the display could not be asked
  };
  // The longest wait for each answer of the clipboard's owner, and for all of them.
  static constexpr int kAnswerMs = 5000;
  static constexpr int kTotalMs = 30000;

  // Reads the clipboard's data of the MIME type into bytes, at most maxBytes of them.
  static Status Read(const QString& type, qint64 maxBytes, QByteArray& bytes, int answerMs = kAnswerMs,
                     int totalMs = kTotalMs);
};
