#include "HTTPServices.h"

#include "CFxMainFrame.h"
#include "CFxNetworkAccessManager.h"
#include "CFxNetworkRequestData.h"
#include "CFxStatusBar.h"
#include "CFxSystemServices.h"
#include "WinHResult.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkReply>
#include <QSaveFile>

namespace {

CFxStatusBar* statusBar()
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  return frame ? frame->GetStatusBar() : nullptr;
}

bool isWebAddress(const QUrl& url)
{
  const QString scheme = url.scheme().toLower();
  return url.isValid() && !url.host().isEmpty()
         && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool isRedirect(int status)
{
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

HTTPServices::HTTPServices() = default;
HTTPServices::~HTTPServices() = default;

void HTTPServices::ShowProgressText(const QUrl& url)
{
  if (CFxStatusBar* bar = statusBar())
    bar->BeginProgress(CFxString(QCoreApplication::translate("HTTPServices", "Downloading file: %1")
                                     .arg(url.toString())));
}

bool HTTPServices::Send(const QUrl& url)
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxNetworkAccessManager* manager = services ? services->GetNetworkAccessManager() : nullptr;
  if (!manager)
    return false;
  CFxNetworkRequestData data;
  data.receiver = this;
  data.request = QNetworkRequest(url);
  data.request.setRawHeader("User-Agent", "CAD Browser 1.0");
  data.wait = false;
  QNetworkReply* reply = manager->Get(&data);
  if (!reply)
    return false;
  m_streaming = reply;
  connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
    if (reply == m_streaming && !Take(reply))
      reply->abort();
  });
  connect(reply, &QNetworkReply::downloadProgress, this, &HTTPServices::DownloadProgress);
  return true;
}

bool HTTPServices::Take(QNetworkReply* reply)
{
  // Only the body of a good answer is kept; the body of a redirect or an error page is
  // read away so that it does not pile up.
  if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
    reply->skip(reply->bytesAvailable());
    return true;
  }
  while (reply->bytesAvailable() > 0) {
    const QByteArray chunk = reply->read(qMin<qint64>(reply->bytesAvailable(), 1 << 20));
    if (chunk.isEmpty())
      break;
    if (m_written + chunk.size() > m_maximumSize || !m_file || m_file->write(chunk) != chunk.size()) {
      Fail();
      return false;
    }
    m_written += chunk.size();
  }
  return true;
}

void HTTPServices::Fail()
{
  m_error = true;
  if (m_file)
    m_file->cancelWriting();
}

int HTTPServices::DownloadFile(const CFxString& url, const CFxString& localPath)
{
  const QUrl address(url.toQString(), QUrl::StrictMode);
  if (!isWebAddress(address) || localPath.isEmpty())
    return E_FAIL;
  m_done = false;
  m_error = false;
  m_written = 0;
  m_redirects = 0;
  m_localPath = localPath.toQString();
  m_file = std::make_unique<QSaveFile>(m_localPath);
  if (!m_file->open(QIODevice::WriteOnly)) {
    m_file.reset();
    return E_FAIL;
  }

  QEventLoop loop(this);
  connect(this, &HTTPServices::singleQueryDone, &loop, &QEventLoop::quit);
  CFxSystemServices* services = GetFxSystemServices();
  if (CFxNetworkAccessManager* manager = services ? services->GetNetworkAccessManager() : nullptr) {
    // A manager that goes away mid-download takes its replies with it: stop waiting.
    connect(manager, &QObject::destroyed, &loop, [this, &loop] {
      m_error = true;
      loop.quit();
    });
  }
  if (!Send(address)) {
    m_file.reset();
    return E_FAIL;
  }
  ShowProgressText(address);
  if (!m_done && !m_error)
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  if (CFxStatusBar* bar = statusBar())
    bar->EndProgress();

  std::unique_ptr<QSaveFile> file = std::move(m_file);
  if (m_error || !m_done) {
    file->cancelWriting();
    return E_FAIL;
  }
  return file->commit() ? 0 : E_FAIL;
}

void HTTPServices::ReplyFinished(QNetworkReply* reply)
{
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (m_error) {
    emit singleQueryDone();
    return;
  }
  if (status == 200 && reply->error() == QNetworkReply::NoError) {
    if (reply != m_streaming) {
      // A repetition sent by the manager: its body starts the file anew.
      m_file = std::make_unique<QSaveFile>(m_localPath);
      m_written = 0;
      m_streaming = reply;
      if (!m_file->open(QIODevice::WriteOnly)) {
        Fail();
        emit singleQueryDone();
        return;
      }
    }
    if (Take(reply)) {
      m_done = true;
      m_error = false;
    }
    emit singleQueryDone();
    return;
  }
  if (isRedirect(status) && reply->error() == QNetworkReply::NoError) {
    const QUrl target = reply->url().resolved(reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
    if (++m_redirects <= kMaxRedirects && isWebAddress(target) && Send(target)) {
      ShowProgressText(target);
      return;   // the loop waits for the new reply
    }
  }
  Fail();
  emit singleQueryDone();
}

void HTTPServices::DownloadProgress(qint64 received, qint64 total)
{
  if (total <= 0)
    return;
  if (CFxStatusBar* bar = statusBar())
    bar->SetProgress(double(received * 100 / total));
}
