#pragma once
// _ABOUT: tells the program's name and version in a message box (on the command line while a
// script or another command holds the input).
#include "DrawingCommand.h"

class AboutCommand : public DrawingCommand
{
public:
  AboutCommand() : DrawingCommand(QStringLiteral("ABOUT"), kNoDocumentNeeded, false) {}

protected:
  bool marksChanges() const override { return false; }
  void run(OdEdCommandContext* context) override;
};
