#pragma once
// CFxPromptNotice: tells a prompt's listeners that it begins, and that it ended on every way
// out: with End, its status (and with status 5100 the accepted answer first, which the
// document's input history remembers for the command line's Up and Down keys); when the prompt
// is left by an exception, an error (-5001), so that no listener waits for an end that never
// comes.
#include "CFxInputPointManagerImpl.h"
#include "OdResBuf.h"

class CFxPromptNotice
{
public:
  CFxPromptNotice(CFxInputPointManagerImpl& input, CFxInputContextReactor::PromptKind kind, const QString& prompt)
    : m_input(input), m_kind(kind)
  {
    m_input.FireBeginPrompt(kind, prompt);
  }
  ~CFxPromptNotice()
  {
    if (!m_ended)
      m_input.FireEndPrompt(m_kind, -5001);
  }
  CFxPromptNotice(const CFxPromptNotice&) = delete;
  CFxPromptNotice& operator=(const CFxPromptNotice&) = delete;

  // The prompt ends with the status; makeAnswer gives the accepted value (called only for 5100).
  template <class MakeAnswer>
  void End(int status, MakeAnswer makeAnswer)
  {
    m_ended = true;
    if (status == 5100) {
      const OdResBufPtr answer = makeAnswer();
      m_input.FirePromptAnswer(m_kind, answer.get());
    }
    m_input.FireEndPrompt(m_kind, status);
  }

private:
  CFxInputPointManagerImpl& m_input;
  CFxInputContextReactor::PromptKind m_kind;
  bool m_ended = false;
};
