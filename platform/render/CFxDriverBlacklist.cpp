#include "CFxDriverBlacklist.h"

bool CFxDriverBlacklist::WaitForGLInfoFileReady(int, bool)
{
  return true;
}
