#pragma once
// CFxInputQueue: text given to a document while its commands run (typed at the command line,
// from a script or a menu macro), taken by the prompts one answer at a time. An answer ends at
// a line break, or at a blank unless white space is ignored (a text prompt that allows blanks);
// an Esc cancels and drops what was typed before it.
#include <QString>
#include <functional>
#include <utility>

class CFxInputQueue
{
public:
  static constexpr QChar kCancel = QChar(0x1b);

  // Where complete answers come from once the buffer holds none (the document's command input:
  // the rest of a typed line, a script, a menu macro); false when it has none either.
  using Source = std::function<bool(QString& answer)>;
  void SetSource(Source source) { m_source = std::move(source); }

  void Append(const QString& text);
  void AppendCancel() { Append(QString(kCancel)); }
  // The next complete answer ("" for a bare Enter, kCancel for Esc); false while none is complete.
  bool TakeToken(QString& token);
  bool HasToken() const;
  void Clear() { m_buffer.clear(); }
  bool IsEmpty() const { return m_buffer.isEmpty(); }

  // A pause in a program's input (a backslash, the LISP variable PAUSE) answers no prompt: the
  // prompt it reached waits for the user, and what the program queued behind it is held (Hold
  // takes what queues it again) until that prompt ends (EndHold: queued again when the prompt
  // was answered, dropped when it was cancelled).
  void Hold(std::function<void()> requeue) { m_held = std::move(requeue); }
  bool IsHolding() const { return bool(m_held); }
  void EndHold(bool answered)
  {
    if (std::function<void()> requeue = std::exchange(m_held, {}); requeue && answered)
      requeue();
  }

  bool IsWhiteSpaceIgnored() const { return m_ignoreWhiteSpace; }
  void SetIgnoreWhiteSpace(bool ignore) { m_ignoreWhiteSpace = ignore; }
  // Input the user typed is shown as typed and not echoed again; a script's answers are.
  bool IsUserInput() const { return m_userInput; }
  void SetUserInput(bool user) { m_userInput = user; }
  bool IsSystemOutputSuppressed() const { return m_suppressed; }
  void SetSystemOutputSuppressed(bool suppressed) { m_suppressed = suppressed; }
  // The last answer is a program's that follows a line the user typed at the waiting prompt
  // (a LISP expression that queued it): the prompt is shown again with it.
  bool IsAfterTypedLine() const { return m_afterTypedLine; }
  void SetAfterTypedLine(bool after) { m_afterTypedLine = after; }

private:
  int TokenEnd() const;
  QString m_buffer;
  Source m_source;
  std::function<void()> m_held;
  bool m_ignoreWhiteSpace = false;
  bool m_userInput = true;
  bool m_suppressed = false;
  bool m_afterTypedLine = false;
};
