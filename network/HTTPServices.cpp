/*
 * Turns an asynchronous download into a blocking call. DownloadFile opens a temporary file, sends
 * the request and runs a local event loop until singleQueryDone is emitted. Meanwhile Take moves
 * body bytes from the current reply into the file, and ReplyFinished decides whether the answer
 * completes the download, leads to a redirect or fails it. m_done and m_error carry the outcome
 * out of the loop, and the file is committed only when the first is set and the second is not.
 */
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
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Null when there are no services or no main frame; a download then runs without showing progress.
CFxStatusBar* statusBar()
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  return frame ? frame->GetStatusBar() : nullptr;
}

// Checked for the first address and again for each redirect target, so a redirect to a file:
// address fails the download.
bool isWebAddress(const QUrl& url)
{
  const QString scheme = url.scheme().toLower();
  return url.isValid() && !url.host().isEmpty()
         && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// Other 3xx answers, such as 304, bring no new address to follow and end as failures in
// ReplyFinished.
bool isRedirect(int status)
{
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// While a download runs, user input waits: it is held and handed to its widgets afterwards, in
// order, except Escape, which stops the download at once.
class InputHold : public QObject
{
public:
  explicit InputHold(std::function<void()> escape) : m_escape(std::move(escape))
  {
    if (QCoreApplication* app = QCoreApplication::instance())
      app->installEventFilter(this);
  }
  ~InputHold() override
  {
    // The filter goes first, then the held events are posted rather than sent, so they are
    // delivered by a later pass of an event loop and not from inside this destructor. If a
    // receiver was deleted meanwhile, its QPointer is null and the event is freed with the vector.
    if (QCoreApplication* app = QCoreApplication::instance())
      app->removeEventFilter(this);
    for (auto& [receiver, event] : m_held)
      if (receiver)
        QCoreApplication::postEvent(receiver, event.release());
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    switch (event->type()) {
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        m_escape();
        return true;
      }
      [[fallthrough]];
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
      // The event belongs to its sender and may be gone once the filter returns, so a clone is
      // kept. With 1000 events held, further ones are swallowed and lost.
      if (m_held.size() < kMaxHeld)
        m_held.emplace_back(QPointer<QObject>(watched), std::unique_ptr<QEvent>(event->clone()));
      return true;
    case QEvent::ShortcutOverride:
    // Swallowed without being held: replaying old mouse moves afterwards would serve nothing.
    case QEvent::MouseMove:
      return true;
    default:
      return false;
    }
  }

private:
  static constexpr size_t kMaxHeld = 1000;
  std::function<void()> m_escape;
  std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> m_held;
};

} // namespace

HTTPServices::HTTPServices() = default;
HTTPServices::~HTTPServices() = default;

void HTTPServices::ShowProgressText(const QUrl& url)
{
  if (CFxStatusBar* bar = statusBar())
    bar->BeginProgress(CFxString(QCoreApplication::translate("HTTPServices", "Downloading file: %1")
                                     .arg(url.toString())));
}

// False means there is no reply to wait for: DownloadFile then returns at once and ReplyFinished
// fails the download.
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
  // After a redirect m_streaming points to the new reply, and late data of the earlier one must
  // not get into the file. A false from Take means Fail has already run, so only the transfer is
  // left to stop.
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
  m_windowBytes += reply->bytesAvailable();
  if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
    reply->skip(reply->bytesAvailable());
    return true;
  }
  while (reply->bytesAvailable() > 0) {
    // Never more than one byte past the limit is read: that byte says the body is too big.
    const qint64 room = m_maximumSize - m_written + 1;
    // With a limit of 100 and 100 bytes written, room is 1: one more byte makes 101 and fails,
    // while a body of exactly 100 passes. Chunks are at most 1 MiB, which bounds the memory used
    // per step.
    const QByteArray chunk = reply->read(qMin<qint64>(qMin<qint64>(reply->bytesAvailable(), 1 << 20), room));
    if (chunk.isEmpty())
      break;
    if (m_written + chunk.size() > m_maximumSize) {
      m_lastError = QCoreApplication::translate("HTTPServices", "The file is larger than %1 bytes; the download is stopped.")
                        .arg(m_maximumSize);
      Fail();
      return false;
    }
    // A short write, as on a full disk, counts as a failure; m_file is null once DownloadFile has
    // taken the file back.
    if (!m_file || m_file->write(chunk) != chunk.size()) {
      Fail();
      return false;
    }
    m_written += chunk.size();
  }
  return true;
}

void HTTPServices::Cancel()
{
  if (m_done || m_error)
    return;
  // A reason set beforehand, such as the one from the rate check, is kept.
  if (m_lastError.isEmpty())
    m_lastError = QCoreApplication::translate("HTTPServices", "The download was cancelled.");
  // Must come before abort(), which can emit the reply's finished signal at once: ReplyFinished
  // then has to find m_error set.
  Fail();
  if (m_streaming)
    m_streaming->abort();
  emit singleQueryDone();
}

// After cancelWriting a commit can no longer succeed, so the old file stays. The wait is not ended
// here; the callers see to that.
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
  m_windowBytes = 0;
  m_lastError.clear();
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
  // User input waits, but Escape stops the download; the rate is checked once per window.
  QTimer rate;
  connect(&rate, &QTimer::timeout, this, [this, address] {
    // Each window is judged alone: with the defaults, 1023 bytes in 30 s stop the download and
    // 1024 let it go on.
    if (m_windowBytes < m_minimumBytes && !m_done && !m_error) {
      m_lastError = QCoreApplication::translate("HTTPServices",
                                                "The download from %1 is too slow (%2 bytes in %3 s); it is stopped.")
                        .arg(address.toDisplayString())
                        .arg(m_windowBytes)
                        .arg(m_rateWindowMs / 1000.0);
      Cancel();
    }
    m_windowBytes = 0;
  });
  rate.start(m_rateWindowMs);
  // A quit() sent before exec() has no effect, so if the outcome were already known, the loop
  // would wait for a signal that has passed. Cancel is queued so that the abort does not run
  // inside the event filter.
  if (!m_done && !m_error) {
    InputHold hold([this] { QTimer::singleShot(0, this, &HTTPServices::Cancel); });
    loop.exec();
  }
  rate.stop();
  if (!m_lastError.isEmpty() && services)
    services->PrintLine(CFxString(m_lastError.toHtmlEscaped()));
  if (CFxStatusBar* bar = statusBar())
    bar->EndProgress();

  // Leaves m_file null, so data arriving after the wait is refused by Take. Neither flag is set
  // when the loop was ended from outside, as when the program quits; that counts as a failure too.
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
  // The outcome is already settled; only the wait remains to be ended.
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
    // Bytes that came after the last readyRead are still in the reply and must be written before
    // the download counts as done.
    if (Take(reply)) {
      m_done = true;
      m_error = false;
    }
    emit singleQueryDone();
    return;
  }
  if (isRedirect(status) && reply->error() == QNetworkReply::NoError) {
    // The target may be relative: b.dwg given by /files/a.dwg becomes /files/b.dwg.
    const QUrl target = reply->url().resolved(reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
    // Counted before the comparison: the tenth redirect is still followed, the eleventh fails.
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
  // Qt reports -1 when the length is unknown; this also keeps zero out of the division below.
  if (total <= 0)
    return;
  // The division is between integers, so the bar moves in whole percents: 150 of 400 bytes give
  // 37, not 37.5.
  if (CFxStatusBar* bar = statusBar())
    bar->SetProgress(double(received * 100 / total));
}
