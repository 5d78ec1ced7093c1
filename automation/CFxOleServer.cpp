/*
 * Both calls are stubs without state, so their order does not matter.
 */
#include "CFxOleServer.h"

bool CFxOleServer::Register()
{
  return false;
}

void CFxOleServer::Revoke()
{
}
