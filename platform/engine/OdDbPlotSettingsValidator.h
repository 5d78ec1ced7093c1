#pragma once
// The engine's checked setters of a page setup. The host services give the one the engine keeps
// (OdDbHostAppServices::plotSettingsValidator); the program uses it to change a layout's
// plot-style table and to learn which devices and papers a page setup can name.
//
// The devices and their papers are the host's: the host installs a source of them
// (SetDeviceSource), which the validator reads each time its lists are refreshed.
#include "OdResult.h"
#include "OdRxObject.h"
#include "OdString.h"

#include <functional>
#include <vector>

class OdDbPlotSettings;

// A paper of a device: its canonical name (the device's own, filed in the page setup), its
// local name (the one shown to a user; empty when none) and its size in millimetres.
struct OdDbPlotPaper
{
  OdString canonical;
  OdString local;
  double width = 0.0;
  double height = 0.0;
};

// A device a page setup can name, and its papers.
struct OdDbPlotDevice
{
  OdString name;
  std::vector<OdDbPlotPaper> papers;
};

class OdDbPlotSettingsValidator : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdDbPlotSettingsValidator);

  using DeviceSource = std::function<std::vector<OdDbPlotDevice>()>;
  // Installs the source of the devices (null: none, every list is empty).
  static void SetDeviceSource(DeviceSource source);
  static bool HasDeviceSource();

  // Sets the settings' plot-style table (empty: none). The settings must be open for writing
  // (OdError(eNotOpenForWrite) otherwise); null settings answer eNullObjectPointer.
  virtual OdResult setCurrentStyleSheet(OdDbPlotSettings* settings, const OdString& styleSheet);
  // Reads the devices and their papers again from the host's source. Null settings answer
  // eNullObjectPointer and leave the lists as they were.
  virtual OdResult refreshLists(const OdDbPlotSettings* settings);
  // The device names of the last refresh, in the source's order.
  virtual void plotDeviceList(std::vector<OdString>& devices) const;
  // Makes the settings name a device of the last refresh (found without regard to case) and,
  // when paper is not empty, one of its papers (canonical or local name). eNullObjectPointer
  // for null settings; eInvalidInput, the settings unchanged, for a device or paper the lists
  // do not hold.
  virtual OdResult setPlotCfgName(OdDbPlotSettings* settings, const OdString& device, const OdString& paper);
  // The canonical paper names of the settings' device; eInvalidInput (and none) when the lists
  // do not hold the device, eNullObjectPointer for null settings.
  virtual OdResult canonicalMediaNameList(const OdDbPlotSettings* settings, std::vector<OdString>& papers) const;
  // The local name of a canonical paper name of the settings' device; empty when there is none.
  virtual OdString getLocaleMediaName(const OdDbPlotSettings* settings, const OdString& canonical) const;

  // The plot area, where it starts on the paper, the window and the rotation. Each is checked
  // by the extended validator's own operation (OdDbPlotSettingsValidatorEx), reached through
  // the database library's hook (CFxDbExtension::plotValidatorCall1 to 4) when one is
  // installed, else directly. eNullObjectPointer for null settings; the settings must be open
  // for writing.
  OdResult setPlotType(OdDbPlotSettings* settings, OdInt32 type);
  OdResult setPlotOrigin(OdDbPlotSettings* settings, double x, double y);
  OdResult setPlotWindowArea(OdDbPlotSettings* settings, double xmin, double ymin, double xmax, double ymax);
  OdResult setPlotRotation(OdDbPlotSettings* settings, OdInt32 rotation);

private:
  const OdDbPlotDevice* FindDevice(const OdString& name) const;

  std::vector<OdDbPlotDevice> m_devices;
};

// The validator the host services give: its own operations check and set the four values that
// the validator's setters pass on, in this order. eInvalidInput, the settings unchanged, for a
// plot area or rotation out of its range or a value that is not finite.
class OdDbPlotSettingsValidatorEx : public OdDbPlotSettingsValidator
{
public:
  ODRX_DECLARE_MEMBERS(OdDbPlotSettingsValidatorEx);

  virtual OdResult applyPlotType(OdDbPlotSettings* settings, OdInt32 type);
  virtual OdResult applyPlotOrigin(OdDbPlotSettings* settings, double x, double y);
  virtual OdResult applyPlotWindowArea(OdDbPlotSettings* settings, double xmin, double ymin, double xmax,
                                       double ymax);
  virtual OdResult applyPlotRotation(OdDbPlotSettings* settings, OdInt32 rotation);
};
