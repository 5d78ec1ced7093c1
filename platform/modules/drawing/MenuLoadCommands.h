#pragma once
// MENULOAD: loads a partial customisation file (a group file, or an older menu file converted
// to one beside it) whose menus join the menu bar at once. MENUUNLOAD: removes a partial
// customisation group and its menus.
#include "DrawingCommand.h"

class MenuLoadCommand : public DrawingCommand
{
public:
  MenuLoadCommand() : DrawingCommand(QStringLiteral("MENULOAD"), kNoDocumentNeeded, false) {}

protected:
  bool marksChanges() const override { return false; }
  void run(OdEdCommandContext* context) override;
};

class MenuUnloadCommand : public DrawingCommand
{
public:
  MenuUnloadCommand() : DrawingCommand(QStringLiteral("MENUUNLOAD"), kNoDocumentNeeded, false) {}

protected:
  bool marksChanges() const override { return false; }
  void run(OdEdCommandContext* context) override;
};
