#include "CFxDocumentInputImpl.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"

CFxDocumentInputImpl::CFxDocumentInputImpl(CFxDocument* document) : m_site(document), m_engine(&m_site), m_mainTracker(&m_site, &m_engine)
{
  m_site.SetEngine(&m_engine);
}

CFxDocumentInputImpl::~CFxDocumentInputImpl()
{
  m_site.SetEngine(nullptr);
}

std::unique_ptr<CFxDocumentInput> CFxDocumentInputImpl::Create(CFxDocument* document)
{
  return std::make_unique<CFxDocumentInputImpl>(document);
}

OdDbUserIO* CFxDocumentInputImpl::UserIO()
{
  // Selection sets belong to the drawing the document has now.
  CFxDocument* document = m_site.Document();
  m_engine.SetDatabase(document ? document->GetFxDatabase() : nullptr);
  return &m_engine;
}
