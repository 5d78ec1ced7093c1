#pragma once
// CFxEventFilter: the application-wide filter through which every event passes while prompts
// wait. It hands an event to the innermost waiting loop of the document the event belongs to:
// a program event to the document it names, a mouse event to the document whose view widget
// received it. Loops of other documents keep their place and their own events.
#include <QObject>
#include <vector>

class CFxModalEventLoop;
class CFxUserIOSite;

class CFxEventFilter : public QObject
{
public:
  static CFxEventFilter& Instance();
  void Register(CFxModalEventLoop* loop);
  void Unregister(CFxModalEventLoop* loop);
  int LoopCount() const { return int(m_loops.size()); }
  // The innermost loop of the document, or null.
  CFxModalEventLoop* InnermostLoop(const CFxUserIOSite* document) const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  CFxEventFilter() = default;
  std::vector<CFxModalEventLoop*> m_loops;
  bool m_installed = false;
};
