#include "OdDbPlotSettingsValidator.h"

#include "OdDbPlotSettings.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbPlotSettingsValidator, OdRxObject)

namespace {

OdDbPlotSettingsValidator::DeviceSource& Source()
{
  static OdDbPlotSettingsValidator::DeviceSource source;
  return source;
}

} // namespace

void OdDbPlotSettingsValidator::SetDeviceSource(DeviceSource source)
{
  Source() = std::move(source);
}

bool OdDbPlotSettingsValidator::HasDeviceSource()
{
  return bool(Source());
}

OdResult OdDbPlotSettingsValidator::setCurrentStyleSheet(OdDbPlotSettings* settings, const OdString& styleSheet)
{
  if (!settings)
    return eNullObjectPointer;
  settings->setCurrentStyleSheet(styleSheet);
  return eOk;
}

OdResult OdDbPlotSettingsValidator::refreshLists(const OdDbPlotSettings* settings)
{
  if (!settings)
    return eNullObjectPointer;
  m_devices = Source() ? Source()() : std::vector<OdDbPlotDevice>();
  return eOk;
}

void OdDbPlotSettingsValidator::plotDeviceList(std::vector<OdString>& devices) const
{
  devices.clear();
  devices.reserve(m_devices.size());
  for (const OdDbPlotDevice& device : m_devices)
    devices.push_back(device.name);
}

const OdDbPlotDevice* OdDbPlotSettingsValidator::FindDevice(const OdString& name) const
{
  for (const OdDbPlotDevice& device : m_devices)
    if (device.name.iCompare(name) == 0)
      return &device;
  return nullptr;
}

OdResult OdDbPlotSettingsValidator::setPlotCfgName(OdDbPlotSettings* settings, const OdString& device,
                                                   const OdString& paper)
{
  if (!settings)
    return eNullObjectPointer;
  const OdDbPlotDevice* found = FindDevice(device);
  if (!found)
    return eInvalidInput;
  const OdDbPlotPaper* chosen = nullptr;
  for (const OdDbPlotPaper& entry : found->papers)
    if (!chosen && !paper.isEmpty() && (entry.canonical.iCompare(paper) == 0 || entry.local.iCompare(paper) == 0))
      chosen = &entry;
  if (!paper.isEmpty() && !chosen)
    return eInvalidInput;
  settings->setPlotCfgName(found->name);
  if (chosen)
    settings->setPaper(chosen->canonical, chosen->width, chosen->height);
  return eOk;
}

OdResult OdDbPlotSettingsValidator::canonicalMediaNameList(const OdDbPlotSettings* settings,
                                                           std::vector<OdString>& papers) const
{
  papers.clear();
  if (!settings)
    return eNullObjectPointer;
  const OdDbPlotDevice* device = FindDevice(settings->getPlotCfgName());
  if (!device)
    return eInvalidInput;
  for (const OdDbPlotPaper& entry : device->papers)
    papers.push_back(entry.canonical);
  return eOk;
}

OdString OdDbPlotSettingsValidator::getLocaleMediaName(const OdDbPlotSettings* settings,
                                                       const OdString& canonical) const
{
  const OdDbPlotDevice* device = settings ? FindDevice(settings->getPlotCfgName()) : nullptr;
  if (device)
    for (const OdDbPlotPaper& entry : device->papers)
      if (entry.canonical == canonical)
        return entry.local;
  return OdString();
}
