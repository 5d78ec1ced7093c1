// The drawing-commands module: while loaded it keeps its commands on the engine's command
// stack as the group FXDRAWINGCOMMANDS.
#include "DrawingCommands.h"
#include "OdEdCommandStack.h"
#include "OdError.h"
#include "OdRxModule.h"
#include "OdRxObjectImpl.h"

class DrawingCommandsModule : public OdRxModule
{
public:
  void initApp() override
  {
    OdEdCommandStack* stack = odedRegCmds();
    if (!stack)
      throw OdError(eNotApplicable);
    DrawingCommands::addTo(stack);
  }
  void uninitApp() override { DrawingCommands::removeFrom(odedRegCmds()); }
};

ODRX_DEFINE_DYNAMIC_MODULE(DrawingCommandsModule)
