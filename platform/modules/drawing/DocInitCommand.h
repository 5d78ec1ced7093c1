#pragma once
// _.DOCINIT: the second half of making a document. The document manager runs it in a new,
// empty document with the request's arguments as the command's input; it reads them, asks
// what the request leaves open (the file of an interactive open, the template of an
// interactive new) and calls the manager back with the loading request that reads or makes
// the drawing. When no drawing could be loaded the command fails, and the manager withdraws
// the document.
#include "DrawingCommand.h"

class DocInitCommand : public DrawingCommand
{
public:
  // Once the drawing is in, the document's start-up files load (start-up LISP files, modules,
  // the start-up script with the first document). Its name is neither echoed nor kept in the
  // command history: an Enter never runs it again.
  DocInitCommand() : DrawingCommand(QStringLiteral("DOCINIT"), kLoadsStartupFiles | kNoHistory, false) {}

protected:
  bool marksChanges() const override { return false; }
  void run(OdEdCommandContext* context) override;
};
