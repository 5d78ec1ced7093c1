#include "CFxSystemServices.h"

#include "OdResBuf.h"

namespace {
CFxSystemServices* g_systemServices = nullptr;
}

CFxSystemServices::CFxSystemServices() = default;
CFxSystemServices::~CFxSystemServices()
{
  // A service object that goes away while still registered must not be handed out again.
  if (g_systemServices == this)
    g_systemServices = nullptr;
}

void SetFxSystemServices(CFxSystemServices* services) { g_systemServices = services; }
CFxSystemServices* GetFxSystemServices() { return g_systemServices; }

OdResBufPtr CFxSystemServices::TakePostedCommand()
{
  return OdResBufPtr();
}
