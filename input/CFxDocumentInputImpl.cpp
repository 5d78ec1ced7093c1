#include "CFxDocumentInputImpl.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxSelectionSet.h"
#include "CFxDocumentManager.h"
#include "CFxInputPointManagerImpl.h"
#include "CFxSystemServices.h"

#include <algorithm>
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
  m_site.SetEngine(&m_engine);
  Inputs()[document] = this;
}

CFxDocumentInputImpl::~CFxDocumentInputImpl()
{
  while (!m_imageTrackers.empty())
    RemoveImageTracker(m_imageTrackers.back().get());
  m_site.SetEngine(nullptr);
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
  CFxSelectionSet* set = m_engine.ActiveSelectionSet();
  if (!set)
    set = m_site.PickfirstSet();
  if (set && set->GetRemoveFlags())
    set->Remove(set->GetRemoveFlags());
}

CFxTracker* CFxDocumentInputImpl::CreateImageTracker(const OdGePoint3d& first, const OdGePoint3d& second,
                                                     void* painter, int value)
{
  CFxDocument* document = m_site.Document();
  if (!document)
    return nullptr;
  auto tracker = std::make_unique<CFxUserImageTracker>(document);
  // The add-on's painter has the tracker's calling convention: every argument a pointer, an
  // integer or a double in the same places.
  tracker->Init(first, second, reinterpret_cast<CFxUserImageTracker::Callback>(painter), value);
  static_cast<CFxInputPointManagerImpl&>(m_engine).AddTracker(tracker.get());
  if (CFxSystemServices* services = GetFxSystemServices())
    if (CFxDocumentManager* documents = services->GetDocumentManager())
      documents->AddReactor(tracker.get());
  m_imageTrackers.push_back(std::move(tracker));
  return m_imageTrackers.back().get();
}

void CFxDocumentInputImpl::RemoveImageTracker(CFxTracker* tracker)
{
  const auto it = std::find_if(m_imageTrackers.begin(), m_imageTrackers.end(),
                               [tracker](const auto& own) { return own.get() == tracker; });
  if (it == m_imageTrackers.end())
    return;
  static_cast<CFxInputPointManagerImpl&>(m_engine).RemoveTracker(it->get());
  if (CFxSystemServices* services = GetFxSystemServices())
    if (CFxDocumentManager* documents = services->GetDocumentManager())
      documents->RemoveReactor(it->get());
  m_imageTrackers.erase(it);
}
