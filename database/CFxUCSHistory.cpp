#include "CFxUCSHistory.h"

#include "CFxCCSInfo.h"
#include "CFxDatabase.h"
#include "CFxUtils.h"

CFxUCSHistory::CFxUCSHistory(CFxDatabase* db) : m_db(db)
{
  if (m_db)
    m_db->addReactor(this);
}

CFxUCSHistory::~CFxUCSHistory()
{
  if (m_db)
    m_db->removeReactor(this);
}

CFxHistoryDeque& CFxUCSHistory::current() const
{
  return CFxUtils::IsModelModeActive(m_db) ? m_model : m_paper;
}

void CFxUCSHistory::ValidateTop() const
{
  // Validate leaves no erased named system behind, so one pass ends the check; the bound
  // keeps a record class that does otherwise from looping.
  for (int pass = 0; pass < 4; ++pass) {
    auto* top = dynamic_cast<CFxCCSInfo*>(current().Top());
    if (!top)
      return;
    const OdDbObjectId named = top->GetNamedCCS();
    if (named.isNull() || !named.isErased())
      return;
    top->Validate();
  }
}

CFxHistoryDeque& CFxUCSHistory::active() const
{
  ValidateTop();
  return current();
}
