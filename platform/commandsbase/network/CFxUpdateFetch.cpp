// The update check's request over Qt Network, in the network module.
#include "CFxUpdateFetch.h"

#include "CFxNetworkModule.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace {

// The most the reply keeps unread, and the most read at once.
constexpr qint64 kChunkBytes = 64 * 1024;

QObject* fetch(QObject* owner, const QUrl& url, qint64 maxBytes, int timeoutMs,
               const std::function<void(const CFxUpdateFetchResult&)>& done)
{
  // One access manager per owner, made with its first request.
  auto* network = owner->findChild<QNetworkAccessManager*>(QString(), Qt::FindDirectChildrenOnly);
  if (!network)
    network = new QNetworkAccessManager(owner);
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  request.setMaximumRedirectsAllowed(5);
  request.setTransferTimeout(timeoutMs);
  QNetworkReply* reply = network->get(request);
  // What the reply holds unread is bounded, and the body is taken from it as it comes: an
  // endless answer stops at the cap, with no more than a chunk of it held besides.
  reply->setReadBufferSize(kChunkBytes);
  auto body = std::make_shared<QByteArray>();
  const auto take = [reply, body, maxBytes] {
    while (reply->bytesAvailable() > 0 && body->size() <= maxBytes) {
      const QByteArray piece = reply->read(std::min<qint64>(kChunkBytes, maxBytes + 1 - body->size()));
      if (piece.isEmpty())
        break;
      body->append(piece);
    }
    return body->size() <= maxBytes;
  };
  // A feed larger than allowed is cut off as soon as it says so or grows past it.
  QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes] {
    if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > maxBytes)
      reply->abort();
  });
  QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, take] {
    if (!take())
      reply->abort();
  });
  QObject::connect(reply, &QNetworkReply::finished, owner, [reply, maxBytes, done, take, body] {
    reply->deleteLater();
    CFxUpdateFetchResult result;
    result.request = reply;
    result.failed = reply->error() != QNetworkReply::NoError;
    if (!result.failed)
      take();
    // Aborted here: the feed said or showed it was too large.
    result.tooLarge = reply->error() == QNetworkReply::OperationCanceledError || body->size() > maxBytes;
    if (!result.tooLarge && !result.failed)
      result.body = *body;
    body->clear();
    result.error = reply->errorString();
    done(result);
  });
  return reply;
}

} // namespace

VX_NETWORK_FUNCTION("update.fetch", static_cast<CFxUpdateFetchFunc>(&fetch));
