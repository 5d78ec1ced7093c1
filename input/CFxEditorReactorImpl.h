#pragma once
// CFxEditorReactorImpl: the program's editor reactor, attached to the editor (and to the command
// stack) from start-up to shutdown. When the variable LANGUAGE has changed it installs the
// translations of the language it names. Every command that starts in a document opens an undo
// group of the document's drawing labelled with the command's name, unless it opens its own
// (the engine's no-undo marker) or runs inside another command of that document (transparent),
// so that one undo takes back one command; a command that does not take the pickfirst set
// empties it (CFxPickfirstRule), and the properties palette shows the empty set at once. A value
// applied in the properties palette (the modeless operation "PROPERTY_VALUE") is an undo step
// of its own, as a command is. A change of PICKADD reaches the palette's button.
#include <QStringList>
#include <utility>
#include <vector>
#include "CFxEditorReactor.h"

class CFxDocument;

class CFxEditorReactorImpl : public CFxEditorReactor
{
public:
  void sysVarChanged(OdDbDatabase* db, const OdString& name) override;
  // The variables sysVarChanged acts on: the reactor is registered to hear of these alone.
  static const QStringList& VariablesHeard();
  // How many times the translations were installed (for the tests).
  int TranslationLoads() const { return m_translationLoads; }

  void commandWillStart(OdEdCommand* command, OdEdCommandContext* context) override;
  void commandEnded(OdEdCommand* command, OdEdCommandContext* context) override;
  void commandCancelled(OdEdCommand* command, OdEdCommandContext* context) override;
  void commandFailed(OdEdCommand* command, OdEdCommandContext* context) override;
  // The add-on libraries hear of saves (4, 5) and attached references (15, 16); a LISP
  // evaluation starts and ends the add-on interface's stretch of undo grouping.
  void beginSave(OdDbDatabase* db, const OdString& intendedName) override;
  void saveComplete(OdDbDatabase* db, const OdString& actualName) override;
  void beginAttach(OdDbDatabase* toDb, const OdString& fileName, OdDbDatabase* fromDb) override;
  void endAttach(OdDbDatabase* toDb) override;
  // An attachment that failed ends as one that completed, without the add-ons hearing of it.
  void abortAttach(OdDbDatabase* fromDb) override;
  void lispWillStart(OdEdCommandContext* context, const OdString& firstLine) override;
  void lispEnded(OdEdCommandContext* context) override;
  void lispCancelled(OdEdCommandContext* context) override;
  void modelessOperationWillStart(const OdString& contextStr) override;

  // The document a notification's command context belongs to: the open document whose command
  // context it is, else the active document; null without either.
  static CFxDocument* DocumentOf(OdEdCommandContext* context);

  // The drawing receiving an external reference while one is attached (set at the first
  // begin-attach, cleared when as many attaches have ended), else null.
  OdDbDatabase* GetAttachingDatabase() const { return m_attachCount > 0 ? m_attaching : nullptr; }

private:
  struct Running
  {
    int commands = 0;
    int lisp = 0;
  };
  // A command or LISP call of the context's document is over.
  void Leave(OdEdCommandContext* context, int Running::*count);
  // The document's entry, made when it has none.
  Running& RunningOf(CFxDocument* document);

  int m_translationLoads = 0;
  OdDbDatabase* m_attaching = nullptr;
  int m_attachCount = 0;
  // The documents with a command or LISP call running. Every command comes and goes: a short
  // list keeps its room, where a map would make and free a node each time.
  std::vector<std::pair<CFxDocument*, Running>> m_running;
};
