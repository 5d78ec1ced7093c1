#include "SaveCommand.h"

#include <QCoreApplication>

#include "DrawingSaver.h"
#include "OdError.h"

void SaveCommand::run(OdEdCommandContext* context)
{
  const bool saved = m_askName ? DrawingSaver::saveAs(context) : DrawingSaver::quickSave(context);
  if (!saved)
    fail(QCoreApplication::translate("SaveCommand", "The drawing was not saved."), eFileWriteError);
}
