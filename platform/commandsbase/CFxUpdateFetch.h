#pragma once
// The update check's one request, made by the network module (CFxNetworkModule,
// "update.fetch"): a GET of the feed's address that follows at most five redirects (never from
// https to http), gives up after the time-out and is cut off as soon as the feed says or shows
// that it is larger than allowed.
#include <QByteArray>
#include <QString>

#include <functional>

class QObject;
class QUrl;

struct CFxUpdateFetchResult
{
  QObject* request = nullptr;  // the object the call returned
  bool failed = false;      // no feed: the reason is in error
  bool tooLarge = false;    // cut off: the feed is larger than allowed
  QByteArray body;          // the feed, at most maxBytes + 1 bytes
  QString error;
};

// Starts the request; done is called once, on the owner's thread, when it has ended. Returns
// the request's object (a child of owner, gone after done), or null when nothing was started.
using CFxUpdateFetchFunc = QObject* (*)(QObject* owner, const QUrl& url, qint64 maxBytes, int timeoutMs,
                                        const std::function<void(const CFxUpdateFetchResult&)>& done);
