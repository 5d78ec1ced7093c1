#pragma once
// The trackers of the add-on interface's raw input, which draw nothing:
// CFxKVTInputTracker waits with kvt_GetInputW's prompt; CFxKVTGrReadTracker reads one event
// for kvt_TrackInputW: a key (its text), or, when moves are tracked, the point the cursor moved
// to. It reports the event as typed input (through the sender it is given), which ends the
// prompt's wait, and then ignores every later event; clicks end the wait by themselves.
#include <functional>
#include "CFxString.h"
#include "CFxTracker.h"

class CFxKVTInputTracker : public CFxTracker
{
public:
  explicit CFxKVTInputTracker(int flags) : m_flags(flags) {}
  QString Name() const override { return QStringLiteral("CFxKVTInputTracker"); }
  void Draw(QPainter&, const QTransform&) const override {}
  int Flags() const { return m_flags; }
  // Nothing sets these: the input engine reads them and finds them false.
  bool AnswerFlag1() const { return m_answer1; }
  bool AnswerFlag2() const { return m_answer2; }

private:
  int m_flags;
  bool m_answer1 = false;
  bool m_answer2 = false;
};

class CFxKVTGrReadTracker : public CFxTracker
{
public:
  // Hands an event on as a line of typed input.
  using Sender = std::function<void(const QString& line)>;
  CFxKVTGrReadTracker(int flags, bool trackMoves, Sender sender);
  QString Name() const override { return QStringLiteral("CFxKVTGrReadTracker"); }
  void Draw(QPainter&, const QTransform&) const override {}
  // Only a mouse event can be a move: the notices that input begins or ends, or that a setting
  // changed, report nothing.
  void Update(CFxTrackerContext* context, CFxHitTestInfo* event) override;
  void Update(const OdGePoint3d& cursor) override;
  bool DoAction(const QKeyEvent& key) override;

  int Flags() const { return m_flags; }
  bool Moved() const { return m_moved; }
  bool KeyRead() const { return m_keyRead; }
  const CFxString& KeyText() const { return m_keyText; }
  const OdGePoint3d& LastPoint() const { return m_lastPoint; }

private:
  int m_flags;
  bool m_trackMoves;
  Sender m_sender;
  bool m_moved = false;
  bool m_keyRead = false;
  OdGePoint3d m_lastPoint;
  CFxString m_keyText;
  bool m_armed = true;
};
