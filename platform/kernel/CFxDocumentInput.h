#pragma once
// CFxDocumentInput: the interactive input of one document: the prompts its commands ask,
// answered by the user in the document's view and command line, with the document's command
// input (a typed line's rest, a script) answering first. The document owns it. The program's
// input subsystem installs the maker at start-up; without one a document has none.
#include <functional>
#include <memory>

#include <QString>
#include <vector>
#include "OdDbObjectId.h"
#include "OdDbUserIO.h"

class CFxDocument;
class CFxInputContextReactor;
class CFxSelectionSet;
class CFxTracker;
class CFxUserIO;

class CFxDocumentInput
{
public:
  virtual ~CFxDocumentInput() = default;
  // The prompts of the document's commands.
  virtual OdDbUserIO* UserIO() = 0;
  // The same engine as the kernel's interface, and the pickfirst set; null when not kept.
  virtual CFxUserIO* FxUserIO() { return nullptr; }
  virtual CFxSelectionSet* MainSelectionSet() { return nullptr; }
  // Listeners told when the prompts begin and end and of their accepted answers (the
  // document's input history is one while a drawing is attached).
  virtual void AddInputContextReactor(CFxInputContextReactor* reactor) = 0;
  virtual void RemoveInputContextReactor(CFxInputContextReactor* reactor) = 0;
  // Whether the waiting prompt offers the keyword (a global name with its "_", or a local
  // name), with the name it shows for it; false when it offers no such keyword.
  virtual bool LocalKeyword(const QString& keyword, QString& local) const = 0;
  // Empties the pickfirst set (its grips go with it): the drawing leaves the layout in which
  // it was selected.
  virtual void ClearPickfirst() {}
  // The pickfirst set's entities in the order they were selected.
  virtual std::vector<OdDbObjectId> GetPickfirstIds() const { return {}; }
  // Makes the entities the pickfirst set (their grips follow; duplicates and null ids are
  // dropped): the result of PSELECT and of the quick select.
  virtual void SetPickfirst(const std::vector<OdDbObjectId>& ids) { (void)ids; }
  // Clears the state flag of the current prompt's input context: the drawing switched to
  // another layout, so what the context kept of the view it was in no longer holds.
  virtual void ResetCurrentInputContext() {}
  // The coordinate system or the snap orientation of the drawing changed: every open prompt's
  // input context forgets what it kept of the view.
  virtual void InvalidateFrames() {}
  // The document's drawing is detached: the grips and points of the old drawing go.
  virtual void ReleaseInputState() {}
  // The document leaves its idle state and returns to it (the current viewport changed).
  virtual void RestartQuiescentState() {}
  // A command or LISP expression starts at the idle document (false), or the document is idle
  // again after one (true): the input-context reactors hear EndQuiescentState or
  // BeginQuiescentState.
  virtual void FireQuiescentState(bool idle) { (void)idle; }
  // A command ran while another waits at a prompt: the waiting prompt's selection set (the
  // pickfirst set when no prompt selects) drops what its remove flags name, which the command
  // may have erased, locked or hidden.
  virtual void DropFromWaitingSelection() {}
  // Between entities of a regeneration of the document's view: true when the user asked for
  // it to stop (the main tracker's abort test).
  virtual bool CheckRegenAbort() { return false; }
  // Trackers drawn over the document's view while they are added (not owned); a tracker
  // added twice is kept once. RedrawTrackers has them follow the cursor and draw again (what
  // one shows changed without the cursor moving).
  virtual void AddTracker(CFxTracker* tracker) { (void)tracker; }
  virtual void RemoveTracker(CFxTracker* tracker) { (void)tracker; }
  virtual void RedrawTrackers() {}

  using Maker = std::function<std::unique_ptr<CFxDocumentInput>(CFxDocument* document)>;
  static void SetMaker(Maker maker);
  // The input of the document from the installed maker; null without one.
  static std::unique_ptr<CFxDocumentInput> Create(CFxDocument* document);
};
