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
  // Where a template file dialog starts: the default template, else the profile's template
  // folder when it exists, else "." (the working folder).
  static CFxString templateDialogStart();
  // Asks "Template file name <start>:" (the start of templateDialogStart); an empty answer takes
  // the default template, or none when there is no default, "." none. With
  // FILEDIA on, no template named by the profile (none installed) and no answer waiting, the
  // file dialog would offer nothing to take and no way to take none: the new drawing is made
  // without a template, unasked.
  static CFxString askTemplate(OdEdUserIO* io);
  static bool wouldAskTheDialogForNothing(const CFxString& def);

protected:
  bool marksChanges() const override { return false; }
  void run(OdEdCommandContext* context) override;
};
