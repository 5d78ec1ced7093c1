#pragma once
// CFxModalEventLoop: the nested event loop in which a prompt waits. The application goes on
// serving windows and the command line; a left click in the document's view (when the prompt
// takes points) or an answer in the document's input queue ends the loop. In tracker mode a
// note tracker edits a note in place: the keys typed go to it, and its answer ends the loop
// (a click in the view still answers with a point). Anything thrown
// while the loop serves an event is kept and thrown again by Run, after the loop has ended, so
// it never crosses Qt's own frames. A prompt of a command that runs detached on a fiber of its
// own (CFxCommandFiber::Detach) waits without running the loop: the fiber is parked while the
// application's own loop serves the same events, and taken up again once the answer is there.
#include <QEventLoop>
#include <exception>
#include "CFxCommandFiber.h"
#include "CFxInputAnswer.h"

class CFxNoteEditorTracker;
class CFxUserIOImpl;
class CFxUserIOSite;

class CFxModalEventLoop : public QEventLoop
{
public:
  CFxModalEventLoop(CFxUserIOSite* document, CFxUserIOImpl* engine, bool acceptPress, bool acceptRelease);
  ~CFxModalEventLoop() override;
  CFxUserIOSite* Document() const { return m_document; }
  // Tracker mode: the note tracker takes the keys (null: normal mode).
  void SetNoteTracker(CFxNoteEditorTracker* tracker) { m_noteTracker = tracker; }
  CFxNoteEditorTracker* NoteTracker() const { return m_noteTracker; }
  // Runs the loop until an answer arrives; rethrows what an event handler threw.
  CFxInputAnswer Run();
  // Called by the application's filter with the document's events.
  bool Filter(QObject* watched, QEvent* event);
  // Ends the wait with a cancel (its drawing goes): Run returns once control is back in this
  // loop. Nothing happens when the loop has its answer already.
  void Cancel();

private:
  void Finish(const CFxInputAnswer& answer);
  bool HandleEvent(QObject* watched, QEvent* event);
  CFxUserIOSite* m_document;
  CFxUserIOImpl* m_engine;
  bool m_acceptPress;
  bool m_acceptRelease;
  CFxNoteEditorTracker* m_noteTracker = nullptr;
  bool m_done = false;
  bool m_taking = false;   // a token is being taken from the input queue
  CFxInputAnswer m_answer;
  std::exception_ptr m_error;
  CFxCommandFiber::Run* m_parked = nullptr;   // the run parked while the prompt waits
};
