#pragma once
// CFxAutoUpdateManager: the program's update check. It reads the update feed ("appcast": an RSS
// channel whose items name a release's version and its page or file) from the address the
// current profile configures (settings group "AutoUpdate", key "AppCastUrl"; none by default,
// and then nothing is contacted) and, when the feed lists a version newer than the running
// program, tells the user in the command window where to get it. Nothing is downloaded or
// installed. The feed is hostile input: its size, nesting and number of items are bounded and
// only http and https addresses are taken from it.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <vector>

struct CFxUpdateFetchResult;

class CFxAutoUpdateManager : public QObject
{
  Q_OBJECT
public:
  enum Status { kIdle, kNotConfigured, kNotDue, kChecking, kUpToDate, kNewerVersion, kFailed };
  static constexpr qint64 kMaxFeedBytes = 1024 * 1024;
  static constexpr int kMaxItems = 1000;
  static constexpr int kMaxDepth = 32;
  static constexpr int kTimeoutMs = 30000;
  // Days between checks when the profile configures none (key "CheckIntervalDays").
  static constexpr int kDefaultIntervalDays = 7;

  struct Release
  {
    QString version;
    QString title;
    QUrl link;
  };

  CFxAutoUpdateManager();
  ~CFxAutoUpdateManager() override;

  // Starts a check of the feed unless the last one is more recent than days (-1: the profile's
  // interval; 0: check now). Returns what it did: kNotConfigured (no address), kNotDue,
  // kFailed (an address that is not http or https), or kChecking (the answer comes later).
  Status StartAppCast(int days);
  Status GetStatus() const { return m_status; }
  // Why the last check failed, or the notice of a newer version; empty otherwise.
  QString GetMessage() const { return m_message; }
  const Release& GetNewestRelease() const { return m_newest; }
  // The version the feed's versions are compared with: the application's, unless set.
  void SetCurrentVersion(const QString& version) { m_currentVersion = version; }

  // Reads a feed: its items with a version, in the feed's order. False with the reason when the
  // feed is not well-formed, nests deeper than kMaxDepth or lists more than kMaxItems items.
  static bool ParseAppCast(const QByteArray& feed, std::vector<Release>& releases, QString& error);
  // Compares dotted versions number by number ("1.10" after "1.9"; missing numbers are 0;
  // text after a number is ignored): negative, 0 or positive.
  static int CompareVersions(const QString& a, const QString& b);

signals:
  void checkFinished(int status);

protected:
  // EVENT_AUTO_UPDATE (1269): the command window shows; a notice waiting for it is printed.
  void customEvent(QEvent* event) override;

private:
  void finish(QObject* request, const CFxUpdateFetchResult& result);
  void tell();

  // The request running (the network module's, CFxUpdateFetch.h).
  QPointer<QObject> m_reply;
  Status m_status = kIdle;
  QString m_message;
  Release m_newest;
  QString m_currentVersion;
  bool m_windowShown = false;
  bool m_noticePending = false;
};

// The process-wide update manager.
CFxAutoUpdateManager* GetFxAutoUpdateManager();
