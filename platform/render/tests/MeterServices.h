#pragma once
// Host services for the render tests whose progress meter counts what the builder tells it.
#include "OdDbHostAppProgressMeter.h"
#include "OdDbHostAppServices.h"

namespace rendertest {
class CountingMeter : public OdDbHostAppProgressMeter
{
public:
  int starts = 0, stops = 0, steps = 0, limit = 0;
  void start(const OdString&) override { ++starts; }
  void stop() override { ++stops; }
  void meterProgress() override { ++steps; }
  void setLimit(int max) override { limit = max; }
};

class MeterServices : public OdDbHostAppServices
{
public:
  CountingMeter meter;
  OdDbHostAppProgressMeter* newProgressMeter() override { return &meter; }
  void releaseProgressMeter(OdDbHostAppProgressMeter*) override {}
};
} // namespace rendertest
