#pragma once
// CFxCommandsHistoryImpl: a document's command and input histories, a base class of the
// document. It keeps the local names of the commands started at the idle prompt (the last one
// is repeated by an empty Enter) and the typed input per kind of prompt, which the Up and Down
// keys of the command line recall. It is one of the document's input-context reactors: a
// prompt's begin event makes the list of its kind current, its end event records the answer.
//
// Every list keeps at most kMaxValues values (the oldest go first).
#include "CFxHistoryList.h"
#include "CFxString.h"
#include "CFxInputContextReactor.h"
#include "CFxLastPointTracker.h"
#include "OdResBuf.h"

#include <deque>
#include <optional>
#include <vector>

class CFxCommandToken;
class CFxUnitsFormatter;
class CFxDocument;

class CFxCommandsHistoryImpl : public CFxInputContextReactor
{
public:
  enum { kMaxValues = 1000 };
  // The input lists, one per kind of prompt, and the general list used at the idle prompt.
  enum InputKind { kListGeneral, kListPoint, kListAngle, kListDistance, kListOrientation, kListScaleFactor,
                   kListString, kListKeyword, kListInteger, kListColor, kListReal, kListCount };

  CFxCommandsHistoryImpl();
  ~CFxCommandsHistoryImpl() override;

  // The owning document (the document overrides it).
  virtual CFxDocument* GetDocument() { return nullptr; }
  // Whether the waiting prompt accepts a remembered keyword, and its local form. The document
  // asks its input engine; without one every keyword is accepted as it is.
  virtual bool AcceptKeyword(const CFxString& keyword, CFxString& local) const;

  // A command or LISP token that is about to run (or to be reported as unrecognised).
  void RecordToken(const CFxCommandToken& token);
  void CommandFinished(const CFxCommandToken&, const OdResBufPtr&) {}
  // The newest command name; empty when none.
  CFxString GetLastCommand() const;
  // Recalled input; null when there is nothing. showPoint: a recalled point is also shown as
  // the last point (GetRecalledPoint).
  OdResBufPtr GetPreviousInput(bool showPoint);
  OdResBufPtr GetNextInput(bool showPoint);
  void Clear();
  void ResetBrowsing();

  // The point recalled while a point prompt waits; none when not browsing points.
  const std::optional<OdGePoint3d>& GetRecalledPoint() const { return m_lastPoint.GetVertexPoint(); }
  // The tracker that shows it: one of the input engine's trackers while a drawing is bound.
  CFxLastPointTracker& GetLastPointTracker() { return m_lastPoint; }
  bool IsRecording() const { return m_record; }
  const CFxHistoryList<CFxString>& GetCommandList() const { return m_commands; }
  const CFxHistoryList<OdResBufPtr>& GetInputList(InputKind kind) const { return m_inputs[kind]; }
  // The list of the prompt that waits (the general list at the idle prompt).
  InputKind GetCurrentInputKind() const { return m_current.value_or(kListGeneral); }
  // The texts of the newest values of the current list, newest first, each once, at most count.
  std::vector<CFxString> RecentInputTexts(int count, CFxUnitsFormatter* formatter) const;

  // What was run in the document, oldest first: each recorded command or LISP expression with
  // the answers given to its prompts. Answers to prompts that ask for a password are never
  // kept. At most kMaxValues entries (the oldest go first).
  struct LogEntry
  {
    CFxString command;
    std::vector<OdResBufPtr> answers;
  };
  const std::deque<LogEntry>& GetLog() const { return m_log; }
  // The log as text, one line per entry: the command followed by its answers, in the units of
  // the formatter (none: plain numbers).
  CFxString LogText(CFxUnitsFormatter* formatter) const;
  // An answer as the user would type it: an angle (kept in radians) as angles are typed
  // (AUNITS), so that the text means the same value when sent again; anything else in the
  // formatter's units.
  static CFxString AnswerText(const OdResBuf* value, CFxUnitsFormatter* formatter);

  // Prompt events: a prompt's beginning makes the list of its kind current (selections leave
  // it as it is), its accepted answer is remembered while recording, its end resets browsing.
  void beginPrompt(PromptKind kind, const QString& prompt) override;
  void promptAnswer(PromptKind kind, const OdResBuf* answer) override;
  void endPrompt(PromptKind kind, int status) override;

private:
  static std::optional<InputKind> ListOf(PromptKind kind);
  OdResBufPtr Step(bool back, bool showPoint);
  OdResBufPtr StepKeyword(bool back);

  CFxHistoryList<CFxString> m_commands;
  CFxHistoryList<OdResBufPtr> m_inputs[kListCount];
  std::optional<InputKind> m_current;
  CFxLastPointTracker m_lastPoint;
  bool m_record = true;
  std::deque<LogEntry> m_log;
  bool m_passwordPrompt = false;
  bool m_browsed = false;   // a list's position or the recalled point moved since the last reset
};
