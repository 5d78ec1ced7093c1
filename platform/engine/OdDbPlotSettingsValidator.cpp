/*
 * Lets callers list plot devices and papers and change a page setup through checked setters.
 * SetDeviceSource stores one callback shared by every validator, and refreshLists runs it to fill
 * that validator's own list. Until that refresh, and after one made with no source, the list is
 * empty and setPlotCfgName finds no device to accept. The four geometry setters take another path:
 * through Validated they go to the installed hook or straight to the extended class, whose apply
 * methods test the range and only then write to the settings.
 */
#include "OdDbPlotSettingsValidator.h"

#include "CFxDbExtension.h"
#include "OdDbPlotSettings.h"

#include <cmath>

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbPlotSettingsValidator, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbPlotSettingsValidatorEx, OdDbPlotSettingsValidator)

namespace {

// The static sits inside a function so that it is built on the first call, which makes it usable
// even from another file's static initialisers.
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
  // True when the stored callback is non-empty; the callback itself is not run.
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
  // The new list replaces the old one whole, so pointers that FindDevice gave before this call
  // must not be used after it.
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

// Returns a pointer into m_devices, owned by the validator. When two names differ only by case,
// the first in the source's order wins.
const OdDbPlotDevice* OdDbPlotSettingsValidator::FindDevice(const OdString& name) const
{
  for (const OdDbPlotDevice& device : m_devices)
    if (device.name.iCompare(name) == 0)
      return &device;
  return nullptr;
}

// Both lookups finish before the first setter runs, so a known device with an unknown paper leaves
// the old device name in place too.
OdResult OdDbPlotSettingsValidator::setPlotCfgName(OdDbPlotSettings* settings, const OdString& device,
                                                   const OdString& paper)
{
  if (!settings)
    return eNullObjectPointer;
  const OdDbPlotDevice* found = FindDevice(device);
  if (!found)
    return eInvalidInput;
  const OdDbPlotPaper* chosen = nullptr;
  // Either name of a paper matches, without regard to case, and the chosen test keeps the first
  // match. An empty paper name skips the comparison, as it would otherwise match a paper whose
  // local name is empty.
  for (const OdDbPlotPaper& entry : found->papers)
    if (!chosen && !paper.isEmpty() && (entry.canonical.iCompare(paper) == 0 || entry.local.iCompare(paper) == 0))
      chosen = &entry;
  if (!paper.isEmpty() && !chosen)
    return eInvalidInput;
  // The spelling of the list is stored, not the caller's: a request for "plotter a" against a
  // listed "Plotter A" files "Plotter A".
  settings->setPlotCfgName(found->name);
  // With an empty paper argument the settings keep their former paper name and size, even though
  // the device has changed.
  if (chosen)
    settings->setPaper(chosen->canonical, chosen->width, chosen->height);
  return eOk;
}

OdResult OdDbPlotSettingsValidator::canonicalMediaNameList(const OdDbPlotSettings* settings,
                                                           std::vector<OdString>& papers) const
{
  // Cleared before the checks, so a failed call hands back an empty list and not the caller's old
  // entries.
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
  // Null settings and an unlisted device both end in the empty string, the same answer as for a
  // paper with no local name.
  const OdDbPlotDevice* device = settings ? FindDevice(settings->getPlotCfgName()) : nullptr;
  if (device)
    for (const OdDbPlotPaper& entry : device->papers)
      if (entry.canonical == canonical)
        return entry.local;
  return OdString();
}

namespace {

// The extended validator's operation, through the hook when one is installed.
template <class Hooked, class Direct>
OdResult Validated(OdDbPlotSettingsValidator* validator, OdDbPlotSettings* settings, Hooked hooked, Direct direct)
{
  // Tested before either route is chosen, so neither the hook nor the direct call receives null
  // settings.
  if (!settings)
    return eNullObjectPointer;
  if (CFxDbExtension* hook = GetFxDbExtension())
    return hooked(hook);
  // The apply methods exist only on the extended class, so without a hook a plain validator
  // answers eNotImplementedYet.
  auto* extended = dynamic_cast<OdDbPlotSettingsValidatorEx*>(validator);
  return extended ? direct(extended) : eNotImplementedYet;
}

bool AllFinite(std::initializer_list<double> values)
{
  // Rejects NaN and both infinities; an empty list counts as finite.
  for (double v : values)
    if (!std::isfinite(v))
      return false;
  return true;
}

} // namespace

OdResult OdDbPlotSettingsValidator::setPlotType(OdDbPlotSettings* settings, OdInt32 type)
{
  return Validated(
    this, settings, [&](CFxDbExtension* hook) { return hook->plotValidatorCall1(this, settings, type); },
    [&](OdDbPlotSettingsValidatorEx* ex) { return ex->applyPlotType(settings, type); });
}

OdResult OdDbPlotSettingsValidator::setPlotOrigin(OdDbPlotSettings* settings, double x, double y)
{
  return Validated(
    this, settings, [&](CFxDbExtension* hook) { return hook->plotValidatorCall2(this, settings, x, y); },
    [&](OdDbPlotSettingsValidatorEx* ex) { return ex->applyPlotOrigin(settings, x, y); });
}

OdResult OdDbPlotSettingsValidator::setPlotWindowArea(OdDbPlotSettings* settings, double xmin, double ymin, double xmax,
                                                      double ymax)
{
  return Validated(
    this, settings,
    [&](CFxDbExtension* hook) { return hook->plotValidatorCall3(this, settings, xmin, ymin, xmax, ymax); },
    [&](OdDbPlotSettingsValidatorEx* ex) { return ex->applyPlotWindowArea(settings, xmin, ymin, xmax, ymax); });
}

OdResult OdDbPlotSettingsValidator::setPlotRotation(OdDbPlotSettings* settings, OdInt32 rotation)
{
  return Validated(
    this, settings, [&](CFxDbExtension* hook) { return hook->plotValidatorCall4(this, settings, rotation); },
    [&](OdDbPlotSettingsValidatorEx* ex) { return ex->applyPlotRotation(settings, rotation); });
}

OdResult OdDbPlotSettingsValidatorEx::applyPlotType(OdDbPlotSettings* settings, OdInt32 type)
{
  if (!settings)
    return eNullObjectPointer;
  // The raw integer is tested before the cast to the enum: 0 to 5 pass, while -1 and 6 are
  // refused.
  if (type < OdDbPlotSettings::kDisplay || type > OdDbPlotSettings::kLayout)
    return eInvalidInput;
  settings->setPlotType(OdDbPlotSettings::PlotType(type));
  return eOk;
}

OdResult OdDbPlotSettingsValidatorEx::applyPlotOrigin(OdDbPlotSettings* settings, double x, double y)
{
  if (!settings)
    return eNullObjectPointer;
  // Both coordinates are tested before the write, so one bad value cannot leave half an origin
  // behind.
  if (!AllFinite({x, y}))
    return eInvalidInput;
  settings->setPlotOrigin(OdGePoint2d(x, y));
  return eOk;
}

OdResult OdDbPlotSettingsValidatorEx::applyPlotWindowArea(OdDbPlotSettings* settings, double xmin, double ymin,
                                                          double xmax, double ymax)
{
  if (!settings)
    return eNullObjectPointer;
  if (!AllFinite({xmin, ymin, xmax, ymax}))
    return eInvalidInput;
  settings->setPlotWindowArea(xmin, ymin, xmax, ymax);
  return eOk;
}

OdResult OdDbPlotSettingsValidatorEx::applyPlotRotation(OdDbPlotSettings* settings, OdInt32 rotation)
{
  if (!settings)
    return eNullObjectPointer;
  // The value counts quarter turns, not degrees: 3 means 270 degrees, and 90 is refused.
  if (rotation < OdDbPlotSettings::k0degrees || rotation > OdDbPlotSettings::k270degrees)
    return eInvalidInput;
  settings->setPlotRotation(OdDbPlotSettings::PlotRotation(rotation));
  return eOk;
}
