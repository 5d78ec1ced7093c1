#pragma once
// CFxGridTracker: what the grid commands ask of the drawing's grid.
class CFxDocument;

class CFxGridTracker
{
public:
  // Whether the drawing's grid (GRIDUNIT, or the snap spacing) would put its points closer
  // than 4 pixels in the document's view as it is shown now. False without a view to ask.
  static bool IsGridTooDense(CFxDocument* document);
};
