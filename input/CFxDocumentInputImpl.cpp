/*
 * Joins one document's input site, engine, main tracker and pickfirst watcher, and keeps a static
 * map from document to input so that code holding just a document can reach its input. The
 * constructor links the parts and registers the object; the destructor unlinks them. Changes to
 * the pickfirst set end with OnSelectionEnded and an overlay update.
 */
#include "CFxDocumentInputImpl.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxSelectionSet.h"

#include <map>

namespace {
// Every document's input, for the program's reactors that reach a document's pickfirst set.
std::map<const CFxDocument*, CFxDocumentInputImpl*>& Inputs()
{
  static std::map<const CFxDocument*, CFxDocumentInputImpl*> inputs;
  return inputs;
}
}  // namespace

CFxDocumentInputImpl::CFxDocumentInputImpl(CFxDocument* document)
  : m_site(document), m_engine(&m_site), m_mainTracker(&m_site, &m_engine),
    m_pickfirstWatcher(document, *m_site.PickfirstSet())
{
  // The engine is built on the site, so the site can be given the engine only once both exist.
  m_site.SetEngine(&m_engine);
  // The main tracker is one of the document's trackers for the input's whole life.
  m_engine.AddTracker(&m_mainTracker);
  Inputs()[document] = this;
}

CFxDocumentInputImpl::~CFxDocumentInputImpl()
{
  // Members are destroyed in reverse order, the main tracker before the engine, so the engine has
  // to let go of it here.
  m_engine.RemoveTracker(&m_mainTracker);
  m_site.SetEngine(nullptr);
  // A second input made for the same document has overwritten the entry, which must then stay.
  const auto it = Inputs().find(m_site.Document());
  if (it != Inputs().end() && it->second == this)
    Inputs().erase(it);
}

CFxDocumentInputImpl* CFxDocumentInputImpl::Of(const CFxDocument* document)
{
  const auto it = Inputs().find(document);
  return it == Inputs().end() ? nullptr : it->second;
}

bool CFxDocumentInputImpl::LocalKeyword(const QString& keyword, QString& local) const
{
  const CFxKeywordsResolver& resolver = m_engine.GetKeywordsResolver();
  QString global;
  std::vector<int> indices;
  resolver.FindKeyword(keyword, global, indices);
  // With no match or several, local stays untouched.
  if (indices.size() != 1)
    return false;
  local = CFxKeywordsResolver::DisplayName(resolver.GetKeywordsLocal()[indices.front()]);
  return true;
}

std::unique_ptr<CFxDocumentInput> CFxDocumentInputImpl::Create(CFxDocument* document)
{
  return std::make_unique<CFxDocumentInputImpl>(document);
}

void CFxDocumentInputImpl::ClearPickfirst()
{
  CFxSelectionSet* pickfirst = m_site.PickfirstSet();
  pickfirst->Clear();
  pickfirst->SetRemoveMode(false);
  pickfirst->OnSelectionEnded();
  m_site.UpdateOverlay();
}

std::vector<OdDbObjectId> CFxDocumentInputImpl::GetPickfirstIds() const
{
  const CFxSelectionSet* pickfirst = const_cast<CFxDocumentUserIOSite&>(m_site).PickfirstSet();
  return pickfirst ? pickfirst->GetIdArray() : std::vector<OdDbObjectId>();
}

void CFxDocumentInputImpl::SetPickfirst(const std::vector<OdDbObjectId>& ids)
{
  CFxSelectionSet* pickfirst = m_site.PickfirstSet();
  pickfirst->SetRemoveMode(false);
  pickfirst->SetIdArray(ids);
  pickfirst->OnSelectionEnded();
  m_site.UpdateOverlay();
}

void CFxDocumentInputImpl::ResetCurrentInputContext()
{
  if (CFxUserIOContext* context = m_engine.GetCurrentFrame())
    context->stateFlag = false;
}

void CFxDocumentInputImpl::DropFromWaitingSelection()
{
  // The engine's active selection set goes first; the pickfirst set serves when there is none.
  CFxSelectionSet* set = m_engine.ActiveSelectionSet();
  if (!set)
    set = m_site.PickfirstSet();
  if (set && set->GetRemoveFlags())
    set->Remove(set->GetRemoveFlags());
}
