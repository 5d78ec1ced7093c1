#include "CFxKVTTrackers.h"

#include <QKeyEvent>
#include "CFxHitTestInfo.h"

CFxKVTGrReadTracker::CFxKVTGrReadTracker(int flags, bool trackMoves, Sender sender)
  : m_flags(flags), m_trackMoves(trackMoves), m_sender(std::move(sender))
{
}

void CFxKVTGrReadTracker::Update(CFxTrackerContext* context, CFxHitTestInfo* event)
{
  if (!event || !event->IsMouseEvent())
    return;
  // A button's press answers the wait by itself, as a click.
  for (const Qt::MouseButton button : { Qt::LeftButton, Qt::MiddleButton, Qt::RightButton })
    if (event->IsButtonPressed(button) || event->IsButtonHeld(button))
      return;
  CFxTracker::Update(context, event);
}

void CFxKVTGrReadTracker::Update(const OdGePoint3d& cursor)
{
  if (!m_armed || !m_trackMoves || cursor.isEqualTo(m_lastPoint))
    return;
  m_moved = true;
  m_lastPoint = cursor;
  m_armed = false;
  // The engine reads the point of the move itself; the line only ends the wait.
  if (m_sender)
    m_sender(QStringLiteral("\n"));
}

bool CFxKVTGrReadTracker::DoAction(const QKeyEvent& key)
{
  if (!m_armed || key.text().isEmpty())
    return false;
  m_keyText = CFxString(key.text());
  m_keyRead = true;
  m_armed = false;
  // Escape cancels the read; Enter is an empty line; any other key its character.
  const QString text = key.text();
  if (m_sender)
    m_sender(text == QLatin1String("\x1b") || text == QLatin1String("\r") ? text : text + QLatin1Char('\n'));
  return true;
}
