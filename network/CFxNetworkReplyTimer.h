#pragma once
// CFxNetworkReplyTimer: the time-out of one reply. It aborts the reply when nothing has moved
// (no data sent or received) for the given time; every bit of progress starts the time again,
// so a slow but steady download is never cut while a stalled server always is.
#include <QObject>
#include <QPointer>
#include <QTimer>

class QNetworkReply;

class CFxNetworkReplyTimer : public QObject
{
public:
  CFxNetworkReplyTimer(QNetworkReply* reply, int inactivityMs);

  // No more aborts: the reply has ended or was handed over.
  void Disarm();
  bool IsArmed() const { return m_armed; }

private:
  void Restart();
  void Timeout();

  QPointer<QNetworkReply> m_reply;
  QTimer m_timer;
  bool m_armed = true;
};
