#pragma once
// CFxDrawingFixUps: what the host services put right in a drawing they have just read,
// recovered or created: the standard table style, the active layout's view, and the alignment
// of texts read from DXF.
#include "OdDbObjectId.h"

#include <QString>
#include <functional>

class OdDbDatabase;
class OdDbViewport;

class CFxDrawingFixUps
{
public:
  // Gives an empty paper-space layout its viewports; the id of the one to zoom, or null.
  using EmptyLayoutFixer = std::function<OdDbObjectId(const QString& layoutName, OdDbDatabase* database)>;

  // When the drawing has no current table style: the "Standard" style of the table-style
  // dictionary (made with the drawing's defaults when missing) becomes current. No undo.
  static void EnsureTableStyle(OdDbDatabase* database);

  // Model space active: exactly one "*ACTIVE" viewport record (any case) that does not fill the
  // window is set to (0,0)-(1,1) and render mode 0. Paper space active: the fixer gives the
  // current layout its viewports when it has none, and the viewport it returns is zoomed to the
  // drawing's extents with the margin factor 1.02.
  static void FixActiveLayout(OdDbDatabase* database, const EmptyLayoutFixer& fixEmptyLayout);

  // Recomputes the alignment of every text and attribute definition in the blocks that are not
  // anonymous, and of the attributes of their block references.
  static void AlignTexts(OdDbDatabase* database);

  // Zooms a paper-space viewport to the model extents of its drawing, enlarged by the factor;
  // a drawing without extents leaves the viewport as it is.
  static void ZoomExtents(OdDbViewport* viewport, double factor);

  // The fixer of the commands-base library.
  static OdDbObjectId FixEmptyLayout(const QString& layoutName, OdDbDatabase* database);
};
