#pragma once
// The drawing's prompts that the program implements besides OdEdUserIO's: a point, an angle,
// a distance and a selection of entities. They raise the same exceptions as OdEdUserIO's.
#include "OdDbSelectionSet.h"
#include "OdEdUserIO.h"
#include "OdDbObjectId.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"

#include <vector>

class OdEdPointTracker : public OdEdInputTracker
{
public:
  virtual void setValue(const OdGePoint3d& value) = 0;
  // What the point given last would make, for the prompt to draw while it waits: curves as
  // polylines of world points (a command that changes entities shows them changed). None by
  // default.
  virtual void getPreview(std::vector<std::vector<OdGePoint3d>>& curves) const { curves.clear(); }
  // Entities (of any drawing) the prompt draws as their outlines, moved by `by`, while it
  // waits: what a command that places them would put where the point given last is. None by
  // default.
  virtual void getPreviewEntities(std::vector<OdDbObjectId>& ids, OdGeVector3d& by) const
  {
    ids.clear();
    by = OdGeVector3d();
  }
};

class OdDbUserIO : public OdEdUserIO
{
public:
  ODRX_DECLARE_MEMBERS(OdDbUserIO);

  // Further options of the drawing's prompts (combined with OdEdUserIO::Options).
  enum DrawingOptions {
    kGptRubberBand = 0x100,     // getPoint: a rubber line from the last point to the cursor
    kGptRectFrame = 0x200,      // getPoint: a rectangle from the last point to the cursor
    kGdsFromLastPoint = 0x400,  // getDist, getAngle: measured from the last point, dragged
  };

  virtual OdGePoint3d getPoint(const OdString& prompt, int options = kInpDefault,
                               const OdGePoint3d* defVal = nullptr, const OdString& keywords = OdString(),
                               OdEdPointTracker* tracker = nullptr) = 0;
  // Radians, counter-clockwise from the world X axis.
  virtual double getAngle(const OdString& prompt, int options = kInpDefault, double defVal = 0.0,
                          const OdString& keywords = OdString(), OdEdRealTracker* tracker = nullptr) = 0;
  virtual double getDist(const OdString& prompt, int options = kInpDefault, double defVal = 0.0,
                         const OdString& keywords = OdString(), OdEdRealTracker* tracker = nullptr) = 0;
  // The entities chosen; an empty set when nothing was selected.
  virtual OdDbSelectionSetPtr select(const OdString& prompt = OdString(), int options = kInpDefault,
                                     const OdDbSelectionSet* defVal = nullptr,
                                     const OdString& keywords = OdString()) = 0;
};

typedef OdSmartPtr<OdDbUserIO> OdDbUserIOPtr;
