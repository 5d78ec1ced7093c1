#pragma once
// CFxEventFilter: the application-wide filter through which every event passes while prompts
// wait. It hands an event to the innermost waiting loop of the document the event belongs to:
// a program event to the document it names, a mouse event to the document whose view widget
// received it. Loops of other documents keep their place and their own events. The view events
// of a document in which no prompt waits go to the document's main tracker.
#include <QObject>
#include <vector>

class CFxMainTracker;
class CFxModalEventLoop;
class CFxUserIOSite;

class CFxEventFilter : public QObject
{
public:
  static CFxEventFilter& Instance();
  void Register(CFxModalEventLoop* loop);
  void Unregister(CFxModalEventLoop* loop);
  int LoopCount() const { return int(m_loops.size()); }
  void RegisterIdle(CFxMainTracker* tracker);
  void UnregisterIdle(CFxMainTracker* tracker);
  // Ends every loop of the document with a cancel, the innermost first.
  void CancelLoops(const CFxUserIOSite* document);
  // The innermost loop of the document, or null.
  CFxModalEventLoop* InnermostLoop(const CFxUserIOSite* document) const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  CFxEventFilter() = default;
  void Install();
  std::vector<CFxModalEventLoop*> m_loops;
  std::vector<CFxMainTracker*> m_idle;
  bool m_installed = false;
};
