#pragma once
// QSAVE and SAVEAS: save the drawing under its own name (asking for one when it never had
// one) or under a name asked for. A save that did not happen fails the command.
#include "DrawingCommand.h"

class SaveCommand : public DrawingCommand
{
public:
  // askName false: QSAVE; true: SAVEAS.
  explicit SaveCommand(bool askName)
    : DrawingCommand(askName ? QStringLiteral("SAVEAS") : QStringLiteral("QSAVE"), 0, false), m_askName(askName) {}

protected:
  bool marksChanges() const override { return false; }
  void run(OdEdCommandContext* context) override;

private:
  bool m_askName;
};
