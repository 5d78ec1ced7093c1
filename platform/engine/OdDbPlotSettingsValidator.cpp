#include "OdDbPlotSettingsValidator.h"

#include "OdDbPlotSettings.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbPlotSettingsValidator, OdRxObject)

OdResult OdDbPlotSettingsValidator::setCurrentStyleSheet(OdDbPlotSettings* settings, const OdString& styleSheet)
{
  if (!settings)
    return eNullObjectPointer;
  settings->setCurrentStyleSheet(styleSheet);
  return eOk;
}

OdResult OdDbPlotSettingsValidator::refreshLists(const OdDbPlotSettings* settings)
{
  return settings ? eOk : eNullObjectPointer;
}
