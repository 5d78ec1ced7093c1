#include "CFxCommand.h"

void CFxCommand::execute(OdEdCommandContext* context)
{
  // A cancelled or failed run has said so itself (on the command line, in a question); the
  // command ends as it would after any other run.
  Run(context);
}
