// The update check's request over Qt Network, in the network module.
#include "CFxUpdateFetch.h"

#include "CFxNetworkModule.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QUrl>

namespace {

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
  // A feed larger than allowed is cut off as soon as it says so or grows past it.
  QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes] {
    if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > maxBytes)
      reply->abort();
  });
  QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, maxBytes](qint64 received, qint64) {
    if (received > maxBytes)
      reply->abort();
  });
  QObject::connect(reply, &QNetworkReply::finished, owner, [reply, maxBytes, done] {
    reply->deleteLater();
    CFxUpdateFetchResult result;
    result.request = reply;
    result.failed = reply->error() != QNetworkReply::NoError;
    if (!result.failed)
      result.body = reply->read(maxBytes + 1);
    // Aborted here: the feed said or showed it was too large.
    result.tooLarge = reply->error() == QNetworkReply::OperationCanceledError || result.body.size() > maxBytes;
    result.error = reply->errorString();
    done(result);
  });
  return reply;
}

} // namespace

VX_NETWORK_FUNCTION("update.fetch", static_cast<CFxUpdateFetchFunc>(&fetch));
