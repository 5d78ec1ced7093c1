/*
 * Gets the drawing from DrawingSaver, saves it as m_askName says, and turns a false result into a
 * failed command.
 */
#include "SaveCommand.h"

#include <QCoreApplication>

#include "DrawingSaver.h"
#include "OdError.h"

void SaveCommand::run(OdEdCommandContext* context)
{
  CFxDatabase* db = DrawingSaver::savable(context);
  const bool saved = m_askName ? DrawingSaver::saveAs(context, db) : DrawingSaver::quickSave(context, db);
  if (!saved)
    fail(QCoreApplication::translate("SaveCommand", "The drawing was not saved."), eFileWriteError);
}
