/*
 * Puts the recorder of the active document and the macro manager behind three typed commands.
 * Registering stores the manager in g_manager and adds one object of each command class to the
 * command stack; unregistering takes them off and clears both, so the commands expect to run
 * between the two calls. A recording goes from the document's recorder as an array of records to
 * the manager, which keeps it under a name the user types or accepts. MACROS addresses macros by
 * name, and its rename and copy put the new name through the same check, Refusal.
 */
#include "CFxActionMacroCommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "CFxActionMacroManagerImpl.h"
#include "CFxActionRecorder.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxSystemServices.h"
#include "OdEdCommand.h"
#include "OdEdCommandContext.h"
#include "OdEdCommandStack.h"
#include "OdEdUserIO.h"
#include "OdError.h"
#include "OdRxObjectImpl.h"

namespace {

QString Tr(const char* text)
{
  return QCoreApplication::translate("CFxActionMacroCommands", text);
}

// Borrowed, not owned: it must stay alive until UnregisterActionMacroCommands. Refusal and
// askExisting use it untested, so a command has to test it before calling them.
CFxActionMacroManagerImpl* g_manager = nullptr;

class MacroCommand : public OdEdCommand
{
public:
  explicit MacroCommand(const char16_t* name) : m_name(name) {}
  const OdString groupName() const override { return OdString(u"ACTION_RECORDER"); }
  const OdString globalName() const override { return OdString(u"_") + m_name; }
  const OdString localName() const override { return m_name; }
  // An override in a derived class has to build on this value, as the two below do, or the command
  // loses the flag that keeps it out of recordings.
  OdInt32 flags() const override { return OdEdCommand::flags() | kActionMacroCommandFlag; }

protected:
  // Throws when there is nobody to ask, which ends a command that needs an answer; say drops its
  // text silently in the same case, so messages need no test first.
  static OdEdUserIO* io(OdEdCommandContext* context)
  {
    OdEdUserIO* io = context ? context->userIO() : nullptr;
    if (!io)
      throw OdError(eNotApplicable);
    return io;
  }
  static void say(OdEdCommandContext* context, const QString& text)
  {
    if (OdEdUserIO* u = context ? context->userIO() : nullptr)
      u->putString(OdString(text));
  }
  // Why a name cannot be given to a new macro (or to the macro named own, which may keep its
  // name in another case); empty when it can. A file of that name in the macro folder that no
  // macro holds (one refused at start-up) is never written over.
  static QString Refusal(const QString& name, const CFxString& own = CFxString())
  {
    if (!CFxActionMacroManagerImpl::IsUsableName(name))
      return Tr("\"%1\" cannot name a macro: no blanks, separators or \"..\".").arg(name);
    // Comes before the lookups, which could find the very macro being renamed: with own "Door",
    // the name "DOOR" is accepted here. An empty own skips this.
    if (!own.isEmpty() && CFxString(name).equalNoCase(own))
      return QString();
    if (g_manager->FindMacro(CFxString(name)))
      return Tr("A macro named \"%1\" exists already.").arg(name);
    OdEdCommandStack* commands = odedRegCmds();
    if (commands && !commands->lookupCmd(OdString(name)).isNull())
      return Tr("\"%1\" is the name of a command.").arg(name);
    const QString file = g_manager->GetMacroFilePath(CFxString(name));
    if (!file.isEmpty() && QFileInfo::exists(file))
      return Tr("The macro folder holds a file \"%1\" already.").arg(QDir::toNativeSeparators(file));
    return QString();
  }
  static CFxActionRecorder* recorder()
  {
    CFxDocument* document = ACTIVE_DOCUMENT();
    return document ? document->GetActionRecorder() : nullptr;
  }

private:
  OdString m_name;
};

class MacroRecordCommand : public MacroCommand
{
public:
  MacroRecordCommand() : MacroCommand(u"MACRORECORD") {}
  // Starting a recording changes nothing that undo could take back: no step of its own.
  OdInt32 flags() const override { return MacroCommand::flags() | kNoUndoMarker; }
  void execute(OdEdCommandContext* context) override
  {
    CFxActionRecorder* r = recorder();
    if (!r)
      return say(context, Tr("This drawing cannot record actions."));
    if (r->IsRecording())
      return say(context, Tr("Actions are being recorded already."));
    r->StartRecording(true, nullptr);
    say(context, Tr("Recording actions. MACROSTOP ends the recording."));
  }
};

class MacroStopCommand : public MacroCommand
{
public:
  MacroStopCommand() : MacroCommand(u"MACROSTOP") {}
  // Nor does ending it: the first U after it takes back the last command recorded.
  OdInt32 flags() const override { return MacroCommand::flags() | kNoUndoMarker; }
  void execute(OdEdCommandContext* context) override
  {
    CFxActionRecorder* r = recorder();
    if (!r || !r->IsRecording())
      return say(context, Tr("No actions are being recorded."));
    CFxActionRecordArray records;
    // The recording ends here, before any question is asked, so the prompts below are not part of
    // it and no later answer resumes it.
    r->StopRecording(records);
    bool kept = false;
    // An array with records in it can still hold nothing for a macro, so at least one has to pass
    // IsMacroRecord.
    for (const CFxActionRecordPtr& record : records)
      kept = kept || IsMacroRecord(record.get());
    if (!kept || !g_manager)
      return say(context, Tr("Nothing was recorded."));
    OdEdUserIO* u = io(context);
    const CFxString proposal = g_manager->GetNewMacroName();
    const OdString prompt(Tr("Macro name <%1>:").arg(proposal.toQString()));
    for (;;) {
      QString name;
      try {
        name = u->getString(prompt, OdEdUserIO::kInpDefault).qstr().trimmed();
      } catch (const OdError&) {
        // Cancelled: what was recorded is kept under the proposed name rather than lost.
        if (g_manager->AddMacro(records, proposal, true))
          say(context, Tr("The recording was kept as \"%1\".").arg(proposal.toQString()));
        throw;
      }
      // Enter takes the name the prompt offers.
      if (name.isEmpty())
        name = proposal.toQString();
      // The proposed name is tested like a typed one; the records stay in this function while the
      // question is repeated.
      if (const QString refusal = Refusal(name); !refusal.isEmpty()) {
        say(context, refusal);
        continue;
      }
      if (!g_manager->AddMacro(records, CFxString(name), true))
        say(context, Tr("The macro \"%1\" is kept until the program ends, but its file cannot be written.").arg(name));
      return;
    }
  }
};

class MacrosCommand : public MacroCommand
{
public:
  MacrosCommand() : MacroCommand(u"MACROS") {}
  void execute(OdEdCommandContext* context) override
  {
    if (!g_manager)
      return;
    OdEdUserIO* u = io(context);
    // The answer is the keyword's position in the list, List 0 to Delete 4, so the order of the
    // words and the case labels have to change together.
    const int option = u->getKeyword(OdString(Tr("Enter an option [List/Play/Rename/Copy/Delete]:")),
                                     OdString(u"List Play Rename Copy Delete"), 0);
    switch (option) {
      case 0: {
        if (g_manager->GetMacroCount() == 0)
          return say(context, Tr("No macros are kept."));
        for (unsigned i = 0; i < g_manager->GetMacroCount(); ++i)
          say(context, g_manager->GetMacro(i)->GetName().toQString());
        return;
      }
      case 1: {
        const CFxString name = askExisting(context, u);
        if (!name.isEmpty())
          g_manager->PlayMacro(name);
        return;
      }
      case 2:
      case 3: {
        const CFxString name = askExisting(context, u);
        if (name.isEmpty())
          return;
        // A refused name asks again, as the name of a new recording does; Enter (or Escape)
        // ends the command with nothing changed.
        for (;;) {
          const QString target = u->getString(OdString(Tr("New name:")), OdEdUserIO::kInpDefault).qstr().trimmed();
          if (target.isEmpty())
            return;
          // Renaming hands over the present name, so a change of case alone gets through; copying
          // hands over an empty one, since the source keeps its name and the copy needs another.
          if (const QString refusal = Refusal(target, option == 2 ? name : CFxString()); !refusal.isEmpty()) {
            say(context, refusal);
            continue;
          }
          const bool done = option == 2 ? g_manager->RenameMacro(name, CFxString(target))
                                        : g_manager->CopyMacro(name, CFxString(target));
          if (!done)
            say(context, (option == 2 ? Tr("The macro \"%1\" cannot be renamed \"%2\".")
                                      : Tr("The macro \"%1\" cannot be copied to \"%2\"."))
                             .arg(name.toQString(), target));
          return;
        }
      }
      case 4: {
        const CFxString name = askExisting(context, u);
        if (!name.isEmpty())
          g_manager->DeleteMacro(name);
        return;
      }
      default: return;
    }
  }

private:
  // Returns the name as typed, or an empty one after telling the user that no such macro exists;
  // the callers take empty as the end of the command.
  static CFxString askExisting(OdEdCommandContext* context, OdEdUserIO* u)
  {
    const QString name = u->getString(OdString(Tr("Macro name:")), OdEdUserIO::kInpDefault).qstr().trimmed();
    if (!g_manager->FindMacro(CFxString(name))) {
      say(context, Tr("There is no macro named \"%1\".").arg(name));
      return CFxString();
    }
    return CFxString(name);
  }
};

// Non-empty means registered. The pointers held here let unregistering remove the very objects
// that were added.
std::vector<OdEdCommandPtr>& Commands()
{
  static std::vector<OdEdCommandPtr> commands;
  return commands;
}

template <class T>
OdEdCommandPtr Make()
{
  // The new object starts with one reference, which the attaching pointer takes over; adding
  // another would keep the command from being freed.
  return OdEdCommandPtr(static_cast<OdEdCommand*>(new OdRxObjectImpl<T>()), kOdRxObjAttach);
}

} // namespace

void RegisterActionMacroCommands(CFxActionMacroManagerImpl* manager)
{
  // Set even when the commands are registered already, so a second call swaps the manager and adds
  // no duplicates.
  g_manager = manager;
  OdEdCommandStack* stack = odedRegCmds();
  if (!stack || !Commands().empty())
    return;
  Commands() = {Make<MacroRecordCommand>(), Make<MacroStopCommand>(), Make<MacrosCommand>()};
  for (const OdEdCommandPtr& c : Commands())
    stack->addCommand(c.get());
}

void UnregisterActionMacroCommands()
{
  if (OdEdCommandStack* stack = odedRegCmds())
    for (const OdEdCommandPtr& c : Commands()) {
      // Caught for each command in turn, so that one that cannot be removed does not leave the
      // others on the stack.
      try {
        stack->removeCmd(c.get());
      } catch (const OdError&) {
      }
    }
  Commands().clear();
  g_manager = nullptr;
}
