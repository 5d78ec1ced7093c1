#pragma once
// CFxNetworkAccessManagerImpl: the program's network access object over Qt's access manager.
// Every reply gets an inactivity time-out; a request that fails for want of a route (or was
// cut by its time-out) is sent once more through the system's proxy; server and proxy
// credentials are asked of the user; the proxy in force persists in the proxy file between
// runs; answers are kept in a disk cache. Redirects are not followed here: the caller sees
// them and decides.
#include "CFxNetworkAccessManager.h"
#include "CFxNetworkRequestData.h"

#include <QList>
#include <QNetworkProxy>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class CFxNetworkReplyTimer;
class QAuthenticator;
class QNetworkAccessManager;
class QWidget;

class CFxNetworkAccessManagerImpl : public CFxNetworkAccessManager
{
public:
  // What a credentials prompt shows and what the user gave back. dialogType: the prompt's
  // proxy type 0..4, or -1 for its own default.
  struct Credentials
  {
    QString host;
    int port = 0;
    int dialogType = -1;
    QString user;
    QString password;
  };
  // Shows a prompt (server true: credentials of a web server, else of the proxy); true when
  // the user accepted, with the entries in credentials.
  using CredentialsPrompt =
      std::function<bool(bool server, const QString& title, const QString& description, Credentials& credentials)>;
  using SystemProxyQuery = std::function<QList<QNetworkProxy>(const QNetworkProxyQuery&)>;
  using Warning = std::function<void(const QString& title, const QString& text)>;

  static constexpr int kDefaultInactivityMs = 20000;

  CFxNetworkAccessManagerImpl();
  ~CFxNetworkAccessManagerImpl() override;

  QNetworkReply* Post(CFxNetworkRequestData* data) override;
  QNetworkReply* Get(CFxNetworkRequestData* data) override;
  QNetworkProxy GetProxy() override;
  void SetProxy(const QNetworkProxy& proxy) override;
  bool CheckConnection() override;

  // "ProxyServerConfig.xml" in the per-user folder of this version; empty when that folder
  // cannot be had.
  static QString GetProxyConfigPath();
  // Reads the proxy file (when there is one) into the proxy in force and installs the disk
  // cache.
  void LoadProxyConfig();
  // Writes the proxy in force to the proxy file.
  void SaveProxyConfig();
  void LoadProxyConfigFrom(const QString& path);
  bool SaveProxyConfigTo(const QString& path);

  // The body of a form: name=value pairs joined by "&", both percent-encoded.
  static QByteArray FormBody(const std::vector<std::pair<CFxString, QByteArray>>& fields);
  // Qt proxy type (0..5) to the prompt's type, and back; nothing for values out of range.
  static std::optional<int> DialogTypeOf(int proxyType);
  static std::optional<QNetworkProxy::ProxyType> ProxyTypeOfDialog(int dialogType);
  // Whether the last prompt for the proxy was cancelled (no more repetitions this run).
  bool IsPromptCancelled() const { return m_promptCancelled; }
  // Whether stored proxy credentials were handed over without a prompt (shared by all managers).
  static bool StoredCredentialsUsed();

  void SetInactivityTimeout(int ms) { m_inactivityMs = ms; }
  void SetSystemProxyQuery(SystemProxyQuery query) { m_systemProxyQuery = std::move(query); }
  void SetCredentialsPrompt(CredentialsPrompt prompt) { m_prompt = std::move(prompt); }
  void SetWarning(Warning warning) { m_warning = std::move(warning); }
  QNetworkAccessManager* AccessObject() const { return m_access.get(); }

private:
  QNetworkReply* Send(CFxNetworkRequestData* data, bool isGet);
  QNetworkReply* SendOnce(const CFxNetworkRequestData& data);
  QNetworkReply* SendGet(const CFxNetworkRequestData& data);
  QNetworkReply* SendPost(const CFxNetworkRequestData& data);
  void Track(QNetworkReply* reply, const CFxNetworkRequestData& data);
  void ArmTimer(QNetworkReply* reply);
  void DropTimer(QNetworkReply* reply);
  void WaitFor(QNetworkReply* reply);
  bool UseSystemProxy(const QUrl& url);
  void ShowConnectionWarning();
  void InstallDiskCache();
  QWidget* GetDialogParent() const;

  void OnFinished(QNetworkReply* reply);
  void OnAuthenticationRequired(QNetworkReply* reply, QAuthenticator* authenticator);
  void OnProxyAuthenticationRequired(const QNetworkProxy& proxy, QAuthenticator* authenticator);

  std::unique_ptr<QNetworkAccessManager> m_access;
  QNetworkProxy m_savedProxy;
  std::map<QNetworkReply*, CFxNetworkRequestData> m_pending;
  std::map<QNetworkReply*, std::unique_ptr<CFxNetworkReplyTimer>> m_timers;
  bool m_promptCancelled = false;
  int m_inactivityMs = kDefaultInactivityMs;
  SystemProxyQuery m_systemProxyQuery;
  CredentialsPrompt m_prompt;
  Warning m_warning;
};
