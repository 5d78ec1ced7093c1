#pragma once
// CFxDocumentInputImpl: the input engine of a real document over its document site (view,
// drawing variables, command window). Answers queued in the document's command input are
// taken first; the engine waits for the user only when none is left. While no prompt waits,
// the main tracker selects in the view into the pickfirst set.
#include "CFxDocumentInput.h"
#include "CFxDocumentUserIOSite.h"
#include "CFxMainTracker.h"
#include "CFxPickfirstWatcher.h"
#include "CFxUserIOImpl.h"

class CFxDocumentInputImpl : public CFxDocumentInput
{
public:
  explicit CFxDocumentInputImpl(CFxDocument* document);
  ~CFxDocumentInputImpl() override;
  static std::unique_ptr<CFxDocumentInput> Create(CFxDocument* document);
  // The input of the document, or null when it has none of this kind.
  static CFxDocumentInputImpl* Of(const CFxDocument* document);

  OdDbUserIO* UserIO() override { return &m_engine; }
  CFxUserIO* FxUserIO() override { return &m_engine; }
  CFxSelectionSet* MainSelectionSet() override { return m_site.PickfirstSet(); }
  void AddInputContextReactor(CFxInputContextReactor* reactor) override { m_engine.AddInputContextReactor(reactor); }
  void RemoveInputContextReactor(CFxInputContextReactor* reactor) override
  {
    m_engine.RemoveInputContextReactor(reactor);
  }
  bool LocalKeyword(const QString& keyword, QString& local) const override;
  void ClearPickfirst() override;
  std::vector<OdDbObjectId> GetPickfirstIds() const override;
  void SetPickfirst(const std::vector<OdDbObjectId>& ids) override;
  void ResetCurrentInputContext() override;
  void DropFromWaitingSelection() override;
  void InvalidateFrames() override { m_engine.InvalidateFrames(); }
  void ReleaseInputState() override { m_engine.ReleaseInputState(); }
  void RestartQuiescentState() override
  {
    m_engine.FireEndQuiescentState();
    m_engine.FireBeginQuiescentState();
  }
  void FireQuiescentState(bool idle) override
  {
    if (idle)
      m_engine.FireBeginQuiescentState();
    else
      m_engine.FireEndQuiescentState();
  }
  // The trackers' answer (the main tracker's among them).
  bool CheckRegenAbort() override { return m_engine.CheckTrackersRegenAbort(); }
  void AddTracker(CFxTracker* tracker) override { m_engine.AddTracker(tracker); }
  void RemoveTracker(CFxTracker* tracker) override { m_engine.RemoveTracker(tracker); }
  void RedrawTrackers() override { m_engine.UpdateTrackers(m_engine.GetPrimaryPoint()); }
  CFxUserIOImpl& Engine() { return m_engine; }
  CFxDocumentUserIOSite& Site() { return m_site; }
  CFxMainTracker& MainTracker() { return m_mainTracker; }

private:
  CFxDocumentUserIOSite m_site;
  CFxUserIOImpl m_engine;
  CFxMainTracker m_mainTracker;
  CFxPickfirstWatcher m_pickfirstWatcher;
};
