#pragma once
// HTTPServices: fetches one file from a web server (HTTP or HTTPS) into a local file and
// returns when that is done or has failed. The body goes to disk as it arrives and the local
// file is replaced only when the whole body has come: a failed download leaves the old file
// (or none) in place. Redirects are followed up to a limit, each resolved against the address
// that gave it. The program keeps running meanwhile; user input waits, but Escape (or Cancel)
// stops the download at once, and a download slower than kMinimumBytes in each window of
// kRateWindowMs ends with a message rather than holding the program.
#include "CFxNetworkReply.h"
#include "CFxString.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>

class QNetworkReply;
class QSaveFile;

class HTTPServices : public QObject, public CFxNetworkReply
{
  Q_OBJECT

public:
  static constexpr int kMaxRedirects = 10;
  static constexpr qint64 kDefaultMaximumSize = qint64(1) << 30;
  static constexpr int kRateWindowMs = 30000;
  static constexpr qint64 kMinimumBytes = 1024;

  HTTPServices();
  ~HTTPServices() override;

  // 0 when the file arrived complete, E_FAIL otherwise.
  int DownloadFile(const CFxString& url, const CFxString& localPath);
  void ReplyFinished(QNetworkReply* reply) override;
  void DownloadProgress(qint64 received, qint64 total) override;

  // Largest body accepted; a bigger one fails the download.
  void SetMaximumSize(qint64 bytes) { m_maximumSize = bytes; }
  // The slowest download accepted: at least bytes in every window of ms milliseconds.
  void SetMinimumRate(qint64 bytes, int ms)
  {
    m_minimumBytes = bytes;
    m_rateWindowMs = ms;
  }
  // Stops a running download: it fails and the old file stays.
  void Cancel();
  // Why the last download failed, for the user; empty when it did not or no reason is known.
  QString LastError() const { return m_lastError; }

signals:
  void singleQueryDone();

private:
  bool Send(const QUrl& url);
  // Writes what the reply has so far to the local file; false when the body is too big or
  // the disk refuses it.
  bool Take(QNetworkReply* reply);
  void Fail();
  void ShowProgressText(const QUrl& url);

  bool m_done = false;
  bool m_error = false;
  QString m_localPath;
  std::unique_ptr<QSaveFile> m_file;
  QPointer<QNetworkReply> m_streaming;   // the reply whose body is being written
  qint64 m_written = 0;
  qint64 m_maximumSize = kDefaultMaximumSize;
  int m_redirects = 0;
  qint64 m_minimumBytes = kMinimumBytes;
  int m_rateWindowMs = kRateWindowMs;
  qint64 m_windowBytes = 0;   // bytes received since the rate was last checked
  QString m_lastError;
};
