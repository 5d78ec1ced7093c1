/*
 * Keeps one add-on mouse callback with its button mask and runs it while a scope object holds
 * SHORTCUTMENU at 32, putting the old value back on each way out.
 */
#include "CKVTMouseReactor.h"

#include "CFxAPI.h"
#include "OdError.h"
#include "OdResBuf.h"
#include "OdSysVarInfo.h"

#include <algorithm>

namespace {

// SHORTCUTMENU, an application variable: read, and set back whatever happens.
class ShortcutMenuAt32
{
public:
  ShortcutMenuAt32()
  {
    try {
      m_info = odSysVarInfo(OdString(u"SHORTCUTMENU"));
      if (!m_info.isNull() && m_info->getFunc()) {
        m_saved = m_info->getValue(nullptr);
        OdResBufPtr value = OdResBuf::newRb(m_saved->restype());
        value->setInt16(32);
        m_info->setValue(nullptr, value.get());
      }
    } catch (const OdError&) {
      // Without a saved value the destructor restores nothing.
      m_saved = OdResBufPtr();
    }
  }
  ~ShortcutMenuAt32()
  {
    try {
      if (!m_saved.isNull())
        m_info->setValue(nullptr, m_saved.get());
    } catch (const OdError&) {
    }
  }

private:
  OdSysVarInfoPtr m_info;
  OdResBufPtr m_saved;
};

} // namespace

void CKVTMouseReactor::Set(KVTMouseHook callback, int buttonMask)
{
  m_callback = callback;
  // The mask is cut to a short before clamping: 65537 becomes 1, while 65535 becomes -1 and then
  // 0. Without a callback it is 0.
  m_buttonMask = callback ? std::clamp(int(static_cast<short>(buttonMask)), 0, 7) : 0;
}

int CKVTMouseReactor::Fire(int button, const OdGePoint3d& first, const OdGePoint3d& second)
{
  if (!m_callback || (button & m_buttonMask) == 0)
    return 5100;
  double a[3];
  double b[3];
  CFxAPI::GetPointKVT(first, a);
  CFxAPI::GetPointKVT(second, b);
  ShortcutMenuAt32 menu;
  try {
    return m_callback(button, a, b);
  } catch (const OdError&) {
    return -5001;
  }
}
