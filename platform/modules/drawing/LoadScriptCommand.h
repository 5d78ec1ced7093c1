#pragma once
// _LOADSCRIPT: runs a script file in the document: its lines run as typed input after the
// current command (the start-up script and dropped scripts come this way).
#include "DrawingCommand.h"

class LoadScriptCommand : public DrawingCommand
{
public:
  LoadScriptCommand() : DrawingCommand(QStringLiteral("LOADSCRIPT"), 0, false) {}

protected:
  void run(OdEdCommandContext* context) override;
};
