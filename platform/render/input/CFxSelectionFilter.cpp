#include "CFxSelectionFilter.h"

#include "CFxPickShapeBuilder.h"
#include "KVTChains.h"
#include "KVTFilter.h"
#include "OdDbEntity.h"
#include "OdDbResBufFiler.h"
#include "OdError.h"

#include <memory>

namespace {

struct FreeChain
{
  void operator()(const kvt_resbufW* chain) const { KVTChain::Free(const_cast<kvt_resbufW*>(chain)); }
};

} // namespace

CFxSelectionFilter::CFxSelectionFilter(const OdResBuf* chain)
{
  if (!chain)
    return;
  int pairs = 0;
  for (const OdResBuf* rb = chain; rb; rb = rb->next()) {
    if (++pairs > kMaxPairs) {
      m_refuseAll = true;
      return;
    }
  }
  kvt_resbufW* filter = nullptr;
  int converted = KVT_RESULT_ERROR;
  try {
    // Item for item: a filter's -3 test is its own, no marker is put before its pattern.
    converted = KVTChain::FromEngine(chain, &filter, true, false);
  } catch (const OdError&) {
    // An item whose value is not of its code's kind (a colour given as text).
    converted = KVT_RESULT_ERROR;
  }
  if (converted != KVT_RESULT_OK || !filter) {
    KVTChain::Free(filter);
    m_refuseAll = true;
    return;
  }
  m_chain.reset(filter, FreeChain());
}

bool CFxSelectionFilter::Accepts(const OdDbObjectId& id) const
{
  if (m_refuseAll)
    return false;
  if (!m_chain)
    return true;
  const OdDbEntityPtr entity = CFxPickShapeBuilder::LiveEntity(id);
  if (entity.isNull())
    return false;
  // The entity's data as the add-on interface files it, with all its extended data.
  kvt_resbufW* data = nullptr;
  try {
    OdDbResBufFilerPtr filer = OdDbResBufFiler::createWriter(entity->database());
    entity->dxfOut(filer.get());
    if (KVTChain::FromEngine(filer->result().get(), &data, true, true) != KVT_RESULT_OK || !data) {
      KVTChain::Free(data);
      return false;
    }
  } catch (const OdError&) {
    KVTChain::Free(data);
    return false;
  }
  std::unique_ptr<kvt_resbufW, FreeChain> held(data);
  int errorNumber = 0;
  return KVTFilter::Matches(m_chain.get(), data, &errorNumber);
}
