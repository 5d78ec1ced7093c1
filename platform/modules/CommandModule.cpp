// A command module: while loaded it keeps its command group on the engine's command stack.
// The group's name and its command come from the build (one library per module). The
// module's drawing commands come with their own subsystem; until then the group holds one
// command that tells the user so.
#include "OdEdCommand.h"
#include "OdEdCommandStack.h"
#include "OdError.h"
#include "OdRxModule.h"
#include "OdRxObjectImpl.h"

#include <QString>

namespace {
class ModuleCommand : public OdEdCommand
{
public:
  const OdString groupName() const override { return OdString(QString::fromUtf8(VX_MODULE_GROUP)); }
  const OdString globalName() const override { return OdString(QString::fromUtf8(VX_MODULE_COMMAND)); }
  void execute(OdEdCommandContext*) override { throw OdError(eNotImplementedYet); }
};
} // namespace

class CommandModule : public OdRxModule
{
public:
  void initApp() override
  {
    OdEdCommandStack* stack = odedRegCmds();
    if (!stack)
      throw OdError(eNotApplicable);
    m_command = OdRxObjectImpl<ModuleCommand>::createObject();
    stack->addCommand(m_command.get());
  }
  void uninitApp() override
  {
    if (OdEdCommandStack* stack = odedRegCmds()) {
      const OdStringArray groups = stack->groupNames();
      for (const OdString& g : groups)
        if (g == OdString(QString::fromUtf8(VX_MODULE_GROUP))) {
          stack->removeGroup(g);
          break;
        }
    }
    m_command.release();
  }

private:
  OdSmartPtr<OdEdCommand> m_command;
};

ODRX_DEFINE_DYNAMIC_MODULE(CommandModule)
