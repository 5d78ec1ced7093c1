/*
 * Joins an add-on's kvt_resbufW chain to the engine's result-buffer filer. Attach chooses a reader
 * or a writer and resets the chain pointers; GetChain later converts what was written and links it
 * behind the last node.
 */
#include "CFxBagFilerImpl.h"

#include "KVTChains.h"
#include "OdError.h"
#include "OdRxObjectImpl.h"

ODRX_CONS_DEFINE_MEMBERS(CFxBagFilerImpl, CFxBagFiler)

CFxBagFilerImpl::CFxBagFilerImpl() : m_filer(OdDbResBufFiler::createWriter(nullptr)) {}

bool CFxBagFilerImpl::Attach(OdDbDatabase* database, int version, kvt_resbufW* chain)
{
  OdResBufPtr tags;
  const bool readable = KVTChain::ToEngine(chain, tags, database) == KVT_RESULT_OK;
  // Called even on failure: the null gives an empty writer, so nothing of the former chain stays
  // attached.
  Attach(database, version, readable ? tags.get() : nullptr);
  if (!readable)
    return false;
  // Must follow the call above, which clears both pointers.
  m_chain = m_last = chain;
  while (m_last && m_last->next)
    m_last = m_last->next;
  return true;
}

void CFxBagFilerImpl::Attach(OdDbDatabase* database, int version, const OdResBuf* chain)
{
  m_database = database;
  m_version = version;
  m_includesDefaultValues = false;
  m_filer = chain ? OdDbResBufFiler::createReader(database, chain) : OdDbResBufFiler::createWriter(database);
  m_chain = m_last = nullptr;
}

kvt_resbufW* CFxBagFilerImpl::GetChain()
{
  const OdResBufPtr written = m_filer->result();
  if (written.isNull())
    return m_chain;
  kvt_resbufW* nodes = nullptr;
  // Extended data written behind the fields gets its marker (-3) in front, as add-ons read it.
  if (KVTChain::FromEngine(written.get(), &nodes, true, true) != KVT_RESULT_OK)
    throw OdError(eOutOfMemory);
  // Taken only once the conversion has succeeded, so the throw above leaves the tags in the filer.
  m_filer->takeResult();
  if (m_last)
    m_last->next = nodes;
  else
    m_chain = nodes;
  for (m_last = nodes; m_last && m_last->next;)
    m_last = m_last->next;
  return m_chain;
}
