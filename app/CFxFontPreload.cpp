#include "CFxFontPreload.h"

#include <fontconfig/fontconfig.h>

CFxFontPreload::CFxFontPreload()
    : m_worker([this] { m_loaded = FcInit() == FcTrue; })
{
}

CFxFontPreload::~CFxFontPreload() { Wait(); }

bool CFxFontPreload::Wait()
{
  // The worker's result is read only after it has been joined.
  if (m_worker.joinable())
    m_worker.join();
  return m_loaded;
}
