#pragma once
// The drawing prompts of the engine's commands, beside the plain prompts of OdEdUserIO: a
// point, an angle, a distance and a set of entities. The program's input engine implements
// them over the command line and the view. The conventions are those of OdEdUserIO: a cancel
// raises OdEdCancel, a keyword answer OdEdKeyword, with kInpThrowEmpty an empty answer
// raises OdEdEmptyInput, and anything else that is no answer OdError.
#include "OdDbSelectionSet.h"
#include "OdEdUserIO.h"
#include "OdGePoint3d.h"

// Shows what a point would do while the user is still choosing it.
class OdEdPointTracker : public OdEdInputTracker
{
public:
  virtual void setValue(const OdGePoint3d& value) = 0;
};

class OdDbUserIO : public OdEdUserIO
{
public:
  ODRX_DECLARE_MEMBERS(OdDbUserIO);

  // A point in world coordinates. A typed relative point ("@dx,dy", "@d<angle") is taken from
  // the last point given (LASTPOINT), which every answered point prompt updates.
  virtual OdGePoint3d getPoint(const OdString& prompt, int options = kInpDefault,
                               const OdGePoint3d* defVal = nullptr, const OdString& keywords = OdString(),
                               OdEdPointTracker* tracker = nullptr) = 0;
  // An angle in radians, typed in the drawing's angular units.
  virtual double getAngle(const OdString& prompt, int options = kInpDefault, double defVal = 0.0,
                          const OdString& keywords = OdString(), OdEdRealTracker* tracker = nullptr) = 0;
  // A distance: a typed number, or the distance between two points.
  virtual double getDist(const OdString& prompt, int options = kInpDefault, double defVal = 0.0,
                         const OdString& keywords = OdString(), OdEdRealTracker* tracker = nullptr) = 0;
  // Entities of the drawing; a new set (empty when nothing was chosen).
  virtual OdDbSelectionSetPtr select(const OdString& prompt = OdString(), int options = kInpDefault,
                                     const OdDbSelectionSet* defVal = nullptr,
                                     const OdString& keywords = OdString()) = 0;
};

typedef OdSmartPtr<OdDbUserIO> OdDbUserIOPtr;
