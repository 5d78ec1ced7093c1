/*
 * A single-shot timer starts with the object and is started again by the reply's progress signals.
 * When it runs out the reply is aborted, unless Disarm came first or the reply has finished or
 * been deleted.
 */
#include "CFxNetworkReplyTimer.h"

#include <QNetworkReply>

CFxNetworkReplyTimer::CFxNetworkReplyTimer(QNetworkReply* reply, int inactivityMs)
  : m_reply(reply)
{
  m_timer.setSingleShot(true);
  m_timer.setInterval(inactivityMs);
  connect(&m_timer, &QTimer::timeout, this, &CFxNetworkReplyTimer::Timeout);
  if (reply) {
    connect(reply, &QNetworkReply::downloadProgress, this, &CFxNetworkReplyTimer::Restart);
    connect(reply, &QNetworkReply::uploadProgress, this, &CFxNetworkReplyTimer::Restart);
    connect(reply, &QNetworkReply::metaDataChanged, this, &CFxNetworkReplyTimer::Restart);
  }
  m_timer.start();
}

void CFxNetworkReplyTimer::Disarm()
{
  m_armed = false;
  m_timer.stop();
}

void CFxNetworkReplyTimer::Restart()
{
  // Progress signals stay connected after Disarm, so without this check a late one would start the
  // stopped timer again.
  if (m_armed)
    m_timer.start();
}

void CFxNetworkReplyTimer::Timeout()
{
  if (m_reply && m_armed && m_reply->isRunning())
    m_reply->abort();
}
