#include "CFxModalEventLoop.h"

#include "CFxCursor.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QWidget>
#include "CFxCustomEvent.h"
#include "CFxEventFilter.h"
#include "CFxInputQueue.h"
#include "CFxNoteEditorTracker.h"
#include "CFxUserIOImpl.h"
#include "CFxUserIOSite.h"

CFxModalEventLoop::CFxModalEventLoop(CFxUserIOSite* document, CFxUserIOImpl* engine, bool acceptPress,
                                     bool acceptRelease)
  : m_document(document), m_engine(engine), m_acceptPress(acceptPress), m_acceptRelease(acceptRelease)
{
  CFxEventFilter::Instance().Register(this);
}

CFxModalEventLoop::~CFxModalEventLoop()
{
  CFxEventFilter::Instance().Unregister(this);
}

CFxInputAnswer CFxModalEventLoop::Run()
{
  // An answer already queued (typed before the wait began) is taken without waiting.
  if (CFxInputQueue* queue = m_document->InputQueue(); queue && queue->HasToken()) {
    CFxCustomEvent resume(m_document->Document(), CFxCustomEvent::kResumeInput, 0);
    Filter(nullptr, &resume);
  }
  if (!m_done) {
    if (CFxCommandFiber::Run* run = CFxCommandFiber::ParkableRun()) {
      m_parked = run;
      CFxCommandFiber::Park(run);
      m_parked = nullptr;
    } else {
      exec();
    }
  }
  if (m_error)
    std::rethrow_exception(m_error);
  return m_answer;
}

void CFxModalEventLoop::Finish(const CFxInputAnswer& answer)
{
  m_answer = answer;
  m_done = true;
  if (m_parked)
    CFxCommandFiber::Wake(m_parked);
  else
    exit(0);
}

void CFxModalEventLoop::Cancel()
{
  if (!m_done)
    Finish(CFxInputAnswer::Status(CFxInputAnswer::kCancel));
}

bool CFxModalEventLoop::Filter(QObject* watched, QEvent* event)
{
  if (m_done)
    return false;
  try {
    return HandleEvent(watched, event);
  } catch (...) {
    // Kept for Run; the prompt ends with an error.
    m_error = std::current_exception();
    Finish(CFxInputAnswer::Status(CFxInputAnswer::kError));
    return false;
  }
}

bool CFxModalEventLoop::HandleEvent(QObject* watched, QEvent* event)
{
  QWidget* view = m_document->ViewWidget();
  switch (int(event->type())) {
    case QEvent::MouseMove: {
      if (watched != view)
        return false;
      m_engine->InitializeHitTestInfo(*event, m_document->Document());
      OdGePoint3d p;
      if (m_document->PixelToWorld(static_cast<QMouseEvent*>(event)->position().toPoint(), p))
        m_engine->UpdateTrackers(m_engine->InputPoint(p, m_document->Database()));
      return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const bool press = event->type() == QEvent::MouseButtonPress;
      if (watched != view || mouse->button() != Qt::LeftButton)
        return false;
      // On a touch screen the finger's landing is not yet the point: a prompt that takes
      // presses takes the lift instead.
      const bool touch = m_document->TouchScreenMode();
      if (press ? (touch || !m_acceptPress) : !((touch && m_acceptPress) || m_acceptRelease))
        return false;
      OdGePoint3d p;
      if (!m_document->PixelToWorld(mouse->position().toPoint(), p))
        return false;
      m_engine->InitializeHitTestInfo(*event, m_document->Document());
      m_engine->UpdateTrackers(m_engine->InputPoint(p, m_document->Database()));
      Finish(CFxInputAnswer::Point(CFxCursor::GetFinalPoint(m_engine)));
      return false;  // the view sees the click as well
    }
    case QEvent::KeyPress: {
      // Only the note tracker takes keys here; the filter hands them over in tracker mode.
      if (!m_noteTracker)
        return false;
      const int answer = m_noteTracker->HandleKey(*static_cast<QKeyEvent*>(event));
      m_document->UpdateOverlay();
      if (answer != CFxInputAnswer::kNone)
        Finish(CFxInputAnswer::Status(answer));
      return true;  // the keys edit the note and nothing else
    }
    case CFxCustomEvent::kResumeInput: {
      // Taking a token may run a transparent command or a LISP expression that queues more
      // input for this prompt (a command call feeding the command that waits here) and wakes
      // the loop again: the take in progress answers from that input, a nested take would
      // answer first and be overwritten.
      if (m_taking)
        return false;
      CFxInputQueue* queue = m_document->InputQueue();
      QString token;
      bool taken = false;
      {
        m_taking = true;
        const auto done = qScopeGuard([this] { m_taking = false; });
        taken = queue && queue->TakeToken(token);
      }
      if (taken) {
        m_engine->RepeatPromptAfterTypedLine();
        Finish(m_engine->AnswerFromToken(token));
      }
      return false;
    }
    default:
      return false;
  }
}
