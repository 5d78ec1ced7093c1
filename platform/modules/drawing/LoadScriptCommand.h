#pragma once
// _LOADSCRIPT: runs a script file in the document: its lines run as typed input after the
// current command (the start-up script and dropped scripts come this way). Its name is neither
// echoed nor kept in the command history, so that an Enter in a script does not run it again.
#include "DrawingCommand.h"

class LoadScriptCommand : public DrawingCommand
{
public:
  LoadScriptCommand() : DrawingCommand(QStringLiteral("LOADSCRIPT"), kNoHistory, false) {}

protected:
  void run(OdEdCommandContext* context) override;
};
