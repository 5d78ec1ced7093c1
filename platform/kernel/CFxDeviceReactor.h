#pragma once
// CFxDeviceReactor: what a display device tells the objects that watch it: its views created,
// added, removed and destroyed, and the start and end of a redraw, a regeneration and an
// update. Every notification does nothing unless overridden.
class OdGsView;

class CFxDeviceReactor
{
public:
  virtual ~CFxDeviceReactor() = default;
  virtual void OnViewCreated(OdGsView*) {}
  virtual void OnViewAdded(OdGsView*) {}
  virtual void OnViewRemoved(OdGsView*) {}
  virtual void OnViewDestroyed(OdGsView*) {}
  virtual void OnRedrawStarted() {}
  virtual void OnRedrawFinished() {}
  virtual void OnRegenerationStarted() {}
  virtual void OnRegenerationFinished() {}
  virtual void OnUpdateStarted() {}
  virtual void OnUpdateFinished() {}
};
