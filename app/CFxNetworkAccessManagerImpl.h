#pragma once
// CFxNetworkAccessManagerImpl: the program's network access object. Requests and the proxy
// file are not built yet: loading and saving the proxy configuration change nothing.
#include "CFxNetworkAccessManager.h"

class CFxNetworkAccessManagerImpl : public CFxNetworkAccessManager
{
public:
  void LoadProxyConfig() {}
  void SaveProxyConfig() {}
};
