#pragma once
// CFxMouseHookCommand: the add-on interface's mouse-hook command "_MOUSEHOOK", on the engine's
// command stack from start-up to shutdown. The main tracker sends it with a button and two
// points while an add-on's mouse hook asks for that button; it hands them to the hook through
// the mouse reactor it owns.
#include "CKVTMouseReactor.h"
#include "OdEdCommand.h"

#include <cstdint>
#include <memory>

class CFxMouseHookCommand : public OdEdCommand
{
public:
  CFxMouseHookCommand();
  ~CFxMouseHookCommand() override;
  const OdString groupName() const override;
  const OdString globalName() const override;
  // Not remembered as the last command: Enter after a press that the hook heard repeats the
  // drafter's own last command. No undo step of its own: only what the hook changes is one.
  OdInt32 flags() const override;
  void execute(OdEdCommandContext* context) override;

  CKVTMouseReactor& MouseReactor() { return *m_reactor; }

private:
  std::unique_ptr<CKVTMouseReactor> m_reactor;
  std::uint64_t m_closingListener = 0;
};

// Creates the command and adds it to the command stack; a second call changes nothing.
void RegisterMouseHookCommand();
// Removes it from the command stack and deletes it; nothing happens when it is not registered.
void UnregisterMouseHookCommand();
// The registered command, or null.
CFxMouseHookCommand* GetMouseHookCommand();
