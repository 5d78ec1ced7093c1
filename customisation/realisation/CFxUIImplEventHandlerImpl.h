#pragma once
// CFxUIImplEventHandlerImpl: the customisation manager's input hooks. An event filter on the
// application sees every keyboard and mouse event of the GUI thread and sets a flag for its
// kind: the mouse moved, the wheel turned, any mouse event, any key event. The flags grow
// until they are reset; asking them is one read. CollectPendingInput lets long work on the
// GUI thread see the input that arrived while it ran, without anything acting on it.
#include "CFxUIEventHandler.h"

#include <QEvent>
#include <QObject>
#include <atomic>

class CFxUIImplEventHandlerImpl : public QObject, public CFxUIImplEventHandler
{
public:
  enum Flag { MouseMoved = 1, WheelTurned = 2, MouseInput = 4, KeyboardInput = 8 };
  // Input events held back by one CollectPendingInput at most; more are noted and dropped.
  static constexpr int kMaxHeld = 1000;

  // Watches the application's events from now on (nothing without an application).
  CFxUIImplEventHandlerImpl();
  ~CFxUIImplEventHandlerImpl() override;

  bool HasPendingInput(bool mouseButtons, bool wheel, bool mouseMove, bool keyboard) const override;
  void ResetPendingInput() override;
  void CollectPendingInput() override;
  bool IsCollectingPendingInput() const override { return m_collecting; }
  int GetFlags() const { return m_flags.load(std::memory_order_relaxed); }
  // The flags an event of that type sets (0 for events that are no input).
  static int FlagsOf(QEvent::Type type);
  // The flags the event sets: as its type's, except that a wheel turned only sideways is no
  // wheel turn and sets none.
  static int FlagsOf(const QEvent& event);
  void Note(int flags);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  std::atomic<int> m_flags{ 0 };
  bool m_collecting = false;
};
