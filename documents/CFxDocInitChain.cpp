#include "CFxDocInitChain.h"

CFxDocInitChain& CFxDocInitChain::Add(const OdResBufPtr& item)
{
  if (m_last)
    m_last->setNext(item.get());
  else
    m_first = item;
  m_last = item.get();
  return *this;
}

CFxDocInitChain& CFxDocInitChain::Append(const OdResBufPtr& chain)
{
  // A chain handed over from a parser is bounded by its own length; nothing here loops on it
  // more than once per item.
  for (OdResBuf* item = chain.get(); item && item->restype() != OdResBuf::kRtNone; item = item->next()) {
    OdResBufPtr copy = OdResBuf::newRb(item->restype());
    copy->copyFrom(item);
    copy->setNext(nullptr);
    Add(copy);
  }
  return *this;
}

OdResBufPtr CFxDocInitChain::Take()
{
  Add(OdResBuf::newRb(OdResBuf::kRtNone));
  m_last = nullptr;
  OdResBufPtr chain = m_first;
  m_first.release();
  return chain;
}
