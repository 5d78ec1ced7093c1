// The network subsystem's entries into the network module (CFxNetworkModule): the program's
// access manager, made when first asked for, and the download of a support file.
#include "CFxNetworkAccessManagerImpl.h"
#include "CFxNetworkModule.h"
#include "HTTPServices.h"

namespace {

// A new access manager with the proxy of the user's proxy file.
CFxNetworkAccessManager* makeManager()
{
  auto* manager = new CFxNetworkAccessManagerImpl;
  manager->LoadProxyConfig();
  return manager;
}

// Writes the manager's proxy into the user's proxy file.
void saveManager(CFxNetworkAccessManager* manager)
{
  if (auto* impl = dynamic_cast<CFxNetworkAccessManagerImpl*>(manager))
    impl->SaveProxyConfig();
}

// Fetches the address into the local file through the program's manager: 0, or -1.
int download(const QString& url, const QString& localFile)
{
  HTTPServices download;
  return download.DownloadFile(CFxString(url), CFxString(localFile)) == 0 ? 0 : -1;
}

} // namespace

VX_NETWORK_FUNCTION("network.manager", static_cast<CFxNetworkAccessManager* (*)()>(&makeManager));
VX_NETWORK_FUNCTION("network.save", static_cast<void (*)(CFxNetworkAccessManager*)>(&saveManager));
VX_NETWORK_FUNCTION("network.download", static_cast<int (*)(const QString&, const QString&)>(&download));
