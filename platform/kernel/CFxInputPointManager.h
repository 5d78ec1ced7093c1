#pragma once
// CFxInputPointManager: a document's input point manager. Only its way to the document's
// active input parser, the entities whose grips it shows, the cursor's point and the working
// plane are declared here.
#include <vector>
#include "OdDbObjectId.h"
#include "OdGeMatrix3d.h"
#include "OdGePoint3d.h"

class CFxParameterParser;

class CFxInputPointManager
{
public:
  virtual ~CFxInputPointManager() = default;
  // The document's active input parser, or null.
  virtual CFxParameterParser* GetParameterParser() = 0;
  // The entities whose grips are shown (those of the pickfirst set), in the order selected.
  virtual std::vector<OdDbObjectId> GetGripEntityIds() const { return {}; }
  // The cursor's drawing point, where the view's trackers follow it.
  virtual OdGePoint3d GetCursorPoint() const { return OdGePoint3d(); }
  // The cursor's drawing point as a prompt takes it (snaps, tracking, the lattice and ortho
  // applied): the rubber band's free end.
  virtual OdGePoint3d GetRubberLinePoint() const { return OdGePoint3d(); }
  // From world coordinates to those of the working plane, whose X axis is angle 0 (the world
  // XY plane unless a prompt gave another).
  virtual OdGeMatrix3d WorldToWorkingPlaneMatrix() const { return OdGeMatrix3d(); }
  // The prompt waiting now takes blanks as part of its answer (a file name, a text): typed
  // text ends at a line feed only.
  virtual bool IsWhiteSpaceAccepted() const { return false; }
};
