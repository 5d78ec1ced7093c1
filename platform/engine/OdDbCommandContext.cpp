/*
 * Gives a command its drawing through a checked cast of the base database.
 */
#include "OdDbCommandContext.h"

#include "OdDbDatabase.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbCommandContext, OdEdCommandContext)

OdDbDatabase* OdDbCommandContext::database()
{
  return dynamic_cast<OdDbDatabase*>(baseDatabase());
}
