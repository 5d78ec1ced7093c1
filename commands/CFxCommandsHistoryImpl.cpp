#include "CFxCommandsHistoryImpl.h"

#include "CFxCommandContext.h"
#include "CFxCommandToken.h"
#include "CFxDocument.h"
#include "CFxExpressionParser.h"
#include "CFxScriptEngine.h"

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
    : m_commands(kListLimit, [](const CFxString& a, const CFxString& b) { return a.compare(b) == 0; })
{
  for (auto& list : m_inputs)
    list = CFxHistoryList<OdResBufPtr>(kListLimit, sameResBuf);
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
  CFxCommandContext* context = document ? document->GetCommandContext() : nullptr;
  CFxExpressionParser* parser = context ? context->GetParameterParser() : nullptr;
  if (parser && parser->IsHistoryDisabled())
    return;
  CFxScriptEngine* script = document ? document->GetScriptEngine() : nullptr;
  const bool scriptRunning = script && script->IsRunning();
  const bool lispActive = context && context->HasLISPCommand();
  const bool idle = !context || context->IsIdle();

  OdEdCommand* command = token.GetCommand();
  if (command) {
    m_record = !((command->flags() & OdEdCommand::kNoHistory) || lispActive || scriptRunning);
  } else if (token.IsLISP()) {
    m_record = !(lispActive || scriptRunning);
  } else {
    m_record = false;
    if (idle)
      m_inputs[kGeneral].Add(stringItem(token.GetToken()));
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
  const OdResBufPtr value = stringItem(CFxString(text));
  m_inputs[kGeneral].Add(value);
  if (m_current)
    m_inputs[*m_current].Add(value);
}

CFxString CFxCommandsHistoryImpl::GetLastCommand() const
{
  return m_commands.IsEmpty() ? CFxString() : m_commands.Newest();
}

void CFxCommandsHistoryImpl::RecordAnswer(int status, InputKind kind, const OdResBufPtr& answer)
{
  if (m_record && status == 5100)
    m_inputs[kind].Add(answer);
  ResetBrowsing();
}

void CFxCommandsHistoryImpl::ResetBrowsing()
{
  m_commands.ResetPosition();
  for (auto& list : m_inputs)
    list.ResetPosition();
  m_recalledPoint.reset();
  m_current.reset();
}

void CFxCommandsHistoryImpl::Clear()
{
  m_commands.Clear();
  for (auto& list : m_inputs)
    list.Clear();
}

void CFxCommandsHistoryImpl::EndGetPoint(int status, CFxUserIO*, const OdGePoint3d& answer)
{
  RecordAnswer(status, kPoint, OdResBuf::newRb(OdResBuf::kRtPoint3d, answer));
}
void CFxCommandsHistoryImpl::EndGetCorner(int status, CFxUserIO*, const OdGePoint3d& answer)
{
  RecordAnswer(status, kPoint, OdResBuf::newRb(OdResBuf::kRtPoint3d, answer));
}
void CFxCommandsHistoryImpl::EndGetAngle(int status, CFxUserIO*, double answer)
{
  RecordAnswer(status, kAngle, OdResBuf::newRb(OdResBuf::kRtAngle, answer));
}
void CFxCommandsHistoryImpl::EndGetDistance(int status, CFxUserIO*, double answer)
{
  RecordAnswer(status, kDistance, OdResBuf::newRb(OdResBuf::kRtDouble, answer));
}
void CFxCommandsHistoryImpl::EndGetOrientation(int status, CFxUserIO*, double answer)
{
  RecordAnswer(status, kOrientation, OdResBuf::newRb(OdResBuf::kRtAngle, answer));
}
void CFxCommandsHistoryImpl::EndGetScaleFactor(int status, CFxUserIO*, double answer)
{
  RecordAnswer(status, kScaleFactor, OdResBuf::newRb(OdResBuf::kRtDouble, answer));
}
void CFxCommandsHistoryImpl::EndGetString(int status, CFxUserIO*, const CFxString& answer)
{
  RecordAnswer(status, kString, stringItem(answer));
}
void CFxCommandsHistoryImpl::EndGetKeyword(int status, CFxUserIO*, const CFxString& answer)
{
  RecordAnswer(status, kKeyword, stringItem(answer));
}
void CFxCommandsHistoryImpl::EndGetInteger(int status, CFxUserIO*, int answer)
{
  RecordAnswer(status, kInteger, OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(answer)));
}
void CFxCommandsHistoryImpl::EndGetColor(int status, CFxUserIO*, int answer)
{
  RecordAnswer(status, kColor, OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(answer)));
}
void CFxCommandsHistoryImpl::EndGetReal(int status, CFxUserIO*, double answer)
{
  RecordAnswer(status, kReal, OdResBuf::newRb(OdResBuf::kRtDouble, answer));
}

OdResBufPtr CFxCommandsHistoryImpl::StepKeyword(bool back)
{
  CFxHistoryList<OdResBufPtr>& list = m_inputs[kKeyword];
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
  const InputKind kind = m_current.value_or(kGeneral);
  if (kind == kKeyword)
    return StepKeyword(back);
  OdResBufPtr value;
  CFxHistoryList<OdResBufPtr>& list = m_inputs[kind];
  if (!(back ? list.Previous(value) : list.Next(value)))
    value = OdResBufPtr();
  if (kind == kPoint) {
    if (showPoint && !value.isNull() && value->restype() == OdResBuf::kRtPoint3d)
      m_recalledPoint = value->getPoint3d();
    else
      m_recalledPoint.reset();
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
