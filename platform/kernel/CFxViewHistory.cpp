/*
 * Keeps a bounded stack of views as named data of a command context. Of finds or creates it;
 * Remember pushes at the back, where TakeNewest and DropNewest remove.
 */
#include "CFxViewHistory.h"

#include "OdEdCommandContext.h"
#include "OdRxObjectImpl.h"

namespace {

const OdString& historyKey()
{
  static const OdString key(u"FXDRAWINGCOMMANDS/PreviousViews");
  return key;
}

} // namespace

CFxViewHistory* CFxViewHistory::Of(OdEdCommandContext* context, bool create)
{
  if (!context)
    return nullptr;
  OdRxObjectPtr data = context->arbitraryData(historyKey());
  // Data of another type under the key counts as no history, and is replaced when create is true.
  if (CFxViewHistory* history = dynamic_cast<CFxViewHistory*>(data.get()))
    return history;
  if (!create)
    return nullptr;
  OdSmartPtr<CFxViewHistory> history = OdRxObjectImpl<CFxViewHistory>::createObject();
  context->setArbitraryData(historyKey(), history.get());
  return history.get();
}

void CFxViewHistory::Remember(const View& view)
{
  m_views.push_back(view);
  // An eleventh view pushes out the oldest.
  if (m_views.size() > kRemembered)
    m_views.pop_front();
}

bool CFxViewHistory::TakeNewest(View& view)
{
  if (m_views.empty())
    return false;
  view = m_views.back();
  m_views.pop_back();
  return true;
}

void CFxViewHistory::DropNewest()
{
  if (!m_views.empty())
    m_views.pop_back();
}
