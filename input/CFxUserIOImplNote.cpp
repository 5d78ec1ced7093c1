// The input engine's in-place editing of a note: a wait in which a note tracker takes the keys.
#include <QCoreApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QWidget>
#include "CFxCustomEventType.h"
#include "CFxModalEventLoop.h"
#include "CFxNoteEditorTracker.h"
#include "NOTE_EDITOR_COMMAND_SETTINGS_CLS.h"
#include "CFxPromptFrameScope.h"
#include "CFxUserIOImpl.h"
#include "CFxUserIOSite.h"
#include "NOTE_EDITOR_COMMAND_SETTINGS_CLS.h"
#include "OdGePlane.h"

CFxInputAnswer CFxUserIOImpl::WaitForTrackerInput(bool acceptPress, bool acceptRelease, CFxNoteEditorTracker* tracker,
                                                  std::vector<CFxTracker*>* extraTrackers)
{
  if (m_site->IsExiting())
    return CFxInputAnswer::Status(CFxInputAnswer::kCancel);
  PushPromptTrackers(extraTrackers ? *extraTrackers : std::vector<CFxTracker*>());
  // The trackers hear that input begins, and that it ends however the wait ends.
  TellTrackers(EVENT_INPUT_BEGINS);
  m_site->BeginWait();
  // The view's cursor is given back as it was before the wait, as the editor may change it.
  QPointer<QWidget> view = m_site->ViewWidget();
  const QCursor cursor = view ? view->cursor() : QCursor();
  const auto restore = qScopeGuard([this, view, cursor] {
    if (view)
      view->setCursor(cursor);
    m_site->EndWait();
    TellTrackers(EVENT_INPUT_ENDS);
    PopPromptTrackers();
  });
  CFxModalEventLoop loop(m_site, this, acceptPress, acceptRelease);
  loop.SetNoteTracker(tracker);
  // Keyboard shortcuts pressed meanwhile hand their key to the editor.
  const CFxDocument* document = m_site->Document();
  CFxNoteEditorTracker* outer = tracker ? NOTE_EDITOR_COMMAND_SETTINGS_CLS::SetEditorTrackerObject(document, tracker)
                                        : nullptr;
  const auto unregister = qScopeGuard([document, tracker, outer] {
    if (tracker)
      NOTE_EDITOR_COMMAND_SETTINGS_CLS::SetEditorTrackerObject(document, outer);
  });
  return loop.Run();
}

int CFxUserIOImpl::EditNote(OdDbEntityPtr& entity, int mode, int option, std::vector<CFxTracker*>* extraTrackers,
                            bool flag)
{
  CFxPromptFrameScope frame(*this);
  // Without a drawing nothing can be edited: an error, never an edit reported as done.
  if (!m_site->Document() || !m_site->Database())
    return -5001;
  // The stand-in's views look at the drawing from above: notes are edited in the XY plane.
  CFxNoteEditorTracker tracker(entity, mode, OdGePlane::kXYPlane, flag, option);
  if (!tracker.IsEditable()) {
    Refuse(QCoreApplication::translate("CFxUserIOImpl", "\nOnly a single-line text can be edited in place."));
    return -5001;
  }
  // While it runs, the function keys other than F2 leave the drawing alone.
  CFxDocument* document = m_site->Document();
  NOTE_EDITOR_COMMAND_SETTINGS_CLS::SetEditorTrackerObject(document, &tracker);
  const auto unregister = qScopeGuard([document] { NOTE_EDITOR_COMMAND_SETTINGS_CLS::SetEditorTrackerObject(document, nullptr); });
  std::vector<CFxTracker*> own;
  std::vector<CFxTracker*>& trackers = extraTrackers ? *extraTrackers : own;
  for (;;) {
    m_lastInput.clear();
    SetPending(true);
    trackers.push_back(&tracker);
    CFxInputAnswer answer;
    {
      // The caller's list and the pending flag are given back on every way out of the wait.
      const auto restore = qScopeGuard([&trackers, &tracker, this] {
        const auto it = std::find(trackers.rbegin(), trackers.rend(), &tracker);
        if (it != trackers.rend())
          trackers.erase(std::next(it).base());
        SetPending(false);
      });
      answer = WaitForTrackerInput(true, true, &tracker, &trackers);
    }
    switch (answer.type) {
      case 5100:
        return 5100;
      case CFxInputAnswer::kPoint:
        return 5000;  // a click in the drawing ends the editing; the note stays as it was
      case CFxInputAnswer::kCancel:
      case CFxInputAnswer::kError:
        EchoAnswer(answer);
        return answer.type;
      default:
        break;  // anything else (text queued for the document) is no answer here
    }
  }
}
