#include "CFxPromptInput.h"

#include "CFxCommandContext.h"
#include "CFxExpressionParser.h"

CFxPromptInput::CFxPromptInput(CFxCommandContext* context) : m_context(context)
{
  if (m_context)
    m_context->BeginPrompt();
}

CFxPromptInput::~CFxPromptInput()
{
  if (m_context)
    m_context->EndPrompt();
}

bool CFxPromptInput::Next(OdResBufPtr& answer)
{
  CFxExpressionParser* parser = m_context ? m_context->GetParameterParser() : nullptr;
  if (!parser || !parser->GetPromptInput(answer))
    return false;
  if (answer->restype() == OdResBuf::kRtString) {
    QString text = answer->getString().qstr();
    qsizetype n = text.size();
    while (n > 0 && (text[n - 1] == QLatin1Char(' ') || text[n - 1] == QLatin1Char('\t')))
      --n;
    while (n > 0 && (text[n - 1] == QLatin1Char('\n') || text[n - 1] == QLatin1Char('\r')))
      --n;
    if (n != text.size())
      answer = OdResBuf::newRb(OdResBuf::kRtString, OdString(text.left(n)));
  }
  return true;
}

bool CFxPromptInput::NextAnswer(CFxCommandContext* context, OdResBufPtr& answer)
{
  CFxPromptInput input(context);
  while (input.Next(answer)) {
    const int type = answer->restype();
    if (type != OdResBuf::kRtNone && type != -5001)
      return true;
  }
  return false;
}
