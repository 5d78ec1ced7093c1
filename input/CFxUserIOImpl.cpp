#include "CFxUserIOImpl.h"
#include "CFxUserCoordinates.h"

#include "CFxPromptInput.h"

#include "CFxActionRecorder.h"
#include "CFxCommandContext.h"
#include "CFxHtmlText.h"
#include "CFxCommandHistoryProvider.h"
#include "CFxHistoryArg.h"
#include "CFxHistoryCommand.h"
#include "CFxPasswordPrompt.h"
#include "CFxDocument.h"
#include "CFxEventFilter.h"
#include "CFxExpressionParser.h"
#include "CFxUtils.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include "CFxCustomEvent.h"
#include "CFxInputQueue.h"
#include "CFxModalEventLoop.h"
#include "CFxPromptFrameScope.h"
#include "CFxPromptText.h"
#include "CFxUserIOSite.h"
#include "OdError.h"

namespace {
QString Tr(const char* text)
{
  return QCoreApplication::translate("CFxUserIOImpl", text);
}

// While a text prompt waits, the document's parameter parser reads what arrives as text: the
// command line cuts a typed line by that parser's options and hands them on to it, so blanks
// belong to the answer when the prompt allows them, and "(north wall)" is the answer itself,
// not a LISP expression. What was queued for the prompt before it waited (the rest of a
// script's or a macro's line) was read as its sender wrote it: a script's LISP there still
// runs. The parser's white-space, LISP and macro-symbol options come back however the wait
// ends, unless the parser has left the document's input meanwhile.
class TextReading
{
public:
  TextReading(CFxUserIOSite& site, bool readsText, bool allowSpaces)
    : m_site(site), m_parser(readsText ? site.ParameterParser() : nullptr)
  {
    if (!m_parser)
      return;
    m_whiteSpace = m_parser->IsWhiteSpaceIgnored();
    m_lisp = m_parser->IsLISPIgnored();
    m_macroSymbols = m_parser->IsMacroSymbolsIgnored();
    m_parser->SetIgnoreWhiteSpace(allowSpaces);
    m_parser->SetIgnoreLISP(true);
  }
  ~TextReading()
  {
    if (!m_parser)
      return;
    for (CFxExpressionParser* p = m_site.ParameterParser(); p; p = p->GetNextParser())
      if (p == m_parser) {
        p->SetIgnoreWhiteSpace(m_whiteSpace);
        p->SetIgnoreLISP(m_lisp);
        p->SetIgnoreMacroSymbols(m_macroSymbols);
        return;
      }
  }
  TextReading(const TextReading&) = delete;
  TextReading& operator=(const TextReading&) = delete;

private:
  CFxUserIOSite& m_site;
  CFxExpressionParser* m_parser;
  bool m_whiteSpace = false, m_lisp = false, m_macroSymbols = false;
};
}  // namespace

CFxUserIOImpl::CFxUserIOImpl(CFxUserIOSite* site) : m_site(site)
{
  PushPromptFrame();  // the outermost frame, open for the engine's life
}

CFxUserIOImpl::~CFxUserIOImpl()
{
  m_frames.clear();
}

void CFxUserIOImpl::InvalidateOverlay()
{
  m_site->UpdateOverlay();
}

const CFxPickSource* CFxUserIOImpl::OsnapSource() const
{
  return m_site->PickSource();
}

double CFxUserIOImpl::OsnapAperture() const
{
  return m_site->Aperture() * m_site->WorldPerPixel();
}

int CFxUserIOImpl::TrackingModes() const
{
  return m_site->TrackingModes();
}

double CFxUserIOImpl::PolarAngleDegrees() const
{
  return m_site->PolarAngleDegrees();
}

// ---- Frames -------------------------------------------------------------------------------

void CFxUserIOImpl::PushPromptFrame()
{
  std::unique_ptr<CFxUserIOContext> frame = m_spareFrame ? std::move(m_spareFrame) : std::make_unique<CFxUserIOContext>();
  // A prompt works with the flags its caller set on the frame it was asked from, and tracks
  // from no point yet: those of the prompt around it are back when it ends.
  frame->osnapNodes.clear();
  const bool enclosed = !m_frames.empty();
  if (enclosed) {
    frame->initFlags = m_frames.back()->initFlags;
    m_frames.back()->inputPoint = GetPrimaryPoint();
  }
  const bool tracked = !OsnapPointNodes().empty();
  m_frames.push_back(std::move(frame));
  if (tracked)
    InvalidateOverlay();
  if (m_site && m_site->Database()) {
    // The running snaps of the drawing; an input modifier in progress keeps its own.
    if (m_activeModifiers.empty())
      SetCurrentOSMODE(m_site->OsnapMode());
    // The prompt starts from the input point of the prompt around it; the first frame from
    // the drawing's last point.
    SetPrimaryPoint(enclosed ? m_frames[m_frames.size() - 2]->inputPoint : m_site->LastPoint());
  }
}

void CFxUserIOImpl::PopPromptFrame()
{
  const OdGePoint3d primary = GetPrimaryPoint();
  m_resolver.SetKeywords(CFxKeywordArray());
  if (m_frames.size() <= 1)
    return;  // the outermost frame stays
  const bool tracked = !OsnapPointNodes().empty();
  std::unique_ptr<CFxUserIOContext> ended = std::move(m_frames.back());
  m_frames.pop_back();
  *ended = CFxUserIOContext();
  m_spareFrame = std::move(ended);
  if (tracked || !OsnapPointNodes().empty())
    InvalidateOverlay();
  if (m_frames.size() == 1) {
    m_frames.back()->initFlags = 0;
    // No prompt waits: no snap marker, nothing acquired, no tracking points.
    SetOsnapPoint(std::nullopt);
    ClearAcquired();
    ClearOtrackBasePoints();
    ClearTracking();
  }
  SetPrimaryPoint(primary);
  // A tracker of the prompt that ended may have hidden the cursor: the next prompt shows it.
  GetHitTestInfoImpl().ClearCursorDisableCount();
}

void CFxUserIOImpl::InvalidateFrames()
{
  for (const auto& frame : m_frames)
    frame->stateFlag = false;
}

void CFxUserIOImpl::ReleaseInputState()
{
  // A prompt still waiting for the drawing that goes (a command's, or one asked outside any
  // command, as a client's pick) ends with a cancel as soon as its loop runs again.
  CFxEventFilter::Instance().CancelLoops(m_site);
  // The grips and points belong to the drawing that goes.
  SetGripPoint(nullptr);
  GetGripPointsImpl().Clear();
  SetBasePoint(std::nullopt);
  InvalidateFrames();
  GetHitTestInfoImpl().SetSkipKeyboardInput(false);
}

const CFxSelectionSet* CFxUserIOImpl::ActiveSelectionSet() const
{
  for (auto it = m_frames.rbegin(); it != m_frames.rend(); ++it)
    if ((*it)->selectionSet)
      return (*it)->selectionSet;
  return nullptr;
}

// ---- Prompt state ---------------------------------------------------------------------------

void CFxUserIOImpl::SetKeywords(int initFlags, const CFxKeywordArray& keywords)
{
  GetCurrentFrame()->initFlags = initFlags;
  m_resolver.SetKeywords(keywords);
  m_prompt.clear();
  m_defaultKeyword.clear();
}

void CFxUserIOImpl::SetKeywordLists(int initFlags, const QStringList& globals, const QStringList& locals)
{
  GetCurrentFrame()->initFlags = initFlags;
  m_resolver.SetKeywords(globals, locals);
  m_prompt.clear();
  m_defaultKeyword.clear();
}

void CFxUserIOImpl::SetInitFlags(int initFlags)
{
  GetCurrentFrame()->initFlags = initFlags;
  m_resolver.SetKeywords(CFxKeywordArray());
  m_defaultKeyword.clear();
}

CFxParameterParser* CFxUserIOImpl::GetParameterParser()
{
  return m_site->ParameterParser();
}

bool CFxUserIOImpl::IsWhiteSpaceAccepted() const
{
  const CFxInputQueue* queue = m_site->InputQueue();
  return IsPending() && queue && queue->IsWhiteSpaceIgnored();
}

CFxUnitsFormatter CFxUserIOImpl::GetUnitsFormatter() const
{
  return CFxUnitsFormatter(m_site->UnitsSettings());
}

// ---- Output ---------------------------------------------------------------------------------

void CFxUserIOImpl::WriteText(const QString& html) const
{
  m_site->WriteToCommandWindow(html);
}

void CFxUserIOImpl::Refuse(const QString& message) const
{
  CFxInputQueue* queue = m_site->InputQueue();
  if (!queue || !queue->IsSystemOutputSuppressed())
    WriteText(message.toHtmlEscaped());
}

void CFxUserIOImpl::RepeatPromptAfterTypedLine() const
{
  const CFxInputQueue* queue = m_site->InputQueue();
  if (queue && queue->IsAfterTypedLine() && !queue->IsSystemOutputSuppressed() && !queue->IsUserInput()
      && !m_prompt.isEmpty())
    WriteText(m_prompt);
}

void CFxUserIOImpl::EchoAnswer(const CFxInputAnswer& answer) const
{
  CFxInputQueue* queue = m_site->InputQueue();
  if (queue && (queue->IsSystemOutputSuppressed() || queue->IsUserInput()))
    return;
  // A question without text is a command's silent argument (as "_.DOCINIT" reads its chain):
  // its answer is not shown either.
  if (m_prompt.isEmpty())
    return;
  if (answer.type == CFxInputAnswer::kCancel)
    WriteText(CFxUtils::quoteString(QCoreApplication::translate("CFxMainTracker", "Cancel"), true));
  else if (answer.type == CFxInputAnswer::kError)
    WriteText(CFxUtils::quoteString(QCoreApplication::translate("CFxMainTracker", "Error"), true));
  else {
    // A program's world point (a grip's, a pick's) shows as its coordinates in the user's
    // system, written as the drawing's units write them (LUNITS, LUPREC).
    QString shown = answer.ToText();
    if (shown.startsWith(CFxUserCoordinates::kWorldPointMarker)) {
      const CFxUnitsFormatter formatter = GetUnitsFormatter();
      OdGePoint3d world, ucs;
      QString written;
      if (formatter.StringToPoint(shown, nullptr, OdGePoint3d::kOrigin, world) == 5100) {
        formatter.PointToUCS(world, ucs);  // axes that make no system leave the point as it is
        if (formatter.PointToString(written, ucs) != 5100)
          written.clear();
      }
      if (!written.isEmpty())
        shown = written;
      else
        shown.remove(0, 1);
    }
    WriteText(CFxHtmlText::Escaped(shown));
  }
}

QString CFxUserIOImpl::Trimmed(const QString& text, bool keepBlanks)
{
  QString t = text;
  if (!keepBlanks)
    while (t.endsWith(QLatin1Char(' ')))
      t.chop(1);
  while (t.endsWith(QLatin1Char('\n')) || t.endsWith(QLatin1Char('\r')))
    t.chop(1);
  return t;
}

// ---- Waiting --------------------------------------------------------------------------------

void CFxUserIOImpl::PostInput(const QString& text)
{
  if (CFxInputQueue* queue = m_site->InputQueue()) {
    queue->Append(text);
    CFxCustomEvent resume(m_site->Document(), CFxCustomEvent::kResumeInput, 0);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &resume);
  }
}

CFxInputAnswer CFxUserIOImpl::AnswerFromToken(const QString& token)
{
  const CFxInputQueue* queue = m_site->InputQueue();
  m_typedLineOpen = queue && queue->IsUserInput();
  if (token.size() == 1 && token.front() == CFxInputQueue::kCancel)  // compared without a string made
    return CFxInputAnswer::Status(CFxInputAnswer::kCancel);
  // Entities handed to a selection prompt as objects (by a program or a replayed macro) go
  // into the set it builds, as picks would, and the prompt asks again; other prompts refuse
  // them as any text they cannot read.
  std::vector<OdDbObjectId> ids;
  CFxUserIOContext* frame = GetCurrentFrame();
  if (frame && frame->selecting && frame->selectionSet
      && CFxPromptInput::EntitiesOf(token, m_database ? m_database : m_site->Database(), ids)) {
    ReportSelection(*frame->selectionSet, frame->selectionSet->SelectIds(ids));
    return CFxInputAnswer();
  }
  return CFxInputAnswer::Text(token);
}

CFxInputAnswer CFxUserIOImpl::GatherAnswer(const Pass& pass)
{
  m_lastInput.clear();
  CFxInputQueue* queue = m_site->InputQueue();
  const bool whiteSpace = queue ? queue->IsWhiteSpaceIgnored() : false;
  SetPending(true);
  if (queue)
    queue->SetIgnoreWhiteSpace(pass.ignoreWhiteSpace);
  CFxInputAnswer answer;
  // A pause that this prompt met holds the program's further input until the prompt ends (a
  // transparent command's prompt inside it leaves the hold alone).
  const bool held = queue && queue->IsHolding();
  const auto restore = qScopeGuard([this, queue, whiteSpace, held, &answer] {
    SetPending(false);
    if (queue) {
      queue->SetIgnoreWhiteSpace(whiteSpace);
      if (!held)
        queue->EndHold(answer.type != CFxInputAnswer::kCancel && answer.type != CFxInputAnswer::kError
                       && answer.type != CFxInputAnswer::kNone);
    }
  });
  m_lastAnswerQueued = false;
  while (answer.type == CFxInputAnswer::kNone) {
    if (TakeQueuedAnswer(answer)) {
      m_lastAnswerQueued = true;
      continue;
    }
    if (m_site->IsScriptRunning()) {
      // The question the script leaves unanswered is shown with the cancel that ends it.
      const CFxInputQueue* shown = m_site->InputQueue();
      if (!m_prompt.isEmpty() && (!shown || (!shown->IsSystemOutputSuppressed() && !shown->IsUserInput())))
        WriteText(m_prompt);
      answer = CFxInputAnswer::Status(CFxInputAnswer::kCancel);
      break;
    }
    answer = WaitForInput(pass);
  }
  RecordAnswer(answer);
  return answer;
}

void CFxUserIOImpl::RecordAnswer(const CFxInputAnswer& answer) const
{
  // The program's command history keeps what was given to each prompt of the command that
  // runs, except a password.
  CFxCommandHistoryProvider* provider = GetFxCommandHistoryProvider();
  CFxHistoryCommand* record = provider ? provider->GetCurrentHistoryCommand() : nullptr;
  if (!record || CFxPasswordPrompt::Asks(m_prompt))
    return;
  const OdResBufPtr value = answer.ToResBuf();
  record->AddItem(CFxHistoryArg::Create(value.get()));
}

bool CFxUserIOImpl::TakeQueuedAnswer(CFxInputAnswer& answer)
{
  CFxInputQueue* queue = m_site->InputQueue();
  QString token;
  // A transparent command met on the way to the answer asks its own questions through this
  // object: this question is still the one answered, and asked again when it waits.
  const QString prompt = m_prompt;
  const bool taken = queue && queue->TakeToken(token);
  m_prompt = prompt;
  if (!taken)
    return false;
  answer = AnswerFromToken(token);
  // A script's answer shows with its question.
  if (!queue->IsSystemOutputSuppressed() && !queue->IsUserInput() && !m_prompt.isEmpty())
    WriteText(m_prompt);
  return true;
}

void CFxUserIOImpl::GetRawInput(bool acceptPress, bool allowSpaces, CFxTracker* tracker, OdResBufPtr& answer,
                                const std::vector<CFxTracker*>* trackers)
{
  CFxPromptFrameScope frame(*this);
  answer.release();
  m_prompt.clear();
  Pass pass;
  pass.acceptPress = acceptPress;
  pass.ignoreWhiteSpace = allowSpaces;
  pass.AddTrackers(tracker, trackers);
  const CFxInputAnswer a = GatherAnswer(pass);
  switch (a.type) {
    case CFxInputAnswer::kPoint:
      answer = OdResBuf::newRb(OdResBuf::kRtPoint3d, a.point);
      break;
    case CFxInputAnswer::kReal:
    case CFxInputAnswer::kAngle:
      answer = OdResBuf::newRb(a.type, a.real);
      break;
    case CFxInputAnswer::kShort:
      answer = OdResBuf::newRb(a.type, OdInt16(a.integer));
      break;
    case CFxInputAnswer::kLong:
      answer = OdResBuf::newRb(a.type, OdInt32(a.integer));
      break;
    case CFxInputAnswer::kText:
    case CFxInputAnswer::kKeyword:
      answer = OdResBuf::newRb(a.type, OdString(a.text));
      break;
    default:
      answer = OdResBuf::newRb(a.type);
      break;
  }
}

CFxInputAnswer CFxUserIOImpl::WaitForInput(const Pass& pass)
{
  if (m_site->IsExiting())
    return CFxInputAnswer::Status(CFxInputAnswer::kCancel);
  if (!m_prompt.isEmpty())
    WriteText(m_prompt);
  else if (m_typedLineOpen)
    WriteText(QStringLiteral("\n"));  // a question without text still starts a new input line
  m_typedLineOpen = false;
  PushPromptTrackers(pass.trackers);
  // The trackers start from the cursor: the drawing point under it where the view's last mouse
  // event left it.
  OdGePoint3d underCursor;
  if (m_site->ViewWidget() && m_site->PixelToWorld(GetHitTestInfo().GetScreenPoint(), underCursor))
    SetPrimaryPoint(underCursor);
  // The trackers hear that input begins, and that it ends however the wait ends.
  TellTrackers(EVENT_INPUT_BEGINS);
  m_site->BeginWait();
  const auto pop = qScopeGuard([this] {
    m_site->EndWait();
    TellTrackers(EVENT_INPUT_ENDS);
    PopPromptTrackers();
  });
  const TextReading reading(*m_site, pass.readsText, pass.ignoreWhiteSpace);
  CFxModalEventLoop loop(m_site, this, pass.acceptPress, pass.acceptRelease);
  const CFxInputAnswer answer = loop.Run();
  CFxDocument* document = m_site->Document();
  // The user's cancel also ends a menu macro's repetition ("*"): the command it repeats may
  // take the cancel as its normal end, and would otherwise start again at once.
  if (answer.type == CFxInputAnswer::kCancel)
    if (CFxCommandContext* context = CFxCommandContext::Of(document))
      context->SetRepeatFlag(0);
  // A prompt of a playing macro cancelled by the user stops the playback; while recording, the
  // recorder learns what kind of answer the prompt took.
  if (document)
    if (CFxActionRecorder* recorder = document->GetActionRecorder()) {
      if (recorder->IsPlaying()) {
        if (answer.type == CFxInputAnswer::kCancel)
          recorder->CancelPlayback();
      } else if (recorder->IsRecording()) {
        recorder->SetLastResultType(answer.type);
      }
    }
  return answer;
}

void CFxUserIOImpl::TellTrackers(int eventType)
{
  CFxCustomEvent event(m_site->Document(), eventType, 0);
  InitializeHitTestInfo(event);
  UpdateTrackers(event);
}

void CFxUserIOImpl::PushPromptTrackers(const std::vector<CFxTracker*>& trackers)
{
  // Only the innermost wait's trackers draw.
  if (!m_trackerStack.empty())
    for (CFxTracker* t : m_trackerStack.back())
      RemoveTracker(t);
  m_trackerStack.push_back(trackers);
  for (CFxTracker* t : trackers)
    AddTracker(t);
}

void CFxUserIOImpl::PopPromptTrackers()
{
  if (m_trackerStack.empty())
    return;
  for (CFxTracker* t : m_trackerStack.back())
    RemoveTracker(t);
  m_trackerStack.pop_back();
  if (!m_trackerStack.empty())
    for (CFxTracker* t : m_trackerStack.back())
      AddTracker(t);
}

// ---- Keywords -------------------------------------------------------------------------------

CFxInputAnswer CFxUserIOImpl::ProcessInputModifier(const QString& text, CFxTracker* tracker,
                                                   const std::vector<CFxTracker*>* trackers, bool allowModifiers)
{
  QString answer = text;
  // Most answers are points or numbers, which cannot name a modifier.
  if (allowModifiers && CFxGetPointModifier::MayBeModifier(answer)) {
    // The nested questions draw the caller's extra trackers, but not a point filter's own.
    std::vector<CFxTracker*> nested;
    if (trackers)
      for (CFxTracker* t : *trackers)
        if (t && t->Name().compare(QLatin1String("CFxFilterTracker"), Qt::CaseInsensitive) != 0)
          nested.push_back(t);
    QString bare = answer;
    bare.remove(QLatin1Char('_'));
    const CFxKeywordsResolver& modifiers = CFxGetPointModifier::ModifierResolver(int(bare.size()));
    QString global;
    std::vector<int> indices;
    modifiers.FindKeyword(answer, global, indices);
    if (indices.size() == 1) {
      CFxGetPointModifier modifier(*this, tracker, &nested);
      OdGePoint3d point(0, 0, 0);
      const QString name = global.section(QLatin1Char(','), 0, 0);
      int status = -5001;
      int mode = 0;
      if (CFxGetPointModifier::IsOsnapKeyword(name, mode))
        status = modifier.GetOsnapOverridePoint(name, point);
      else if (const int mask = CFxGetPointModifier::FilterMaskOf(name))
        status = modifier.GetFilteredPoint(mask, point);
      else if (name.compare(QLatin1String("_FROm"), Qt::CaseInsensitive) == 0)
        status = modifier.GetFromPoint(point);
      else if (name.compare(QLatin1String("_MTP"), Qt::CaseInsensitive) == 0
               || name.compare(QLatin1String("_M2P"), Qt::CaseInsensitive) == 0)
        status = modifier.GetMidPoint(point);
      else if (name.compare(QLatin1String("_TRAcking"), Qt::CaseInsensitive) == 0
               || name.compare(QLatin1String("_TK"), Qt::CaseInsensitive) == 0)
        status = modifier.Track(point);
      else if (name.compare(QLatin1String("_TT"), Qt::CaseInsensitive) == 0)
        status = modifier.AddTemporaryTrackingPoint(point);
      if (status == 5100)
        return CFxInputAnswer::Point(point);
      if (status != -5005)
        return CFxInputAnswer::Status(status);
      // An answer of the outer prompt given at the modifier's question: the outer keywords
      // (given back by now) judge it.
      answer = m_lastInput;
    }
  }
  return MatchKeywords(answer);
}

CFxInputAnswer CFxUserIOImpl::MatchKeywords(const QString& text)
{
  if (m_resolver.GetKeywords().isEmpty())   // a question without keywords takes the text
    return CFxInputAnswer::Text(text);
  QString global;
  std::vector<int> indices;
  m_resolver.FindKeyword(text, global, indices);
  if (indices.size() == 1) {
    m_lastInput = global;
    return CFxInputAnswer::Keyword(global);
  }
  if (indices.size() > 1) {
    QString chosen;
    const int status = ResolveKeyword(indices, chosen);
    if (status == -5005) {
      m_lastInput = chosen;
      return CFxInputAnswer::Keyword(chosen);
    }
    return CFxInputAnswer::Status(status);
  }
  return CFxInputAnswer::Text(text);
}

int CFxUserIOImpl::ResolveKeyword(const std::vector<int>& candidates, QString& chosen)
{
  if (candidates.empty())
    throw OdError(eInvalidIndex);
  CFxKeywordsResolver own;
  own.SetKeywords(m_resolver.GetKeywords(), m_resolver.GetKeywordsLocal());
  const QString ambiguous = Tr("\nAmbiguous response, please clarify...");
  const QString invalid = Tr("\nInvalid option keyword.");
  Refuse(ambiguous);
  QStringList names;
  for (int i : candidates)
    names << CFxKeywordsResolver::DisplayName(own.GetKeywordsLocal()[i]);
  const QString saved = m_prompt;
  const auto restore = qScopeGuard([this, saved] { m_prompt = saved; });
  m_prompt = QLatin1Char('\n') + names.join(QLatin1Char(' ') + Tr("or") + QLatin1Char(' ')).toHtmlEscaped()
             + QStringLiteral("? ");
  for (;;) {
    const CFxInputAnswer a = GatherAnswer(Pass());
    if (a.type == CFxInputAnswer::kCancel || a.type == CFxInputAnswer::kError) {
      EchoAnswer(a);
      return a.type;
    }
    if (a.type != CFxInputAnswer::kText)
      continue;  // a click is no clarification
    EchoAnswer(a);
    m_lastInput = Trimmed(a.text);
    if (m_lastInput.isEmpty()) {
      Refuse(invalid);
      continue;
    }
    QString global;
    std::vector<int> indices;
    own.FindKeyword(m_lastInput, global, indices);
    if (indices.size() == 1) {
      chosen = global;
      return -5005;
    }
    if (indices.empty())
      return -5001;
    Refuse(ambiguous);
  }
}

// ---- Checks ---------------------------------------------------------------------------------

QString CFxUserIOImpl::GetInvalidValueMessage(int kind) const
{
  const int flags = GetInitFlags();
  const bool nonZero = flags & 0x02, nonNegative = flags & 0x04;
  if (kind >= 0 && kind <= 2) {
    if (nonZero && nonNegative)
      return Tr("\nValue must be positive and nonzero.");
    if (nonZero)
      return Tr("\nValue must be nonzero.");
    if (nonNegative)
      return Tr("\nValue must be positive.");
  } else if ((kind == 3 || kind == 4) && nonZero) {
    return Tr("\nValue must be nonzero.");
  } else if (kind == 5 || kind == 6) {
    QRectF limits;
    if (m_site->LimitsChecked(limits))
      return Tr("\nOutside drawing boundaries") + QLatin1Char('\n');
  }
  return QStringLiteral("\nERROR!");
}

bool CFxUserIOImpl::IsPointWithinLimits(const OdGePoint3d& p) const
{
  QRectF limits;
  if (!m_site->LimitsChecked(limits) || (GetInitFlags() & 0x08))
    return true;
  return p.x >= limits.left() && p.x <= limits.right() && p.y >= limits.top() && p.y <= limits.bottom();
}

// ---- Prompt texts ---------------------------------------------------------------------------

#define VX_PROMPT_TEXT CFxPromptText(m_resolver, m_defaultKeyword, GetUnitsFormatter())

QString CFxUserIOImpl::FormatPrompt(const QString& prompt) const { return VX_PROMPT_TEXT.Prompt(prompt); }
QString CFxUserIOImpl::FormatPromptWithNote(const QString& prompt, const QString& note) const
{
  return VX_PROMPT_TEXT.PromptWithNote(prompt, note);
}
QString CFxUserIOImpl::FormatPointPrompt(const QString& prompt, const OdGePoint3d* def) const
{
  return VX_PROMPT_TEXT.PointPrompt(prompt, def);
}
QString CFxUserIOImpl::FormatPoint2dPrompt(const QString& prompt, const OdGePoint2d* def) const
{
  return VX_PROMPT_TEXT.Point2dPrompt(prompt, def);
}
QString CFxUserIOImpl::FormatStringPromptWithNote(const QString& prompt, const QString* def, const QString& note) const
{
  return VX_PROMPT_TEXT.StringPromptWithNote(prompt, def, note);
}
QString CFxUserIOImpl::FormatIntegerPromptWithNote(const QString& prompt, const int* def, const QString& note) const
{
  return VX_PROMPT_TEXT.IntegerPromptWithNote(prompt, def, note);
}
QString CFxUserIOImpl::FormatStringPrompt(const QString& prompt, const QString* def) const
{
  return VX_PROMPT_TEXT.StringPrompt(prompt, def);
}
QString CFxUserIOImpl::FormatDistancePrompt(const QString& prompt, const double* def) const
{
  return VX_PROMPT_TEXT.DistancePrompt(prompt, def);
}
QString CFxUserIOImpl::FormatRealPrompt(const QString& prompt, const double* def) const
{
  return VX_PROMPT_TEXT.RealPrompt(prompt, def);
}
QString CFxUserIOImpl::FormatAnglePrompt(const QString& prompt, const double* def) const
{
  return VX_PROMPT_TEXT.AnglePrompt(prompt, def);
}
QString CFxUserIOImpl::FormatIntegerPrompt(const QString& prompt, const int* def) const
{
  return VX_PROMPT_TEXT.IntegerPrompt(prompt, def);
}
QString CFxUserIOImpl::FormatKeywordPrompt(const QString* def, const QString* prompt) const
{
  return VX_PROMPT_TEXT.KeywordPrompt(def, prompt);
}
QString CFxUserIOImpl::FormatConfirmPrompt(const QString& message, const QString* def) const
{
  return VX_PROMPT_TEXT.ConfirmPrompt(message, def);
}
#undef VX_PROMPT_TEXT
