#pragma once
// PROPERTIES and PROPERTIESCLOSE: show and hide the properties palette. Neither changes the
// drawing nor the pickfirst set, whose properties the palette shows.
#include "DrawingCommand.h"

class PropertiesCommand : public DrawingCommand
{
public:
  explicit PropertiesCommand(bool show)
      : DrawingCommand(show ? QStringLiteral("PROPERTIES") : QStringLiteral("PROPERTIESCLOSE"),
                       kUsePickset | kNoDocumentNeeded, false),
        m_show(show)
  {
  }

protected:
  bool marksChanges() const override { return false; }
  void run(OdEdCommandContext* context) override;

private:
  bool m_show;
};
