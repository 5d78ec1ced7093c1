#pragma once
// OdDbHostAppProgressMeter: how the engine shows the progress of a long operation. The host
// services hand one out (newProgressMeter) and take it back (releaseProgressMeter).
#include "OdString.h"

class OdDbHostAppProgressMeter
{
public:
  virtual ~OdDbHostAppProgressMeter() = default;

  // A new operation begins; the text says what it does.
  virtual void start(const OdString& displayString = OdString()) = 0;
  // The operation ended.
  virtual void stop() = 0;
  // One more step of the operation is done.
  virtual void meterProgress() = 0;
  // The number of steps the operation will take.
  virtual void setLimit(int max) = 0;
};
