#include "SaveCommand.h"

#include "DrawingSaver.h"
#include "OdError.h"

void SaveCommand::run(OdEdCommandContext* context)
{
  const bool saved = m_askName ? DrawingSaver::saveAs(context) : DrawingSaver::quickSave(context);
  if (!saved)
    throw OdError(eFileWriteError);
}
