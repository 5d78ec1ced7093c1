#pragma once
// CFxEscapePoll: whether the user pressed Escape. Pending events are handled; an Escape key
// press among them is taken out and answered, every other key press reaches its widget as
// usual (typed-ahead input is never thrown away).
#include <QObject>

class CFxEscapePoll : public QObject
{
public:
  // Handles the pending events; true when an Escape key press was among them.
  static bool Poll();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool m_escape = false;
};
