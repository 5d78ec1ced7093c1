#pragma once
// CFxPLineVertexInfo: the record of the vertex marker, kept on a drawing's "VERTEXMARKER"
// history stack: the point of the vertex chosen in the properties palette and whether the
// marker is shown. The view draws the marker of the stack's top record while it is shown.
#include "CFxHistoryStack.h"
#include "OdGePoint3d.h"

class CFxDatabase;

class CFxPLineVertexInfo : public CFxHistoryItem
{
public:
  OdGePoint3d point;
  bool shown = false;

  // A fresh record for the drawing: no point, not shown.
  void Init(CFxDatabase* db);
  CFxHistoryItem* clone() const override { return new CFxPLineVertexInfo(*this); }
  bool isEqualTo(const CFxHistoryItem& other) const override;
  // The marker to draw for the drawing: the top record of its stack when that is shown; null
  // otherwise.
  static const CFxPLineVertexInfo* ShownMarker(CFxDatabase* db);

private:
  CFxDatabase* m_db = nullptr;
};
