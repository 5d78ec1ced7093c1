/*
 * Runs one update check at a time, from the profile's settings to a line in the command window.
 * StartAppCast decides whether a check is due and hands the address to the network module. The
 * answer comes back to finish, which parses the feed, picks the highest version above the running
 * one and emits checkFinished. A notice is held until two conditions meet, in either order: a
 * newer version was found and the command window has announced itself through customEvent.
 * StartAppCast, finish and tell share m_status, m_message and the pending flag, while ParseAppCast
 * and CompareVersions keep no state and can be called alone.
 */
#include "CFxAutoUpdateManager.h"

#include "CFxCustomEventType.h"
#include "CFxNetworkModule.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxResBufVariant.h"
#include "CFxSettings.h"
#include "CFxSystemServices.h"
#include "CFxUpdateFetch.h"
#include "OdResBuf.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>

namespace
{
const char kGroup[] = "AutoUpdate";

// Null when a link of the chain from the service object to the settings is missing. The two
// readers below accept that null, so callers can pass the result on unchecked.
CFxSettings* profileSettings()
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxProfileManager* manager = services ? services->GetProfileManager() : nullptr;
  CFxProfile* profile = manager ? manager->GetCurrentProfile() : nullptr;
  return profile ? profile->GetSettings() : nullptr;
}

QString settingText(CFxSettings* settings, const char* key)
{
  if (!settings || !settings->Contains(CFxString(kGroup), CFxString(key)))
    return QString();
  OdResBufPtr value = settings->GetResBufValue(CFxString(kGroup), CFxString(key), 4);
  return value.isNull() ? QString() : value->getString().qstr();
}

// Reads the value as text first, because LastCheck is written as text below, and then as a number
// for a value stored that way. An absent key, null settings or a value neither form can read gives
// the fallback.
qint64 settingNumber(CFxSettings* settings, const char* key, qint64 fallback)
{
  bool ok = false;
  const qint64 n = settingText(settings, key).toLongLong(&ok);
  if (ok)
    return n;
  if (settings && settings->Contains(CFxString(kGroup), CFxString(key)))
  {
    OdResBufPtr value = settings->GetResBufValue(CFxString(kGroup), CFxString(key), 2);
    if (!value.isNull() && value->restype() != 5000)
      return value->getInt64();
  }
  return fallback;
}

bool webAddress(const QUrl& url)
{
  return url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")) &&
         !url.host().isEmpty();
}
} // namespace

CFxAutoUpdateManager* GetFxAutoUpdateManager()
{
  // The manager is a child of the application object, which deletes it. QPointer then turns null,
  // so a later call makes a new manager instead of returning a dangling pointer.
  static QPointer<CFxAutoUpdateManager> manager;
  if (!manager)
    manager = new CFxAutoUpdateManager;
  return manager;
}

CFxAutoUpdateManager::CFxAutoUpdateManager()
{
  setObjectName(QStringLiteral("CFxAutoUpdateManager"));
  // The process-wide manager goes with the application object.
  if (QCoreApplication* app = QCoreApplication::instance())
    setParent(app);
}

CFxAutoUpdateManager::~CFxAutoUpdateManager() = default;

CFxAutoUpdateManager::Status CFxAutoUpdateManager::StartAppCast(int days)
{
  // A check under way is left alone: its message, request and recorded time stay as they are.
  if (m_status == kChecking)
    return m_status;
  m_message.clear();
  CFxSettings* settings = profileSettings();
  const QString address = settingText(settings, "AppCastUrl").trimmed();
  if (address.isEmpty())
    return m_status = kNotConfigured;
  const QUrl url(address);
  if (!webAddress(url))
  {
    m_message = tr("The update feed address \"%1\" is not a web address.").arg(address);
    return m_status = kFailed;
  }
  // A negative argument takes the profile's interval, held to 0 to 3650 days so that it fits an
  // int. An interval of 0 means every call checks.
  if (days < 0)
    days = int(std::clamp<qint64>(settingNumber(settings, "CheckIntervalDays", kDefaultIntervalDays), 0, 3650));
  const qint64 last = settingNumber(settings, "LastCheck", 0);
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  // With 7 days the limit is 7 * 86400 = 604800 seconds: a check 604799 seconds ago is too recent,
  // one 604800 seconds ago is not. A recorded time in the future, as after the clock was set back,
  // does not hold the check up.
  if (days > 0 && last > 0 && last <= now && now - last < qint64(days) * 86400)
    return m_status = kNotDue;

  // Qt Network is the network module's, loaded with the first check.
  const auto fetch = CFxNetworkModule::Get<CFxUpdateFetchFunc>(CFxNetworkModule::kSockets, "update.fetch");
  QObject* request = nullptr;
  if (fetch)
  {
    // Heard on this object's thread, and not after it is gone (the request's owner).
    request = fetch(this, url, kMaxFeedBytes, kTimeoutMs,
                    [this](const CFxUpdateFetchResult& result) { finish(result.request, result); });
  }
  // Reached both when the module does not supply the function and when the function starts no
  // request.
  if (!request)
  {
    m_message = tr("The update feed could not be read: %1").arg(CFxNetworkModule::Reason());
    return m_status = kFailed;
  }
  // finish compares each answer with this pointer, so it identifies the one request whose result
  // counts.
  m_reply = request;
  m_status = kChecking;
  // The time is recorded when the request starts, not when it succeeds, so a feed that fails to
  // load also waits out the interval before the next automatic try.
  if (settings)
    settings->SetResBufValue(CFxString(kGroup), CFxString("LastCheck"),
                             CFxResBufVariant(OdString(QString::number(now))).GetResBuf());
  return m_status;
}

void CFxAutoUpdateManager::finish(QObject* request, const CFxUpdateFetchResult& result)
{
  // Drops an answer that is not from the current request. Clearing m_reply next makes a second
  // delivery from the same request fail this test as well.
  if (!request || request != m_reply)
    return;
  m_reply = nullptr;
  const QByteArray& feed = result.body;
  std::vector<Release> releases;
  QString error;
  if (result.failed || result.tooLarge || feed.isEmpty())
  {
    m_status = kFailed;
    m_message = result.tooLarge ? tr("The update feed is larger than %1 bytes.").arg(kMaxFeedBytes)
                                : tr("The update feed could not be read: %1").arg(result.error);
  }
  else if (!ParseAppCast(feed, releases, error))
  {
    m_status = kFailed;
    m_message = tr("The update feed is not valid: %1").arg(error);
  }
  else
  {
    // Only versions above the running one compete, and the strict comparison keeps the first of
    // equals. With 1.9 running and a feed of 1.8, 1.10 and 1.10.0, the item 1.10 is taken.
    const QString current = m_currentVersion.isEmpty() ? QCoreApplication::applicationVersion() : m_currentVersion;
    m_newest = Release();
    for (const Release& release : releases)
      if (CompareVersions(release.version, current) > 0 &&
          (m_newest.version.isEmpty() || CompareVersions(release.version, m_newest.version) > 0))
        m_newest = release;
    if (m_newest.version.isEmpty())
      m_status = kUpToDate;
    else
    {
      m_status = kNewerVersion;
      m_message = m_newest.link.isEmpty()
                    ? tr("Version %1 of this program is available.").arg(m_newest.version)
                    : tr("Version %1 of this program is available at %2").arg(m_newest.version, m_newest.link.toString());
      // The flag is set before tell, which prints at once if the window has shown and otherwise
      // leaves the flag for customEvent.
      m_noticePending = true;
      tell();
    }
  }
  // Sent for failures as well as successes. The outcomes StartAppCast returns at once, such as
  // kNotDue, send no signal.
  emit checkFinished(m_status);
}

void CFxAutoUpdateManager::tell()
{
  if (!m_noticePending || !m_windowShown)
    return;
  CFxSystemServices* services = GetFxSystemServices();
  // Without a service object the flag stays set, so a later window event tries again. Once cleared
  // below, the notice is not printed a second time.
  if (!services)
    return;
  m_noticePending = false;
  services->PrintLine(CFxString(m_message));
}

void CFxAutoUpdateManager::customEvent(QEvent* event)
{
  if (int(event->type()) == EVENT_AUTO_UPDATE)
  {
    // Stays set from here on, so notices of later checks are printed without waiting.
    m_windowShown = true;
    tell();
    return;
  }
  QObject::customEvent(event);
}

// Walks the feed once, element by element, filling one release at a time. On every failure the
// list is left empty, so a caller does not see half a feed.
bool CFxAutoUpdateManager::ParseAppCast(const QByteArray& feed, std::vector<Release>& releases, QString& error)
{
  releases.clear();
  if (feed.size() > kMaxFeedBytes)
  {
    error = tr("larger than %1 bytes").arg(kMaxFeedBytes);
    return false;
  }
  QXmlStreamReader xml(feed);
  int depth = 0;
  int items = 0;
  bool inItem = false;
  int itemDepth = 0;
  Release release;
  QString field;   // the item's child element whose text is read
  while (!xml.atEnd())
  {
    const QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::StartElement)
    {
      // Counts the element just opened, so depth 32 is still accepted and the 33rd level ends the
      // reading.
      if (++depth > kMaxDepth)
      {
        releases.clear();
        error = tr("nested deeper than %1 elements (line %2)").arg(kMaxDepth).arg(xml.lineNumber());
        return false;
      }
      // This is the local name without its namespace prefix, so an element written "x:version"
      // matches "version" below. Attribute names behave the same.
      const QStringView name = xml.name();
      // Items are recognised at whatever depth they appear. An "item" inside an open item is
      // treated as an ordinary child, so it does not restart the release.
      if (!inItem && name == QLatin1String("item"))
      {
        if (++items > kMaxItems)
        {
          releases.clear();
          error = tr("more than %1 items (line %2)").arg(kMaxItems).arg(xml.lineNumber());
          return false;
        }
        inItem = true;
        itemDepth = depth;
        release = Release();
      }
      else if (inItem)
      {
        field = name.toString();
        if (name == QLatin1String("enclosure"))
        {
          for (const QXmlStreamAttribute& attribute : xml.attributes())
          {
            if (attribute.name() == QLatin1String("version") || attribute.name() == QLatin1String("shortVersionString"))
            {
              // "version" replaces what is there, while "shortVersionString" only fills a gap, so
              // their order does not matter: "2.1" as the short string and "2100" as the version
              // give "2100" either way round.
              if (release.version.isEmpty() || attribute.name() == QLatin1String("version"))
                release.version = attribute.value().toString().trimmed();
            }
            else if (attribute.name() == QLatin1String("url") && release.link.isEmpty())
            {
              const QUrl link(attribute.value().toString().trimmed());
              // The first acceptable address stays, whether it comes from an enclosure or from a
              // link element.
              if (webAddress(link))
                release.link = link;
            }
          }
        }
      }
    }
    else if (token == QXmlStreamReader::Characters && inItem && !xml.isWhitespace())
    {
      const QString text = xml.text().toString().trimmed().left(1024);
      if (field == QLatin1String("title"))
        release.title = text;
      else if (field == QLatin1String("version"))
        release.version = text;
      else if (field == QLatin1String("link") && release.link.isEmpty() && webAddress(QUrl(text)))
        release.link = QUrl(text);
    }
    else if (token == QXmlStreamReader::EndElement)
    {
      // Text following a closed child belongs to no field and is ignored.
      field.clear();
      // Compared before depth is lowered, so only the item's own end tag matches. For an item at
      // depth 3, its title closes at depth 4 and the item itself at 3.
      if (inItem && depth == itemDepth)
      {
        inItem = false;
        // An item whose version is missing or longer than 64 characters is passed over without
        // failing the feed.
        if (!release.version.isEmpty() && release.version.size() <= 64)
          releases.push_back(release);
      }
      --depth;
    }
  }
  // A feed that breaks off early also ends here, and the items read up to that point are
  // discarded.
  if (xml.hasError())
  {
    error = tr("%1 (line %2, column %3)").arg(xml.errorString()).arg(xml.lineNumber()).arg(xml.columnNumber());
    releases.clear();
    return false;
  }
  return true;
}

int CFxAutoUpdateManager::CompareVersions(const QString& a, const QString& b)
{
  // At most nine digits are captured, so the conversion cannot overflow.
  static const QRegularExpression leadingNumber(QStringLiteral("^\\s*(\\d{1,9})"));
  const QStringList left = a.split(QLatin1Char('.')), right = b.split(QLatin1Char('.'));
  for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i)
  {
    // A part without leading digits counts as 0, which makes "1.beta" equal to "1.0", and "3rc1"
    // reads as 3.
    auto number = [&](const QStringList& parts) {
      if (i >= parts.size())
        return 0LL;
      const QRegularExpressionMatch m = leadingNumber.match(parts[i]);
      return m.hasMatch() ? m.captured(1).toLongLong() : 0LL;
    };
    const long long x = number(left), y = number(right);
    // The first difference decides: for "1.10" and "1.9" the parts 1 and 1 tie, then 10 against 9
    // gives 1.
    if (x != y)
      return x < y ? -1 : 1;
  }
  return 0;
}
