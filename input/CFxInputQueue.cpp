/*
 * Cuts a running text buffer into answers: Append adds characters at the end, and TakeToken
 * removes one finished answer from the front, turning to the source when there is none.
 */
#include "CFxInputQueue.h"

void CFxInputQueue::Append(const QString& text)
{
  for (const QChar c : text) {
    if (c == kCancel) {
      // Esc drops the answer being typed, not the complete ones before it.
      const int lastEnd = int(std::max(m_buffer.lastIndexOf(QLatin1Char('\n')), m_buffer.lastIndexOf(kCancel)));
      // For "LINE", a line break, "12" and then Esc, lastEnd is 4 and five characters stay. With
      // no earlier end it is -1, which empties the buffer.
      m_buffer.truncate(lastEnd + 1);
    }
    m_buffer += c;
  }
}

int CFxInputQueue::TokenEnd() const
{
  for (int i = 0; i < m_buffer.size(); ++i) {
    const QChar c = m_buffer[i];
    if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == kCancel
        || (!m_ignoreWhiteSpace && c == QLatin1Char(' ')))
      return i;
  }
  return -1;
}

bool CFxInputQueue::HasToken() const
{
  return TokenEnd() >= 0;
}

bool CFxInputQueue::TakeToken(QString& token)
{
  const int end = TokenEnd();
  // Unfinished text stays in the buffer while the source is asked.
  if (end < 0)
    return m_source && m_source(token);
  if (m_buffer[end] == kCancel) {
    token = QString(kCancel);
  } else {
    token = m_buffer.left(end);
  }
  int consumed = end + 1;
  if (m_buffer[end] == QLatin1Char('\r') && consumed < m_buffer.size() && m_buffer[consumed] == QLatin1Char('\n'))
    ++consumed;
  m_buffer.remove(0, consumed);
  return true;
}
