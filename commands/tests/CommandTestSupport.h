#pragma once
// What the command-processing tests share: a document made of the command context and the
// histories as the real document is, a service object that records output and hands out the
// active document and posted commands, the engine with a command stack, and test commands.
#include "CFxCommandsHistoryImpl.h"
#include "CFxDocumentManager.h"
#include "CFxPromptInput.h"
#include "CFxScriptEngineImpl.h"
#include "CFxSystemServicesFake.h"
#include "CommandContextDocument.h"
#include "EngineTestServices.h"
#include "OdEdCommandStack.h"
#include "OdEdException.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"
#include "OdStaticRxObject.h"

#include <QList>
#include <QStringList>

#include <functional>

class PipelineDocument : public CommandContextDocument, public CFxCommandsHistoryImpl
{
public:
  CFxScriptEngineImpl script{this};
  CFxAPI* api = nullptr;   // the add-on interface object, when a test gives one
  CFxActionRecorder* recorder = nullptr;   // the action recorder, when a test gives one

  CFxScriptEngine* GetScriptEngine() override { return &script; }
  CFxActionRecorder* GetActionRecorder() override { return recorder; }
  CFxAPI* GetKVTWrapper() override { return api; }
  CFxDocument* GetDocument() override { return this; }
};

class TestDocumentManager : public CFxDocumentManager
{
public:
  CFxDocument* active = nullptr;
  CFxDocument* GetActiveDocument() override { return active; }
};

class TestServices : public CFxSystemServicesFake
{
public:
  TestDocumentManager documents;
  QList<OdResBufPtr> posted;
  QStringList written;   // WriteToCommandWindow / WriteLineToCommandWindow

  // Registered for the test's life; the service object registered before comes back after.
  TestServices() : m_previous(GetFxSystemServices()) { SetFxSystemServices(this); }
  ~TestServices() override { SetFxSystemServices(m_previous); }
  CFxDocumentManager* GetDocumentManager() override { return &documents; }
  OdResBufPtr TakePostedCommand() override { return posted.isEmpty() ? OdResBufPtr() : posted.takeFirst(); }
  void WriteToCommandWindow(const CFxString& text, CFxDocument*) override { written << text.toQString(); }
  void WriteLineToCommandWindow(const CFxString& text, CFxDocument*) override { written << QStringLiteral("\n") + text.toQString(); }
  // Everything printed and written, in one text.
  QString all() const { return printed.join(QString()) + QLatin1Char('|') + written.join(QString()); }

private:
  CFxSystemServices* m_previous;
};

// A command whose run is a function; its flags, global and local names are given.
class TestCommand : public OdEdCommand
{
public:
  OdString group = OdString(u"TESTCOMMANDS");
  OdString global;
  OdString local;
  OdInt32 commandFlags = 0;
  std::function<void(OdEdCommandContext*)> run;
  int runs = 0;

  const OdString groupName() const override { return group; }
  const OdString globalName() const override { return global; }
  const OdString localName() const override { return local.isEmpty() ? global : local; }
  OdInt32 flags() const override { return commandFlags | OdEdCommand::flags(); }
  void execute(OdEdCommandContext* context) override
  {
    ++runs;
    if (run)
      run(context);
  }
};
typedef OdSmartPtr<TestCommand> TestCommandPtr;

// The engine for a test, with commands added to its stack and removed again.
class CommandEngine
{
public:
  CommandEngine() { odInitialize(&m_services); }
  ~CommandEngine()
  {
    for (const TestCommandPtr& c : m_commands)
      odedRegCmds()->removeCmd(c->group, c->global);
    odUninitialize();
  }
  TestCommand* Add(const char16_t* global, const char16_t* local = nullptr, OdInt32 flags = 0,
                   std::function<void(OdEdCommandContext*)> run = {})
  {
    return AddTo(OdString(u"TESTCOMMANDS"), global, local, flags, std::move(run));
  }
  // A command of a group of its own choosing (a drawing's LISP group, say).
  TestCommand* AddTo(const OdString& group, const char16_t* global, const char16_t* local = nullptr, OdInt32 flags = 0,
                     std::function<void(OdEdCommandContext*)> run = {})
  {
    TestCommandPtr c = OdRxObjectImpl<TestCommand>::createObject();
    c->group = group;
    c->global = OdString(global);
    if (local)
      c->local = OdString(local);
    c->commandFlags = flags;
    c->run = std::move(run);
    odedRegCmds()->addCommand(c.get());
    m_commands.push_back(c);
    return c.get();
  }

private:
  OdStaticRxObject<EngineTestServices> m_services;
  std::vector<TestCommandPtr> m_commands;
};

// The answers of prompts asked in a command: every answer of the document's input until a
// cancel or until no input is left; texts as they are, other types as "#code".
inline QStringList readAnswers(OdEdCommandContext* context, int count)
{
  QStringList answers;
  auto* commandContext = dynamic_cast<CFxCommandContext*>(context);
  OdResBufPtr answer;
  while (answers.size() < count && CFxPromptInput::NextAnswer(commandContext, answer)) {
    if (answer->restype() == OdResBuf::kRtString)
      answers << answer->getString().qstr();
    else if (answer->restype() == -5002)
      throw OdEdCancel();
    else
      answers << QStringLiteral("#%1").arg(answer->restype());
  }
  if (answers.size() < count)
    throw OdEdCancel();
  return answers;
}

inline OdResBufPtr textChain(const char16_t* text)
{
  return OdResBuf::newRb(OdResBuf::kDxfXdAsciiString, OdString(text));
}
