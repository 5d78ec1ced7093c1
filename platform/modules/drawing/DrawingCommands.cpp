/*
 * Builds the module's command objects and registers them on a command stack or takes them off
 * again. Adding goes object by object through a freshly built list, while removal goes by the
 * group name that DrawingCommand gives its subclasses. No list is kept between the two, so the
 * group name is the one link between them.
 */
#include "DrawingCommands.h"

#include "AboutCommand.h"
#include "ChangePropertiesCommand.h"
#include "CircleCommand.h"
#include "ClipboardCommands.h"
#include "CloseCommand.h"
#include "DocInitCommand.h"
#include "DropGeometryCommand.h"
#include "EraseCommand.h"
#include "SnapGripCommand.h"
#include "HelpCommand.h"
#include "MenuLoadCommands.h"
#include "LayerCommand.h"
#include "SheetCommands.h"
#include "LineCommand.h"
#include "LoadScriptCommand.h"
#include "NewCommand.h"
#include "OopsCommand.h"
#include "OdEdCommandStack.h"
#include "OdRxObjectImpl.h"
#include "OpenCommand.h"
#include "PanCommand.h"
#include "PropertiesCommand.h"
#include "PSelectCommand.h"
#include "SmartSelectCommand.h"
#include "QuitCommand.h"
#include "RedoCommand.h"
#include "RedrawCommand.h"
#include "TextScreenCommand.h"
#include "RepeatCommand.h"
#include "SaveCommand.h"
#include "SetActiveDocumentCommand.h"
#include "SetVarCommand.h"
#include "UndoCommand.h"
#include "PrintCommand.h"
#include "ZoomCommand.h"

namespace {
template <class T, class... Args>
OdEdCommandPtr make(Args... args)
{
  // The new object already carries one reference, and kOdRxObjAttach makes the smart pointer take
  // that one over. Without it the pointer would add a second, and the command would never be
  // freed.
  return OdEdCommandPtr(static_cast<OdEdCommand*>(new OdRxObjectImpl<T>(args...)), kOdRxObjAttach);
}
} // namespace

std::vector<OdEdCommandPtr> DrawingCommands::create()
{
  // A class listed twice yields two separate commands, told apart by the constructor argument. A
  // command left out of this list is not registered by addTo.
  return {
    make<LineCommand>(),
    make<CircleCommand>(),
    make<EraseCommand>(),
    make<OopsCommand>(),
    make<ChangePropertiesCommand>(false),
    make<ChangePropertiesCommand>(true),
    make<SnapGripCommand>(),
    make<UndoCommand>(false),
    make<UndoCommand>(true),
    make<RedoCommand>(),
    make<SetVarCommand>(),
    make<LayerCommand>(),
    make<SaveCommand>(false),
    make<SaveCommand>(true),
    make<QuitCommand>(false),
    make<QuitCommand>(true),
    make<HelpCommand>(),
    make<AboutCommand>(),
    make<RepeatCommand>(),
    make<ZoomCommand>(),
    make<PanCommand>(),
    make<RedrawCommand>(false),
    make<RedrawCommand>(true),
    make<TextScreenCommand>(true),
    make<TextScreenCommand>(false),
    make<CommandLineCommand>(),
    make<NewCommand>(),
    make<OpenCommand>(),
    make<CloseCommand>(),
    make<DocInitCommand>(),
    make<DropGeometryCommand>(),
    make<CopyClipCommand>(),
    make<PasteClipCommand>(),
    make<SetActiveDocumentCommand>(),
    make<LoadScriptCommand>(),
    make<SheetControlCommand>(),
    make<TileModeCommand>(),
    make<SpaceModeCommand>(true),
    make<SpaceModeCommand>(false),
    make<LineweightCommand>(),
    make<PropertiesCommand>(true),
    make<PropertiesCommand>(false),
    make<PSelectCommand>(),
    make<SmartSelectCommand>(),
    make<PrintCommand>(),
    make<PreviewCommand>(),
    make<PrintDialogCommand>(),
    make<PageLayoutCommand>(),
    make<PageLayoutLineCommand>(),
    make<MenuLoadCommand>(),
    make<MenuUnloadCommand>(),
  };
}

void DrawingCommands::addTo(OdEdCommandStack* stack)
{
  // The list lives until the loop ends and then drops its references, so a command lasts only
  // through a reference the stack holds. The stack must not be null here, unlike in removeFrom.
  for (const OdEdCommandPtr& command : create())
    stack->addCommand(command.get());
}

void DrawingCommands::removeFrom(OdEdCommandStack* stack)
{
  // Checking for the group first makes a second removal, or one without a preceding addTo, do
  // nothing.
  if (stack && stack->groupNames().contains(DrawingCommand::moduleGroupName()))
    stack->removeGroup(DrawingCommand::moduleGroupName());
}
