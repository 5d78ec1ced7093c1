#pragma once
// CFxNetworkAccessManager: the program's one network access object (requests through the
// configured proxy, with a time-out on every reply). The program implements it; the service
// object hands it out.
#include <QNetworkProxy>
#include <QObject>

class QNetworkReply;
struct CFxNetworkRequestData;

class CFxNetworkAccessManager : public QObject
{
public:
  using QObject::QObject;
  ~CFxNetworkAccessManager() override = default;

  // Send the request of the data (a copy is kept while it runs). With the wait flag the call
  // returns when the reply has ended; otherwise the data's receiver is told. Null when the
  // manager cannot send.
  virtual QNetworkReply* Post(CFxNetworkRequestData* data) = 0;
  virtual QNetworkReply* Get(CFxNetworkRequestData* data) = 0;
  virtual QNetworkProxy GetProxy() = 0;
  // Sets the proxy of the manager and of the whole application.
  virtual void SetProxy(const QNetworkProxy& proxy) = 0;
  // Whether the program's web address answers; warns the user when it does not.
  virtual bool CheckConnection() = 0;
};
