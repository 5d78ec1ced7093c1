#include "CFxCommandsHistoryImpl.h"

#include <algorithm>
#include <array>
#include <utility>

#include "CFxCommandContext.h"
#include "CFxCommandToken.h"
#include "CFxDocument.h"
#include "CFxExpressionParser.h"
#include "CFxHistoryArg.h"
#include "CFxPasswordPrompt.h"
#include "CFxUnitsFormatter.h"
#include "CFxUtils.h"

#include <QCoreApplication>

namespace {
bool sameResBuf(const OdResBufPtr& a, const OdResBufPtr& b)
{
  if (a.isNull() || b.isNull())
    return a.isNull() == b.isNull();
  return *a == *b;
}

OdResBufPtr stringItem(const CFxString& text)
{
  return OdResBuf::newRb(OdResBuf::kRtString, text.toOdString());
}

} // namespace

CFxCommandsHistoryImpl::CFxCommandsHistoryImpl()
    : m_commands(kMaxValues, [](const CFxString& a, const CFxString& b) { return a.compare(b) == 0; })
{
  for (auto& list : m_inputs)
    list = CFxHistoryList<OdResBufPtr>(kMaxValues, sameResBuf);
}

CFxCommandsHistoryImpl::~CFxCommandsHistoryImpl() = default;

bool CFxCommandsHistoryImpl::AcceptKeyword(const CFxString& keyword, CFxString& local) const
{
  local = keyword;
  return true;
}

void CFxCommandsHistoryImpl::RecordToken(const CFxCommandToken& token)
{
  CFxDocument* document = GetDocument();
  CFxCommandContext* context = CFxCommandContext::Of(document);
  CFxExpressionParser* parser = context ? context->GetParameterParser() : nullptr;
  if (parser && parser->IsHistoryDisabled())
    return;
  // A script's commands are recorded as typed ones are: PREVCMD and Enter's repeat name the
  // command last run, also while a script runs.
  const bool lispActive = context && context->HasLISPCommand();
  const bool idle = !context || context->IsIdle();

  OdEdCommand* command = token.GetCommand();
  if (command) {
    m_record = !((command->flags() & OdEdCommand::kNoHistory) || lispActive);
  } else if (token.IsLISP()) {
    m_record = !lispActive;
  } else {
    m_record = false;
    if (idle)
      m_inputs[kListGeneral].Add(stringItem(token.GetToken()));
  }
  if (!m_record)
    return;

  QString text = token.GetToken().toQString();
  while (text.endsWith(QLatin1Char(' ')))
    text.chop(1);
  while (text.endsWith(QLatin1Char('\n')))
    text.chop(1);
  if (command && !token.IsSetVarCommand() && !token.IsLISPRegisteredCommand()) {
    text = command->localName().qstr();
    if (text.startsWith(QLatin1Char('+')))
      text.remove(0, 1);
  }
  if (command && idle)
    m_commands.Add(CFxString(text));
  m_log.push_back(LogEntry{ CFxString(text), {} });
  while (m_log.size() > size_t(kMaxValues))
    m_log.pop_front();
  const OdResBufPtr value = stringItem(CFxString(text));
  m_inputs[kListGeneral].Add(value);
  if (m_current)
    m_inputs[*m_current].Add(value);
}

CFxString CFxCommandsHistoryImpl::AnswerText(const OdResBuf* value, CFxUnitsFormatter* formatter)
{
  return CFxString(CFxHistoryArg::AnswerText(value, formatter));
}

CFxString CFxCommandsHistoryImpl::LogText(CFxUnitsFormatter* formatter) const
{
  QString text;
  for (const LogEntry& entry : m_log) {
    text += entry.command.toQString();
    for (const OdResBufPtr& answer : entry.answers)
      text += QLatin1Char(' ') + AnswerText(answer.get(), formatter).toQString();
    text += QLatin1Char('\n');
  }
  return CFxString(text);
}

CFxString CFxCommandsHistoryImpl::GetLastCommand() const
{
  return m_commands.IsEmpty() ? CFxString() : m_commands.Newest();
}

std::optional<CFxCommandsHistoryImpl::InputKind> CFxCommandsHistoryImpl::ListOf(PromptKind kind)
{
  switch (kind) {
  case CFxInputContextReactor::kString: return kListString;
  case CFxInputContextReactor::kKeyword: return kListKeyword;
  case CFxInputContextReactor::kReal: return kListReal;
  case CFxInputContextReactor::kInteger: return kListInteger;
  case CFxInputContextReactor::kPoint:
  case CFxInputContextReactor::kCorner: return kListPoint;
  case CFxInputContextReactor::kDistance: return kListDistance;
  case CFxInputContextReactor::kAngle: return kListAngle;
  case CFxInputContextReactor::kOrientation: return kListOrientation;
  default: return std::nullopt;   // selections are not remembered
  }
}

void CFxCommandsHistoryImpl::beginPrompt(PromptKind kind, const QString& prompt)
{
  m_passwordPrompt = CFxPasswordPrompt::Asks(prompt);
  if (const auto list = ListOf(kind))
    m_current = *list;
}

void CFxCommandsHistoryImpl::promptAnswer(PromptKind kind, const OdResBuf* answer)
{
  const auto list = ListOf(kind);
  if (!m_record || !list || !answer)
    return;
  OdResBufPtr value = OdResBuf::newRb(answer->restype());
  value->copyFrom(answer);
  if (m_passwordPrompt)
    return;
  m_inputs[*list].Add(value);
  if (!m_log.empty() && m_log.back().answers.size() < size_t(kMaxValues))
    m_log.back().answers.push_back(value);
}

void CFxCommandsHistoryImpl::endPrompt(PromptKind, int)
{
  ResetBrowsing();
}

void CFxCommandsHistoryImpl::ResetBrowsing()
{
  m_current.reset();
  // Every prompt's end comes here: the lists are put back only after a step through one (or a
  // clearing) moved them from their ends.
  if (!std::exchange(m_browsed, false))
    return;
  m_commands.ResetPosition();
  for (auto& list : m_inputs)
    list.ResetPosition();
  m_lastPoint.SetVertexPoint(std::nullopt);
}

void CFxCommandsHistoryImpl::Clear()
{
  m_browsed = true;
  m_commands.Clear();
  for (auto& list : m_inputs)
    list.Clear();
  m_log.clear();
}

OdResBufPtr CFxCommandsHistoryImpl::StepKeyword(bool back)
{
  CFxHistoryList<OdResBufPtr>& list = m_inputs[kListKeyword];
  m_browsed = true;
  OdResBufPtr value;
  for (size_t guard = 0; guard <= list.Size() + 1; ++guard) {
    const bool found = back ? list.Previous(value) : list.Next(value);
    if (!found)
      return OdResBufPtr();
    CFxString local;
    if (AcceptKeyword(value->getString(), local))
      return stringItem(local);
    if (back && list.Position() == 0)
      return GetNextInput(true);
  }
  return OdResBufPtr();
}

OdResBufPtr CFxCommandsHistoryImpl::Step(bool back, bool showPoint)
{
  CFxDocument* document = GetDocument();
  if (!document || !document->GetFxDatabase())
    return OdResBufPtr();
  const InputKind kind = m_current.value_or(kListGeneral);
  if (kind == kListKeyword)
    return StepKeyword(back);
  OdResBufPtr value;
  CFxHistoryList<OdResBufPtr>& list = m_inputs[kind];
  m_browsed = true;
  if (!(back ? list.Previous(value) : list.Next(value)))
    value = OdResBufPtr();
  if (kind == kListPoint) {
    if (showPoint && !value.isNull() && value->restype() == OdResBuf::kRtPoint3d)
      m_lastPoint.SetVertexPoint(value->getPoint3d());
    else
      m_lastPoint.SetVertexPoint(std::nullopt);
  }
  return value;
}

OdResBufPtr CFxCommandsHistoryImpl::GetPreviousInput(bool showPoint)
{
  return Step(true, showPoint);
}

OdResBufPtr CFxCommandsHistoryImpl::GetNextInput(bool showPoint)
{
  return Step(false, showPoint);
}

std::vector<CFxString> CFxCommandsHistoryImpl::RecentInputTexts(int count, CFxUnitsFormatter* formatter) const
{
  std::vector<CFxString> texts;
  const CFxHistoryList<OdResBufPtr>& list = m_inputs[GetCurrentInputKind()];
  for (size_t i = list.Size(); i > 0 && int(texts.size()) < count; --i) {
    if (list.At(i - 1).isNull())
      continue;
    const CFxString text = AnswerText(list.At(i - 1).get(), formatter);
    if (!text.isEmpty() && std::find(texts.begin(), texts.end(), text) == texts.end())
      texts.push_back(text);
  }
  return texts;
}
