#pragma once
// CFxLayoutControl: what the layout commands share. FixEmptyLayout gives a paper-space layout
// without viewports the viewports a new sheet has: the sheet's own viewport and one viewport on
// the drawing.
#include "CFxString.h"
#include "OdDbObjectId.h"

class CFxDatabase;
class OdEdUserIO;

class CFxLayoutControl
{
public:
  // When the layout of that name is a paper-space layout without any viewport, adds the
  // sheet's viewport (number 1, the size of the sheet) and a viewport on the model (number 2,
  // the sheet less a margin of a twentieth on every side) and returns the second one's id;
  // otherwise (no such layout, model space, viewports present) a null id. With the display
  // option LayoutCreateViewport off the sheet gets only its own viewport (and a null id is
  // returned, no report made). regenerate asks for
  // the display to follow at once (there is no display here); when report is given, a line
  // saying what was made is appended to it.
  static OdDbObjectId FixEmptyLayout(const CFxString& layoutName, CFxDatabase* database, bool regenerate,
                                     CFxString* report);

  // Makes the layout of that name the drawing's current one (model space or a sheet). False,
  // with nothing changed, when the drawing has no layout of that name. The input object (may be
  // null) and regenerate are for a display that follows at once; there is none here.
  static bool DoActivate(OdEdUserIO* io, CFxDatabase* database, const CFxString& layoutName, bool regenerate);

  // Whether print configurations are a feature of the layouts, told once by the program with
  // the export library's function that gives a layout's plot settings.
  static void SetFeaturePrintConfigurations(bool enabled, void* (*layoutSettings)(void* layout));
  static bool IsFeaturePrintConfigurations();
};
