#pragma once
// CFxNetworkReply: the receiver of a request sent through the network access manager without
// waiting; it is told when the reply has ended and, where the sender reports it, of progress.
#include <QtGlobal>

class QNetworkReply;

class CFxNetworkReply
{
public:
  virtual ~CFxNetworkReply() = default;
  virtual void ReplyFinished(QNetworkReply* reply) = 0;
  virtual void DownloadProgress(qint64 received, qint64 total) = 0;
};
