#pragma once
// A multiline (MLINE): parallel lines along a path of vertices, as its multiline style (an
// object of the drawing's ACAD_MLINESTYLE dictionary) lays them out. Its fields are the tags of
// its file, kept and written back as read; the accessors read them, setStyle changes the style
// it names.
#include "OdDbObjectId.h"
#include "OdDbUnknownEntity.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"

class OdDbMline : public OdDbUnknownEntity
{
public:
  ODRX_DECLARE_MEMBERS(OdDbMline);
  OdDbMline();

  // The multiline style: the object of its style handle (340) when that is a style of the
  // drawing, else the style of its style name (2); null when neither names one (or there is no
  // database).
  OdDbObjectId style() const;
  // A multiline style of its drawing; OdError(eInvalidMlineStyle) for anything else. Both the
  // style name and the style handle are written.
  void setStyle(const OdDbObjectId& style);
  // The scale of the style's offsets (40; 1 when absent).
  double scale() const;
  // 0 top, 1 zero, 2 bottom (70).
  int justification() const;
  // The flags (71): 2 closed, 4 and 8 the start and end caps suppressed.
  bool isClosed() const;
  OdGeVector3d normal() const;
  // The vertices of its path (11), in order.
  int numVertices() const;
  OdGePoint3d vertexAt(int index) const;

  // The multiline styles of a drawing: its ACAD_MLINESTYLE dictionary (null when it has none)
  // and the style of a name there (case ignored; null when there is none).
  static OdDbObjectId styleDictionary(OdDbDatabase* db);
  static OdDbObjectId styleOf(OdDbDatabase* db, const OdString& name);
};

typedef OdSmartPtr<OdDbMline> OdDbMlinePtr;
