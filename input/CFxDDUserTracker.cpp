#include "CFxDDUserTracker.h"

#include "OdDbUserIO.h"

CFxDDPointTracker::CFxDDPointTracker(OdEdPointTracker* tracker) : CFxDDUserTracker(tracker), m_pointTracker(tracker)
{
}

void CFxDDPointTracker::SetValue(const OdGePoint3d& point)
{
  if (m_pointTracker)
    m_pointTracker->setValue(point);
}
