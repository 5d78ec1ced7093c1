#include "CFxUCSHistory.h"

#include "CFxDatabase.h"

CFxHistoryDeque& CFxUCSHistory::active() const
{
  return (!m_db || m_db->IsModelLayoutActive()) ? m_model : m_paper;
}
