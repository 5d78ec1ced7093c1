/*
 * Passes m_show to the system services; without them nothing happens.
 */
#include "PropertiesCommand.h"

#include "CFxSystemServices.h"

void PropertiesCommand::run(OdEdCommandContext*)
{
  if (CFxSystemServices* services = GetFxSystemServices())
    services->ShowPropertiesWindow(m_show);
}
