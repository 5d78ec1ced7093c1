// Reads the input as an update feed: a feed that is read gives no more items than the bound,
// every release has a version and an address that is http or https (or none), and the
// versions compare with each other and with the program's consistently (a version equals
// itself; a before b is b after a).
#include "CFxAutoUpdateManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
int Sign(int value) { return (value > 0) - (value < 0); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const QByteArray feed(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  std::vector<CFxAutoUpdateManager::Release> releases;
  QString error;
  if (!CFxAutoUpdateManager::ParseAppCast(feed, releases, error)) {
    if (error.isEmpty())
      std::abort();
    return 0;
  }
  if (releases.size() > std::size_t(CFxAutoUpdateManager::kMaxItems))
    std::abort();
  const QString program = QStringLiteral("2.4.1");
  for (std::size_t i = 0; i < releases.size() && i < 32; ++i) {
    const CFxAutoUpdateManager::Release& r = releases[i];
    if (r.version.isEmpty())
      std::abort();
    const QString scheme = r.link.scheme();
    if (!r.link.isEmpty() && scheme != QLatin1String("http") && scheme != QLatin1String("https"))
      std::abort();
    if (CFxAutoUpdateManager::CompareVersions(r.version, r.version) != 0)
      std::abort();
    if (Sign(CFxAutoUpdateManager::CompareVersions(r.version, program)) !=
        -Sign(CFxAutoUpdateManager::CompareVersions(program, r.version)))
      std::abort();
    if (i > 0 && Sign(CFxAutoUpdateManager::CompareVersions(r.version, releases[i - 1].version)) !=
                     -Sign(CFxAutoUpdateManager::CompareVersions(releases[i - 1].version, r.version)))
      std::abort();
  }
  return 0;
}
