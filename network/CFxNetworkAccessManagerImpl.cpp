/*
 * Sends GET and form POST requests and repeats a failed one at most once, through the system's
 * proxy. A request is copied, sent and entered in two maps keyed by its reply, one for the copy
 * and one for its timer; the finished signal removes both entries. From there the paths part: a
 * waited request is judged by the call that blocks in a nested event loop, any other by the
 * finished handler, which passes the reply to its receiver. Both switch the proxy in force before
 * the repetition and put the earlier one back if that fails too, so the proxy is state shared by
 * all requests.
 */
#include "CFxNetworkAccessManagerImpl.h"

#include "CFxDlgProxyDetail.h"
#include "CFxMainFrame.h"
#include "CFxMessageBox.h"
#include "CFxNetworkReply.h"
#include "CFxNetworkReplyTimer.h"
#include "CFxProxyConfigFile.h"
#include "CFxResources.h"
#include "CFxSystemServices.h"
#include "UserDataFolder.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QStandardPaths>
#include <QUrl>

namespace {

QString tr(const char* text)
{
  return QCoreApplication::translate("CFxNetworkAccessManagerImpl", text);
}

// Set while a proxy's stored user and password were handed over without asking; the next
// challenge then asks the user.
bool g_storedCredentials = false;

// Only these two errors lead to a repetition through the system's proxy. Aborting a reply gives
// OperationCanceledError; a refused connection or an unknown host has its own error code and goes
// to the caller as it is.
bool isRouteFailure(QNetworkReply::NetworkError error)
{
  return error == QNetworkReply::UnknownNetworkError || error == QNetworkReply::OperationCanceledError;
}

// Leaves credentials untouched when the user cancels. Host, port, type and user are filled in
// beforehand only for a proxy, and the password is not filled in for either kind.
bool defaultPrompt(bool server, const QString& title, const QString& description,
                   CFxNetworkAccessManagerImpl::Credentials& credentials, QWidget* parent)
{
  CFxDlgProxyDetail dialog(server, parent);
  dialog.setWindowTitle(title);
  dialog.SetDescription(description);
  if (!server) {
    dialog.SetHost(credentials.host);
    dialog.SetPort(credentials.port);
    dialog.SetProxyType(credentials.dialogType);
    dialog.SetUserName(credentials.user);
  }
  // QDialog::Accepted is 1; any other result counts as a cancel.
  if (dialog.exec() != 1)
    return false;
  credentials.host = dialog.GetHost();
  credentials.port = dialog.GetPort();
  credentials.dialogType = dialog.GetProxyType();
  credentials.user = dialog.GetUserName();
  credentials.password = dialog.GetPassword();
  return true;
}

// Default for m_systemProxyQuery, which SetSystemProxyQuery can replace. UseSystemProxy looks only
// at the first entry of the list.
QList<QNetworkProxy> systemProxies(const QNetworkProxyQuery& query)
{
  return QNetworkProxyFactory::systemProxyForQuery(query);
}

} // namespace

CFxNetworkAccessManagerImpl::CFxNetworkAccessManagerImpl()
  : m_access(std::make_unique<QNetworkAccessManager>()),
    m_systemProxyQuery(systemProxies)
{
  // Redirects reach the caller, which resolves and bounds them.
  m_access->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
  // The parent window is looked up when the prompt opens, not here, because the main window may
  // not exist yet when this object is built.
  m_prompt = [this](bool server, const QString& title, const QString& description, Credentials& credentials) {
    return defaultPrompt(server, title, description, credentials, GetDialogParent());
  };
  m_warning = [this](const QString& title, const QString& text) {
    CFxMessageBox::warning(GetDialogParent(), title, text, QMessageBox::Ok, QMessageBox::NoButton);
  };
  connect(m_access.get(), &QNetworkAccessManager::finished, this, &CFxNetworkAccessManagerImpl::OnFinished);
  connect(m_access.get(), &QNetworkAccessManager::authenticationRequired, this,
          &CFxNetworkAccessManagerImpl::OnAuthenticationRequired);
  connect(m_access.get(), &QNetworkAccessManager::proxyAuthenticationRequired, this,
          &CFxNetworkAccessManagerImpl::OnProxyAuthenticationRequired);
}

CFxNetworkAccessManagerImpl::~CFxNetworkAccessManagerImpl()
{
  // Must come first: destroying the access manager can end running replies, and their signals
  // would otherwise reach OnFinished on a half-destroyed object.
  m_access->disconnect(this);
  // Timers go before the access manager, because they were built on replies that are its children
  // and die with it.
  for (auto& [reply, timer] : m_timers)
    timer->Disarm();
  m_timers.clear();
  m_access.reset();
  m_pending.clear();
}

QNetworkReply* CFxNetworkAccessManagerImpl::Post(CFxNetworkRequestData* data) { return Send(data, false); }
QNetworkReply* CFxNetworkAccessManagerImpl::Get(CFxNetworkRequestData* data) { return Send(data, true); }

QNetworkProxy CFxNetworkAccessManagerImpl::GetProxy()
{
  return m_access ? m_access->proxy() : QNetworkProxy();
}

// Sets the proxy for this manager and for the whole application, so other Qt sockets that use the
// default proxy follow it, also during a repetition through the system's proxy.
void CFxNetworkAccessManagerImpl::SetProxy(const QNetworkProxy& proxy)
{
  if (!m_access)
    return;
  m_access->setProxy(proxy);
  QNetworkProxy::setApplicationProxy(proxy);
}

// The pairs ("a b", "1&2") and ("c", "3") give "a%20b=1%262&c=3". Encoding both sides keeps a "&"
// or "=" inside a value from being read as a separator. Values must be UTF-8; an empty list gives
// an empty body.
QByteArray CFxNetworkAccessManagerImpl::FormBody(const std::vector<std::pair<CFxString, QByteArray>>& fields)
{
  QByteArray body;
  for (const auto& [name, value] : fields) {
    if (!body.isEmpty())
      body += '&';
    body += QUrl::toPercentEncoding(name.toQString()) + '=' + QUrl::toPercentEncoding(QString::fromUtf8(value));
  }
  return body;
}

// The index is Qt's ProxyType. DefaultProxy (0) and NoProxy (2) both become 0, so a DefaultProxy
// that goes through the prompt comes back from ProxyTypeOfDialog as NoProxy; the other types
// survive the round trip, as HttpProxy does with 3 to 2 and back.
std::optional<int> CFxNetworkAccessManagerImpl::DialogTypeOf(int proxyType)
{
  static const int table[] = {0, 1, 0, 2, 3, 4};
  if (proxyType < 0 || proxyType > 5)
    return std::nullopt;
  return table[proxyType];
}

std::optional<QNetworkProxy::ProxyType> CFxNetworkAccessManagerImpl::ProxyTypeOfDialog(int dialogType)
{
  static const QNetworkProxy::ProxyType table[] = {QNetworkProxy::NoProxy, QNetworkProxy::Socks5Proxy,
                                                   QNetworkProxy::HttpProxy, QNetworkProxy::HttpCachingProxy,
                                                   QNetworkProxy::FtpCachingProxy};
  if (dialogType < 0 || dialogType > 4)
    return std::nullopt;
  return table[dialogType];
}

bool CFxNetworkAccessManagerImpl::StoredCredentialsUsed() { return g_storedCredentials; }

QNetworkReply* CFxNetworkAccessManagerImpl::SendOnce(const CFxNetworkRequestData& data)
{
  return data.isGet ? SendGet(data) : SendPost(data);
}

QNetworkReply* CFxNetworkAccessManagerImpl::SendGet(const CFxNetworkRequestData& data)
{
  return m_access->get(data.request);
}

QNetworkReply* CFxNetworkAccessManagerImpl::SendPost(const CFxNetworkRequestData& data)
{
  // Works on a copy because the request data is const. A content type set by the caller is kept,
  // but the body is form-encoded in either case.
  QNetworkRequest request = data.request;
  if (!request.header(QNetworkRequest::ContentTypeHeader).isValid())
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
  return m_access->post(request, FormBody(data.formFields));
}

// Every armed timer needs a matching DropTimer when its reply is done. The time-out is the one set
// at this moment.
void CFxNetworkAccessManagerImpl::ArmTimer(QNetworkReply* reply)
{
  m_timers[reply] = std::make_unique<CFxNetworkReplyTimer>(reply, m_inactivityMs);
}

// Does nothing for a reply without a timer. The pointer serves only as a key here, so it may
// belong to a reply that is already deleted.
void CFxNetworkAccessManagerImpl::DropTimer(QNetworkReply* reply)
{
  auto timer = m_timers.find(reply);
  if (timer == m_timers.end())
    return;
  timer->second->Disarm();
  // The timer may be the sender of the signal that led here: delete it once control is back.
  timer->second.release()->deleteLater();
  m_timers.erase(timer);
}

void CFxNetworkAccessManagerImpl::Track(QNetworkReply* reply, const CFxNetworkRequestData& data)
{
  m_pending[reply] = data;
  ArmTimer(reply);
}

// Blocks the caller but keeps events running, so slots run meanwhile and may delete the reply;
// callers hold it in a QPointer and check it afterwards. A finished reply returns at once, since
// its signal has passed and the loop would not end.
void CFxNetworkAccessManagerImpl::WaitFor(QNetworkReply* reply)
{
  if (!reply || reply->isFinished())
    return;
  // The loop ends with the reply; its time-out guarantees that it does end.
  QEventLoop loop;
  connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  connect(reply, &QObject::destroyed, &loop, &QEventLoop::quit);
  loop.exec();
}

// Without wait, the reply is returned at once and deleted after its receiver has seen it; after a
// repetition the receiver gets a different reply from the one returned here. With wait, the
// finished reply is left to the caller. Null comes back for null data or when the reply was
// deleted during the wait.
QNetworkReply* CFxNetworkAccessManagerImpl::Send(CFxNetworkRequestData* data, bool isGet)
{
  if (!m_access || !data)
    return nullptr;
  // The copy keeps the caller's data unchanged and lets the request be repeated after the caller's
  // object is gone.
  CFxNetworkRequestData copy = *data;
  copy.isGet = isGet;
  copy.attempt = 0;
  QNetworkReply* reply = SendOnce(copy);
  Track(reply, copy);
  if (!copy.wait)
    return reply;

  QPointer<QNetworkReply> first(reply);
  WaitFor(reply);
  if (!first || !m_access)
    return nullptr;
  if (isRouteFailure(reply->error())) {
    // Must be read before UseSystemProxy, which replaces the proxy in force.
    const QNetworkProxy remembered = GetProxy();
    if (!m_promptCancelled && UseSystemProxy(copy.request.url())) {
      copy.attempt = 1;
      QPointer<QNetworkReply> again(SendOnce(copy));
      Track(again, copy);
      WaitFor(again);
      if (!again || !m_access)
        return nullptr;
      // Any error of the repetition restores the proxy, not just a route failure. On success the
      // system's proxy stays in force for later requests.
      if (again->error() != QNetworkReply::NoError) {
        SetProxy(remembered);
        ShowConnectionWarning();
      }
      return again;
    }
  }
  return reply;
}

// Handles replies entered by Track; those of CheckConnection are not in m_pending and are left
// alone.
void CFxNetworkAccessManagerImpl::OnFinished(QNetworkReply* reply)
{
  auto pending = m_pending.find(reply);
  if (pending == m_pending.end())
    return;
  // Copied out because the erase destroys the entry, while the repetition and the receiver still
  // need it.
  CFxNetworkRequestData entry = pending->second;
  m_pending.erase(pending);
  DropTimer(reply);
  if (entry.wait)
    return;   // the waiting call handles the outcome

  // The attempt number bounds the repetitions: 0 may be sent again as 1, and a failed 1 restores
  // the saved proxy and goes to the receiver with its error.
  if (isRouteFailure(reply->error()) && entry.attempt == 0) {
    m_savedProxy = GetProxy();
    if (!m_promptCancelled && UseSystemProxy(entry.request.url())) {
      entry.attempt = 1;
      Track(SendOnce(entry), entry);
      reply->deleteLater();
      return;   // the receiver hears only of the repetition
    }
  } else if (reply->error() != QNetworkReply::NoError && entry.attempt == 1) {
    SetProxy(m_savedProxy);
  }
  if (entry.receiver)
    entry.receiver->ReplyFinished(reply);
  // Nobody holds a reply that was not waited for once its receiver has seen it.
  reply->deleteLater();
}

// True means that the proxy in force has been replaced, so a caller that may want the old one back
// must save it first. False leaves it unchanged.
bool CFxNetworkAccessManagerImpl::UseSystemProxy(const QUrl& url)
{
  if (!m_systemProxyQuery)
    return false;
  const QList<QNetworkProxy> proxies = m_systemProxyQuery(QNetworkProxyQuery(url, QNetworkProxyQuery::UrlRequest));
  // A system without a proxy answers "no proxy"; that is no other route to try.
  if (proxies.isEmpty() || proxies.first().type() == QNetworkProxy::NoProxy
      || proxies.first().type() == QNetworkProxy::DefaultProxy)
    return false;
  SetProxy(proxies.first());
  return true;
}

// Blocks until the answer is in, for up to two attempts. Any error counts as a failure, an HTTP
// error such as 404 included, while a redirect counts as a connection because it is not followed
// and is no error to Qt.
bool CFxNetworkAccessManagerImpl::CheckConnection()
{
  if (!m_access)
    return false;
  const QNetworkProxy remembered = GetProxy();
  QNetworkRequest request(QUrl(QStringLiteral("http://%1/").arg(CFxResources().getUrl().toQString())));
  request.setRawHeader("User-Agent", "CAD Browser 1.0");

  // Sends without Track, so OnFinished ignores the reply and the timer has to be armed and dropped
  // here.
  auto attempt = [this, &request]() {
    QPointer<QNetworkReply> reply(m_access->get(request));
    // The QPointer becomes null if the reply is deleted during the wait; the plain address is
    // still needed to find its timer.
    QNetworkReply* key = reply;
    ArmTimer(key);
    WaitFor(reply);
    DropTimer(key);
    if (!reply)
      return false;
    const bool ok = reply->error() == QNetworkReply::NoError;
    reply->deleteLater();
    return ok;
  };

  if (attempt())
    return true;
  if (!m_access)
    return false;
  // The order matters: UseSystemProxy has to switch the proxy before the second attempt is sent.
  if (!m_promptCancelled && UseSystemProxy(request.url()) && attempt())
    return true;
  SetProxy(remembered);
  ShowConnectionWarning();
  return false;
}

void CFxNetworkAccessManagerImpl::ShowConnectionWarning()
{
  if (m_warning)
    m_warning(tr("Network Access Manager"),
              tr("Warning: Unable to send requests to the web. This can be caused by a proxy server or your "
                 "firewall. If you are using some proxy server you can set up the details in Options -> System "
                 "Options -> General -> Proxy server settings."));
}

// Null when there are no services or no main frame yet; dialogs then open without a parent.
QWidget* CFxNetworkAccessManagerImpl::GetDialogParent() const
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  return frame ? frame->GetMainWindow() : nullptr;
}

void CFxNetworkAccessManagerImpl::OnProxyAuthenticationRequired(const QNetworkProxy& proxy,
                                                                QAuthenticator* authenticator)
{
  // The proxy's stored user and password are handed over once without asking, unless they
  // are what was just refused (Qt tries them by itself first).
  const bool storedTried = authenticator->user() == proxy.user() && authenticator->password() == proxy.password();
  // If these are refused, the next challenge finds the flag set and goes to the prompt. The flag
  // is cleared after the prompt whatever the answer, so a newly entered password kept in the proxy
  // can again be handed over once.
  if (!g_storedCredentials && !storedTried && !proxy.password().isEmpty() && !proxy.user().isEmpty()) {
    authenticator->setUser(proxy.user());
    authenticator->setPassword(proxy.password());
    g_storedCredentials = true;
    return;
  }
  Credentials credentials;
  credentials.host = proxy.hostName();
  credentials.port = proxy.port();
  credentials.dialogType = DialogTypeOf(proxy.type()).value_or(-1);
  credentials.user = proxy.user();
  if (m_prompt && m_prompt(false, tr("Proxy Authentication Required"), tr("Connect to proxy server"), credentials)) {
    authenticator->setUser(credentials.user);
    authenticator->setPassword(credentials.password);
    // Starts from the proxy in force, so its type stays when the prompt returns one out of range,
    // such as -1.
    QNetworkProxy changed = GetProxy();
    changed.setHostName(credentials.host);
    // Bounded before the narrowing: 70000 becomes 65535 instead of wrapping to 4464.
    changed.setPort(quint16(qBound(0, credentials.port, 65535)));
    changed.setUser(credentials.user);
    changed.setPassword(credentials.password);
    if (const auto type = ProxyTypeOfDialog(credentials.dialogType))
      changed.setType(*type);
    SetProxy(changed);
  } else {
    // Also reached when no prompt is set. From then on Send, OnFinished and CheckConnection skip
    // the system's proxy.
    m_promptCancelled = true;
  }
  g_storedCredentials = false;
}

// Only user and password are taken from the prompt. After a cancel the authenticator stays
// unfilled, and Qt ends the request with an authentication error.
void CFxNetworkAccessManagerImpl::OnAuthenticationRequired(QNetworkReply* reply, QAuthenticator* authenticator)
{
  Credentials credentials;
  const QString description = tr("Specify username and password for \"%1\".")
                                  .arg(reply->url().toString().toHtmlEscaped());
  if (m_prompt && m_prompt(true, tr("Authentication Required"), description, credentials)) {
    authenticator->setUser(credentials.user);
    authenticator->setPassword(credentials.password);
  }
}

QString CFxNetworkAccessManagerImpl::GetProxyConfigPath() { return ProxyConfigFilePath(); }

void CFxNetworkAccessManagerImpl::LoadProxyConfig() { LoadProxyConfigFrom(GetProxyConfigPath()); }

void CFxNetworkAccessManagerImpl::SaveProxyConfig()
{
  const QString path = GetProxyConfigPath();
  if (!path.isEmpty())
    SaveProxyConfigTo(path);
}

// A missing or unreadable file leaves the proxy in force as it was. Damage is reported whether or
// not a proxy could be read, and the disk cache is installed in each of these cases.
void CFxNetworkAccessManagerImpl::LoadProxyConfigFrom(const QString& path)
{
  if (!m_access)
    return;
  QNetworkProxy proxy;
  QString damage;
  if (!path.isEmpty() && CFxProxyConfigFile::Read(path, proxy, &damage))
    SetProxy(proxy);
  if (!damage.isEmpty()) {
    qWarning("%s", qPrintable(damage));
    if (CFxSystemServices* services = GetFxSystemServices())
      services->Print(CFxString(damage.toHtmlEscaped() + QLatin1Char('\n')), nullptr);
  }
  InstallDiskCache();
}

bool CFxNetworkAccessManagerImpl::SaveProxyConfigTo(const QString& path)
{
  return m_access && CFxProxyConfigFile::Write(path, GetProxy());
}

// Repeated loads keep the first cache. The cache belongs to the access manager and is deleted with
// it.
void CFxNetworkAccessManagerImpl::InstallDiskCache()
{
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
  if (folder.isEmpty() || m_access->cache())
    return;
  auto* cache = new QNetworkDiskCache(m_access.get());
  cache->setCacheDirectory(folder);
  m_access->setCache(cache);
}
