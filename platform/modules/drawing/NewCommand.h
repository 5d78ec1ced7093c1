#pragma once
// NEW: a new drawing in a new document, from a template (the profile's last new-drawing
// template is offered; "." or an empty profile template means none).
#include "CFxString.h"
#include "DrawingCommand.h"

class NewCommand : public DrawingCommand
{
public:
  NewCommand() : DrawingCommand(QStringLiteral("NEW"), kNoDocumentNeeded, false) {}

  // The profile's template for new drawings; empty when it names none.
  static CFxString defaultTemplate();
  // Asks "Template file name <default>:"; an empty answer takes the default, "." none.
  static CFxString askTemplate(OdEdUserIO* io);

protected:
  bool marksChanges() const override { return false; }
  void run(OdEdCommandContext* context) override;
};
